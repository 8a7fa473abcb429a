#pragma once
// The window that edits a side's reinforcement schedules. Each one counts
// itself open from its making to its end; while any is, the force tree deletes
// no unit, since a window's pending edits may still hold it.
class ReinforcementWindow {
public:
    ReinforcementWindow();
    ~ReinforcementWindow();
    ReinforcementWindow(const ReinforcementWindow&) = delete;
    ReinforcementWindow& operator=(const ReinforcementWindow&) = delete;

    static int GetReinforcementsWindowOpenCount();
    static bool IsReinforcementsWindowOpen() { return GetReinforcementsWindowOpenCount() > 0; }
};
