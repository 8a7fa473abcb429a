#pragma once
// The window that edits a side's reinforcement schedules. While any is open
// the force tree deletes no unit: a deleted unit would leave its rows in the
// window's pending edits.
class ReinforcementWindow {
public:
    // How many reinforcement windows are open now.
    static int GetOpenCount() { return OpenCount(); }

protected:
    static int& OpenCount()
    {
        static int count = 0;
        return count;
    }
};
