/*
 * Gives a task its vocabulary of integer codes and turns a type code into a display name through a
 * table indexed by that code. Task logic branches on these values: links are followed by type,
 * status and plan role, while facing and location rules look at the type. Because the number
 * itself is what gets stored, a code in use must keep its value and a new one must still fit in a
 * byte. Only task types have names here, so their enum, count and table have to change together.
 */
#pragma once
// The codes of a task: its type (shared by every subsystem that looks doctrines
// up), status, class, role in its superior's plan and its execution settings.
// Each is held as 32 bits and stored as one byte.
#include <cstdint>

enum ScenTaskType : int32_t {
    kTaskMove = 0,
    kTaskDummy1 = 1,
    kTaskProbe = 2,
    kTaskAttack = 3,
    kTaskSecure = 4,
    kTaskSecureCrossing = 5,
    kTaskDestroy = 6,
    kTaskAssault = 7,
    kTaskCrossRiverAssault = 8,
    kTaskBombard = 9,
    kTaskOnCallSupport = 10,
    kTaskFire = 11,
    kTaskHold = 12,
    kTaskDefend = 13,
    kTaskDelay = 14,
    kTaskWithdraw = 15,
    kTaskExit = 16,
    kTaskRest = 17,
    kTaskDummy18 = 18,
    kTaskReorg = 19,
    kTaskDummy20 = 20,
    kTaskDummy21 = 21,
    kTaskConstructBridge = 22,
    kTaskDummy23 = 23,
    kTaskDummy24 = 24,
    kTaskDenyCrossing = 25,
    kTaskBlank = 26,
};

// One more than the highest type, 26. It sizes the name table and bounds the lookup, so a new type
// 27 needs 28 here and a 28th string; a string left out would become a null pointer in the table.
inline constexpr int kTaskTypeCount = 27;

// The name of a task type ("Move", "Cross River Assault"); empty outside the codes.
inline const char* GetTaskTypeName(int type)
{
    // The position is the code: entry 5 is Secure Crossing and entry 22 is Construct Bridge. Six
    // codes share the name Dummy, so a name cannot be turned back into a code.
    static const char* const kNames[kTaskTypeCount] = {
        "Move",    "Dummy",         "Probe",   "Attack",   "Secure",  "Secure Crossing", "Destroy",
        "Assault", "Cross River Assault", "Bombard", "On Call Support", "Fire",  "Hold", "Defend",
        "Delay",   "Withdraw",      "Exit",    "Rest",     "Dummy",   "Reorg",           "Dummy",
        "Dummy",   "Construct Bridge", "Dummy", "Dummy",  "Deny Crossing", "Blank",
    };
    // Codes -1 and 27 both give an empty string rather than null, and 26 gives Blank. The strings
    // are static, so callers may keep the pointer.
    return type >= 0 && type < kTaskTypeCount ? kNames[type] : "";
}

// Completed is zero, so a zeroed status reads as finished. GetLatestPrecedingEnd waits only on
// Current and Future tasks.
enum ScenTaskStatus : int32_t {
    kTaskCompleted = 0,
    kTaskCurrent = 1,
    kTaskFuture = 2,
    kTaskAbandoned = 3,
};

enum ScenTaskClass : int32_t {
    kTaskClassPlan = 0,
    kTaskClassDerivedMission = 1,
    kTaskClassTempMission = 2,
    kTaskClassPlayer = 3,
    kTaskClassSide = 4,
    kTaskClassTempObjective = 5,
    kTaskClassBlank = 6,
    kTaskClassNone = 7,
};

enum ScenPlanTaskType : int32_t {
    kPlanTaskFirebase = 0,
    kPlanTaskAdvanceToFUP = 1,
    kPlanTaskFUPReorg = 2,
    kPlanTaskAssault = 3,
    kPlanTaskFinalReorg = 4,
    kPlanTaskReserve = 5,
    kPlanTaskAdvanceToReserve = 6,
    kPlanTaskIndependentAdvanceToFUP = 7,
    kPlanTaskAttack = 8,
    kPlanTaskIndependentAttack = 9,
    kPlanTaskSoakOff = 10,
    kPlanTaskSupport = 11,
    kPlanTaskBlockDefend = 12,
    kPlanTaskBlockWithdrawal = 13,
    kPlanTaskMainAdvance = 14,
    kPlanTaskMainDefend = 15,
    kPlanTaskUnspecified = 16,
    kPlanTaskIndependentDefend = 17,
    kPlanTaskBlocking = 18,
    kPlanTaskDepot = 19,
    kPlanTaskStaticDefend = 20,
    kPlanTaskRearguard = 21,
    kPlanTaskMainbody = 22,
    kPlanTaskMove = 23,
    kPlanTaskConstructBridge = 24,
    kPlanTaskInitialInterimMove = 25,
    kPlanTaskInterimMove = 26,
    kPlanTaskFinalInterimMove = 27,
    kPlanTaskFeederMove = 28,
    kPlanTaskInterimConstructBridge = 29,
    kPlanTaskInterimDefend = 30,
    kPlanTaskUnreachableDefend = 31,
    kPlanTaskReachableDefend = 32,
    kPlanTaskIndependentMove = 33,
    kPlanTaskIndependentAdvanceToReserve = 34,
};

enum ScenMoveRate : int32_t { kMoveRateMax = 0, kMoveRateNormal = 1 };

enum ScenRouteType : int32_t {
    kRouteQuickest = 0,
    kRouteCovered = 1,
    kRouteAvoidance = 2,
    kRouteSafest = 3,
    kRouteShortest = 4,
    kRouteUnspecified = 5,
};

enum ScenRateOfFire : int32_t { kRateOfFireSlow = 0, kRateOfFireNormal = 1, kRateOfFireRapid = 2 };

enum ScenRestLevel : int32_t { kRestNone = 0, kRestMin = 1, kRestNorm = 2, kRestMax = 3 };

// The timing modes of a lead-time estimate.
enum ScenTimingMode : int32_t {
    kTimingNoLead = 0,
    kTimingMinimumLead = 1,
    kTimingFromSuperiors = 2,
    kTimingHalvedDelays = 3,
};
