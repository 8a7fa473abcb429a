#pragma once
// The working times of one attack's phases while they are laid out: the
// advance to the forming-up point, the reorganisation there, the assault and
// a follow-on phase. One per scheduling call; all durations whole minutes.
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"

struct AttackPhaseTimes {
    ZRDateTime start;
    ZRDateTime startAt;
    ZRDateTime end;
    ZRDuration duration;
    ZRDuration minimum;
};

struct AttackPhaseSchedule {
    ZRDateTime earliest;
    ZRDateTime startAt;
    ZRDateTime end;
    ZRDateTime hHour;
    bool hHourSet = false;
    ZRDuration wait;
    bool hasAdvance = true;
    AttackPhaseTimes advance;
    AttackPhaseTimes fup;
    AttackPhaseTimes assault;
    bool hasFollowOn = true;
    AttackPhaseTimes followOn;

    ZRDuration GetTotalDuration() const
    {
        return advance.duration + fup.duration + assault.duration + followOn.duration + wait;
    }
    ZRDuration GetTimeToHHour() const { return hHour - earliest; }
    ZRDuration GetWindow() const { return (end + ZRDuration(1)) - earliest; }
};
