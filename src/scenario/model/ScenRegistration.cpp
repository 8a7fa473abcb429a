/*
 * Calls StaticClass on the model's classes one after another and then lists the repairs that
 * RunPostLoadRepairs later applies to a freshly read database. The class part comes first and the
 * repair part last, all in one function that takes no arguments. The order of the repair calls is
 * the order in which they run, so it is part of the behaviour and not just layout.
 */
#include "scenario/model/ScenRegistration.h"

#include "ai/intel/ScenAllocation.h"
#include "ai/intel/ScenSavedSightings.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"

#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenPostLoad.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenPlayer.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenFireEvent.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"
#include "simulation/ScenReinforcementEvent.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReplanAllEvent.h"
#include "simulation/ScenReport.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "simulation/ScenTaskEvent.h"
#include "simulation/ScenWeatherEvent.h"
#include "simulation/ScenChangeFacingEvent.h"
#include "simulation/ScenChangeFormationEvent.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenResupplyDeterminationEvent.h"
#include "simulation/ScenResupplyReassessmentEvent.h"
#include "simulation/ScenRoutRecoveryEvent.h"

#include "simulation/ScenCASArrivalEvent.h"
#include "simulation/ScenCrossingEvent.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"
#include "simulation/ScenSupplyArrivalEvent.h"
#include "ai/intel/ScenBasesToSEPsAllocation.h"
#include "simulation/ScenWithdrawal.h"
#include "foundation/pod/PodClass.h"

// Calling this a second time leaves the repair list as it was, because RegisterPostLoadRepair
// ignores a function it already holds.
void RegisterScenarioClasses()
{
    // The results are dropped: these calls are made for what they do on the way. The list is kept
    // by hand, so this function does not enter a new class until it has a line here. If the model
    // is linked as a static library, naming a class here also makes the linker bring in the object
    // file that defines its StaticClass.
    ScenScenario::StaticClass();
    ScenSide::StaticClass();
    ScenTask::StaticClass();
    ScenForceGroup::StaticClass();
    ScenVictoryCondition::StaticClass();
    ScenBaseForce::StaticClass();
    ScenRealForce::StaticClass();
    ScenCommand::StaticClass();
    ScenCommander::StaticClass();
    ScenPlayer::StaticClass();
    ScenComputerPlayer::StaticClass();
    ScenCrossingPoint::StaticClass();
    ScenWeatherRegion::StaticClass();
    ScenEvent::StaticClass();
    ScenTaskEvent::StaticClass();
    ScenIntelEnemyForce::StaticClass();
    ScenOpPlan::StaticClass();
    ScenHumanPlayer::StaticClass();
    ScenReinforcement::StaticClass();
    // This class, like ScenWithdrawalSchedule and ScenDailySEPPriority further down, has no header
    // of its own name in the list above. It comes in through another header, so dropping an
    // include may take away more than the class it is named after.
    ScenReinforcementSchedule::StaticClass();
    ScenReceiveOrdersEvent::StaticClass();
    ScenReplanAllEvent::StaticClass();
    ScenReassessTaskEvent::StaticClass();
    ScenWeatherEvent::StaticClass();
    ScenFireEvent::StaticClass();
    ScenBombardEvent::StaticClass();
    ScenRespondToUpgradedCrossingEvent::StaticClass();
    ScenRespondToBlownCrossingEvent::StaticClass();
    ScenDailyAirEvent::StaticClass();
    ScenReport::StaticClass();
    ScenWithdrawalSchedule::StaticClass();
    ScenWithdrawal::StaticClass();
    ScenMissionPlan::StaticClass();
    ScenForceFormation::StaticClass();
    ScenFormationSubGroup::StaticClass();
    ScenAbandonMissionEvent::StaticClass();
    ScenCompleteMissionEvent::StaticClass();
    ScenPlayerPlan::StaticClass();
    ScenResupplyRequestEvent::StaticClass();
    ScenResupplyRequest::StaticClass();
    ScenSupplyTransportEvent::StaticClass();
    ScenReinforcementEvent::StaticClass();
    ScenMoveEvent::StaticClass();
    ScenDefendEvent::StaticClass();
    ScenChangeFacingEvent::StaticClass();
    ScenChangeFormationEvent::StaticClass();
    ScenRoutRecoveryEvent::StaticClass();
    ScenSupplyEntryPoint::StaticClass();
    ScenDailySupplyPriority::StaticClass();
    ScenDailySEPPriority::StaticClass();
    ScenAllocation::StaticClass();
    ScenAllocationRequirement::StaticClass();
    ScenAllocationResource::StaticClass();
    ScenSavedSightings::StaticClass();
    ScenSuitability::StaticClass();
    ScenForcesToTasksAllocation::StaticClass();
    ScenFTTAllocationRequirement::StaticClass();
    ScenFTTSuitability::StaticClass();
    ScenCrossingEvent::StaticClass();
    ScenCASArrivalEvent::StaticClass();
    ScenStrikeRequest::StaticClass();
    ScenStrikeEvent::StaticClass();
    ScenSupplyArrivalEvent::StaticClass();
    ScenBasesToSEPsAllocation::StaticClass();
    ScenResupplyDeterminationEvent::StaticClass();
    ScenResupplyReassessmentEvent::StaticClass();

    ScenSEPAllocationRequirement::StaticClass();
    ScenSEPSuitability::StaticClass();

    // Repairs of freshly read files, in this order.
    // Old queues are ordered by the units ahead: those come first.
    RegisterPostLoadRepair(&ScenTaskEvent::RepairUnitsAhead);
    // This name is overloaded. The parameter type ScenPostLoadRepair picks the static function
    // with three parameters, which forwards to the member without any; a non-static member would
    // not fit the plain function pointer. Nothing here tests the file's version, so the repair is
    // called for new files too, and returns at once when no old queue was read.
    RegisterPostLoadRepair(&ScenScenario::ConvertOldEventQueue);
    RegisterPostLoadRepair(&ScenWeatherRegion::RecomputeOldSunStates);
    RegisterPostLoadRepair(&ScenSide::RepairOldSides);
    // Both ScenSide repairs stay in the list, since duplicates are found by function and not by
    // class.
    RegisterPostLoadRepair(&ScenSide::RepairDailySupplyPriorities);
    RegisterPostLoadRepair(&ScenReinforcementSchedule::RepairOldEntryPoints);
    RegisterPostLoadRepair(&ScenSupplyEntryPoint::RepairDailyPriorities);
    RegisterPostLoadRepair(&ScenTask::RepairLoadedTasks);
    RegisterPostLoadRepair(&ScenMissionPlan::RepairLoadedPlans);
    RegisterPostLoadRepair(&ScenOpPlan::RepairOldPlans);
    RegisterPostLoadRepair(&ScenPlayerPlan::RepairOldPlans);
    // A repair added below this line runs last, over objects that the ones above have already
    // changed. One whose result an earlier step needs has to be entered above that step.
    RegisterPostLoadRepair(&ScenVictoryCondition::ConvertOldOccupationPoints);
}
