/*
 * Defines two sets of fixed integer codes that work together: a reassessment returns an outcome,
 * and hands back the reason separately.
 */
#pragma once
// Why a unit gives up its task or mission, and what a check of the task
// reassessment tells the reassessment to do. The reason texts are the
// report's (ScenReport::GetAbandonReasonText); 0 abandons nothing.
#include <cstdint>

enum AbandonReason : int32_t {
    // Callers test a reason against 0 to learn whether planning succeeded, so this value has to
    // stay 0.
    kReasonNotAbandoned = 0,
    kReasonBridgeBlown = 1,
    kReasonOutOfRange = 2,
    kReasonNoCapability = 3,
    kReasonLackOfTime = 4,
    kReasonNoValidRoute = 5,
    kReasonFormingUpAcrossRiver = 6,
    kReasonUnwantedVictoryMission = 7,
    kReasonUnitDestroyed = 8,
    kReasonRetreatingOrRouting = 9,
    kReasonBossReplanning = 10,
    kReasonMoraleFailure = 11,
    kReasonBadWeather = 12,
    kReasonNoEnemy = 13,
    kReasonEnemyUnderAttack = 14,
    kReasonNoLineOfSight = 15,
    kReasonTooRisky = 16,
    kReasonNotInterested = 17,
    kReasonResting = 18,
    kReasonFormingUpInTheWay = 19,
    kReasonSubordinatesTooFar = 20,
    kReasonBunkeringDown = 21,
    kReasonNotFeasible = 22,
    kReasonWaitingOnBoss = 23,
    kReasonNoLineUnit = 24,
    kReasonUnreachable = 25,
    kReasonUnselectedLinkedTask = 26,
    kReasonAlreadyAtDestination = 27,
    kReasonNoCombatPower = 28,
    kReasonNoBossTask = 29,
    kReasonNoNonRoutingLineUnit = 30,
    kReasonSubjectRouted = 31,
    kReasonReserveCommitted = 32,
    kReasonOutOfFuel = 33,
    kReasonDisorganised = 34,
    kReasonInactiveSubAttacks = 35,
    kReasonCompletedAttack = 36,
    kReasonNoEnemyAtObjective = 37,
    kReasonNoNonRefuelingLineUnit = 38,
    kReasonNoUnitAllocated = 39,
    // One past the last reason, 39. A new reason goes in before it, and the count rises with it.
    kAbandonReasonCount = 40,
};

// DelayReassessment.cpp returns these as bare numbers (0, 3, 5 and 6), so renumbering here would
// change their meaning there without any compile error.
enum ReassessOutcome : int32_t {
    kReassessCarryOn = 0,
    kReassessStayHalted = 1,
    kReassessTimesChanged = 2,
    kReassessTasksReworked = 3,
    kReassessTaskReplaced = 4,
    kReassessMissionRescheduled = 5,
    kReassessAbandon = 6,
};
