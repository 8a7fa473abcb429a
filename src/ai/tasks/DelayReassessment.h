#pragma once
// The reassessment steps that keep a plan's phases where the mission needs
// them: a delay's positions and withdrawals, and its Firebase phases.
#include "foundation/base/ZRGeometry.h"

class ScenTask;

class DelayReassessment {
public:
    // Whether the delaying force gives up its position, and then where the
    // Blocking and Reserve phases move to: 0 carry on, 3 the phases moved,
    // 5 re-planned or a Withdraw phase made, 6 not (the reason says why).
    static int Reassess(ScenTask& task, int& reasonOut);
    // A Withdraw phase for the unit towards the next bound after the
    // position: 5, or 6 with the planner's reason.
    static int CreateWithdrawalPhase(ScenTask& task, const ZRPoint<int32_t>& position, int& reasonOut);
};

class FirebaseReassessment {
public:
    // Moves the plan's current Firebase phases of other units that stand
    // badly for the targets (4), or has the planner review a moving
    // mission's fire support (5); 0 when nothing changed.
    static int Reassess(ScenTask& task);
};
