#pragma once
// A task whose end comes a minute before its work is done asks for more time:
// each extension takes its own kind of task, works out what it still needs,
// lets the unit's slippage estimator decide how much the plan absorbs, moves
// the task's end, re-times the mission and re-plans the unit.
//
// Each answers true when the task was extended and the re-plan returned 0;
// a re-plan's code goes to result (and a code other than 0 answers false).
// When nothing is done the answer is false and result is left alone.
#include "foundation/base/ZRDuration.h"

class ScenRealForce;
class ScenTask;

bool ExtendMoveTask(ScenRealForce* unit, ScenTask* task, int& result);
bool ExtendInterimMoveTask(ScenRealForce* unit, ScenTask* task, int& result);
bool ExtendBridgeTask(ScenRealForce* unit, ScenTask* task, int& result);
bool ExtendAssaultTask(ScenRealForce* unit, ScenTask* task, int& result);
bool ExtendIndependentDefendTask(ScenRealForce* unit, ScenTask* task, int& result);

// The task step asks the five in turn and stops at the first that answers
// true or leaves a code other than 0.
bool ExtendTaskEnd(ScenRealForce* unit, ScenTask* task, int& result);

// The time asked for a need: never under the floor, which is 15 minutes
// (only with the short floor), 30 or 60 by how long the need is.
ZRDuration GetExtensionRequest(const ZRDuration& need, bool shortFloor);

// The task's last minute has come (after its start, before the scenario's end).
bool EndsInOneMinute(const ScenTask& task);
