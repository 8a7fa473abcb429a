#pragma once
// The twice-daily review of supply: every side has its bases reassess their
// requests and send columns, then the next review is scheduled twelve hours on.
#include "simulation/ScenEvent.h"

class ScenResupplyDeterminationEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenResupplyDeterminationEvent)

public:
    ScenResupplyDeterminationEvent();
    ~ScenResupplyDeterminationEvent() override;

    int GetTypeCode() const override { return kEventResupplyDetermination; }
    void Process() override;
};

// Schedules the next determination: the first one at the next 06:00 or 18:00
// from the current time, any later one 720 minutes on; none at or after the
// scenario's end. Returns the event, or null.
ScenResupplyDeterminationEvent* ScheduleNextDetermination(bool first);
