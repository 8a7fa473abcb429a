/*
 * Binds the number of each persistent class to its name, its direct parent and whether it is
 * abstract, all as compile-time constants. The constants come first and the table's rows are built
 * from them, both for a class's own number and for its parent's, so a chain of parents can be
 * followed from row to row until NoParent. One function finds the row for a number, the other
 * compares a class's claimed identity with that row. Both scan the table from its start, change
 * nothing and can be evaluated by the compiler, so they need no set-up and no order of calls.
 */
#pragma once
// The fixed class numbers of every persistent class. They are written into every
// Pod file (node headers, index entries, stored pointers), so a class keeps its
// number for ever and a number no class uses is never handed out again.
#include <cstdint>

namespace PodClassNo {
// The two base classes take negative numbers, while the classes from MapMovementTable on take
// positive ones. This one is concrete and has the class below as its parent.
inline constexpr int32_t CPodBlob = -2;
// The root of the tree: following parents from any row of the table ends here. It is abstract.
inline constexpr int32_t CPodPersistent = -1;
// Numbers ascend down this list but leave gaps. For example 36 and 37 lie between MapLineLayer
// (35) and MapText (38) and have no row in the table, so FindPodClassInfo gives null for them.
inline constexpr int32_t MapMovementTable = 24;
// Abstract top of the map objects. A shared prefix doesn't imply it as an ancestor:
// MapMovementTable and MapSettings have CPodPersistent as their direct parent.
inline constexpr int32_t MapObj = 25;
inline constexpr int32_t MapContainer = 26;
inline constexpr int32_t MapVector = 27;
inline constexpr int32_t Map = 28;
inline constexpr int32_t MapLayer = 29;
inline constexpr int32_t MapArea = 30;
// An abstract step between MapContainer and two of the layers, MapAreaLayer and MapLineLayer.
// MapAltitudeLayer and MapTextLayer have MapContainer itself as parent.
inline constexpr int32_t MapRegionLayer = 31;
inline constexpr int32_t MapAreaLayer = 32;
inline constexpr int32_t MapAltitudeLayer = 33;
inline constexpr int32_t MapLine = 34;
inline constexpr int32_t MapLineLayer = 35;
inline constexpr int32_t MapText = 38;
inline constexpr int32_t MapTextLayer = 39;
inline constexpr int32_t MapSettings = 40;
// Abstract parent of the Estab classes, directly or through EstabEquipment, with one exception:
// EstabFormationEffects hangs straight from CPodPersistent.
inline constexpr int32_t Estab = 45;
inline constexpr int32_t EstabEquipment = 47;
inline constexpr int32_t EstabForce = 48;
inline constexpr int32_t EstabFormationEffects = 49;
inline constexpr int32_t EstabNation = 50;
inline constexpr int32_t EstabRadio = 52;
inline constexpr int32_t EstabService = 54;
inline constexpr int32_t EstabSide = 55;
inline constexpr int32_t EstabAmmo = 56;
inline constexpr int32_t EstabVehicle = 57;
inline constexpr int32_t EstabWeapon = 58;
// The Scen classes have no common parent of their own. Many hang directly from CPodPersistent, the
// others from one of several bases further down this list.
inline constexpr int32_t ScenScenario = 75;
inline constexpr int32_t ScenPlayer = 76;
inline constexpr int32_t ScenHumanPlayer = 77;
inline constexpr int32_t ScenComputerPlayer = 78;
inline constexpr int32_t ScenCommand = 80;
// The parent, ScenEvent, has the higher number 126. A parent's number may be above or below its
// child's, so inheritance has to be read from the table and not from the order of numbers.
inline constexpr int32_t ScenReceiveOrdersEvent = 81;
inline constexpr int32_t ScenCASArrivalEvent = 88;
inline constexpr int32_t ScenStrikeRequest = 89;
inline constexpr int32_t ScenSide = 90;
// Abstract parent shared by ScenRealForce (92) and ScenIntelEnemyForce (94).
inline constexpr int32_t ScenBaseForce = 91;
inline constexpr int32_t ScenRealForce = 92;
inline constexpr int32_t ScenMissionPlan = 93;
inline constexpr int32_t ScenIntelEnemyForce = 94;
inline constexpr int32_t ScenOpPlan = 95;
inline constexpr int32_t ScenCommander = 96;
inline constexpr int32_t ScenForceFormation = 99;
inline constexpr int32_t ScenReinforcement = 100;
inline constexpr int32_t ScenReinforcementEvent = 101;
inline constexpr int32_t ScenCrossingPoint = 102;
inline constexpr int32_t ScenTask = 103;
inline constexpr int32_t ScenPlayerPlan = 104;
inline constexpr int32_t ScenSEPSuitability = 105;
inline constexpr int32_t ScenDailyAirEvent = 106;
inline constexpr int32_t ScenRoutRecoveryEvent = 107;
inline constexpr int32_t ScenReinforcementSchedule = 108;
inline constexpr int32_t ScenReport = 109;
// Its parent is the abstract ScenAllocation (165), which it shares with ScenBasesToSEPsAllocation
// (166). The requirement classes 111 and 170 share the abstract ScenAllocationRequirement (168) in
// the same way.
inline constexpr int32_t ScenForcesToTasksAllocation = 110;
inline constexpr int32_t ScenFTTAllocationRequirement = 111;
inline constexpr int32_t ScenFTTSuitability = 112;
inline constexpr int32_t ScenWithdrawalSchedule = 121;
inline constexpr int32_t ScenCompleteMissionEvent = 123;
inline constexpr int32_t ScenWeatherEvent = 124;
inline constexpr int32_t ScenWithdrawal = 125;
// Abstract base of the event classes. Those for moving, bombarding, firing and defending reach it
// through ScenTaskEvent, the others name it as their direct parent.
inline constexpr int32_t ScenEvent = 126;
inline constexpr int32_t ScenWeatherRegion = 128;
inline constexpr int32_t ScenMoveEvent = 130;
inline constexpr int32_t ScenRespondToBlownCrossingEvent = 136;
inline constexpr int32_t ScenRespondToUpgradedCrossingEvent = 137;
inline constexpr int32_t ScenBombardEvent = 138;
// An abstract layer below ScenEvent. The chain from ScenFireEvent, for example, runs 146, 139,
// 126, -1 and ends at -255.
inline constexpr int32_t ScenTaskEvent = 139;
inline constexpr int32_t ScenReassessTaskEvent = 140;
inline constexpr int32_t ScenChangeFacingEvent = 141;
inline constexpr int32_t ScenReplanAllEvent = 142;
inline constexpr int32_t ScenAbandonMissionEvent = 144;
inline constexpr int32_t ScenFireEvent = 146;
inline constexpr int32_t ScenResupplyRequestEvent = 151;
inline constexpr int32_t ScenSupplyTransportEvent = 152;
inline constexpr int32_t ScenResupplyRequest = 154;
inline constexpr int32_t ScenSupplyArrivalEvent = 155;
inline constexpr int32_t ScenSupplyEntryPoint = 157;
inline constexpr int32_t ScenStrikeEvent = 158;
inline constexpr int32_t ScenResupplyDeterminationEvent = 159;
inline constexpr int32_t ScenCrossingEvent = 160;
inline constexpr int32_t ScenDailySEPPriority = 161;
inline constexpr int32_t ScenDailySupplyPriority = 162;
// Concrete although it is a parent, of ScenSEPSuitability (105) and ScenFTTSuitability (112).
// Having children therefore doesn't mean that a row is marked abstract; ScenForceGroup (171) is
// another such case.
inline constexpr int32_t ScenSuitability = 163;
inline constexpr int32_t ScenResupplyReassessmentEvent = 164;
inline constexpr int32_t ScenAllocation = 165;
inline constexpr int32_t ScenBasesToSEPsAllocation = 166;
inline constexpr int32_t ScenDefendEvent = 167;
inline constexpr int32_t ScenAllocationRequirement = 168;
inline constexpr int32_t ScenVictoryCondition = 169;
inline constexpr int32_t ScenSEPAllocationRequirement = 170;
inline constexpr int32_t ScenForceGroup = 171;
inline constexpr int32_t ScenFormationSubGroup = 172;
inline constexpr int32_t ScenChangeFormationEvent = 173;
inline constexpr int32_t ScenAllocationResource = 174;
inline constexpr int32_t ScenSavedSightings = 175;
// The highest number in the table; 176 to 189 below it are free.
inline constexpr int32_t ZRImage = 190;

// Parent number of CPodPersistent: it has no parent.
inline constexpr int32_t NoParent = -255;
} // namespace PodClassNo

// One row of the class table: the identity that a class's record must carry.
struct PodClassInfo {
    // The key of both searches below. It must be unique in the table, since each search settles on
    // the first row that carries the number and a second one would go unseen. It is signed because
    // the base classes have negative numbers.
    int32_t number;
    // Compared character by character, case included, so a class and its row must be renamed
    // together. It must not be null, as the comparison reads it unconditionally.
    const char* name;
    // The direct parent, not a more distant ancestor: MapLine gives MapVector (27), not MapObj
    // (25).
    int32_t parent;
    bool isAbstract;
};

// The rows follow the order of the constants, but neither search relies on it. Being an inline
// variable, the table is one object shared by every source file that includes it, so a pointer to
// a row stays valid for the whole run and is the same everywhere.
inline constexpr PodClassInfo kPodClassTable[] = {
    {PodClassNo::CPodBlob, "CPodBlob", PodClassNo::CPodPersistent, false},
    {PodClassNo::CPodPersistent, "CPodPersistent", PodClassNo::NoParent, true},
    {PodClassNo::MapMovementTable, "MapMovementTable", PodClassNo::CPodPersistent, false},
    {PodClassNo::MapObj, "MapObj", PodClassNo::CPodPersistent, true},
    {PodClassNo::MapContainer, "MapContainer", PodClassNo::MapObj, true},
    {PodClassNo::MapVector, "MapVector", PodClassNo::MapObj, true},
    {PodClassNo::Map, "Map", PodClassNo::MapContainer, false},
    {PodClassNo::MapLayer, "MapLayer", PodClassNo::MapContainer, false},
    {PodClassNo::MapArea, "MapArea", PodClassNo::MapVector, false},
    {PodClassNo::MapRegionLayer, "MapRegionLayer", PodClassNo::MapContainer, true},
    {PodClassNo::MapAreaLayer, "MapAreaLayer", PodClassNo::MapRegionLayer, false},
    {PodClassNo::MapAltitudeLayer, "MapAltitudeLayer", PodClassNo::MapContainer, false},
    {PodClassNo::MapLine, "MapLine", PodClassNo::MapVector, false},
    {PodClassNo::MapLineLayer, "MapLineLayer", PodClassNo::MapRegionLayer, false},
    {PodClassNo::MapText, "MapText", PodClassNo::MapObj, false},
    {PodClassNo::MapTextLayer, "MapTextLayer", PodClassNo::MapContainer, false},
    {PodClassNo::MapSettings, "MapSettings", PodClassNo::CPodPersistent, false},
    {PodClassNo::Estab, "Estab", PodClassNo::CPodPersistent, true},
    {PodClassNo::EstabEquipment, "EstabEquipment", PodClassNo::Estab, true},
    {PodClassNo::EstabForce, "EstabForce", PodClassNo::Estab, false},
    {PodClassNo::EstabFormationEffects, "EstabFormationEffects", PodClassNo::CPodPersistent, false},
    {PodClassNo::EstabNation, "EstabNation", PodClassNo::Estab, false},
    {PodClassNo::EstabRadio, "EstabRadio", PodClassNo::EstabEquipment, false},
    {PodClassNo::EstabService, "EstabService", PodClassNo::Estab, false},
    {PodClassNo::EstabSide, "EstabSide", PodClassNo::Estab, false},
    {PodClassNo::EstabAmmo, "EstabAmmo", PodClassNo::Estab, false},
    {PodClassNo::EstabVehicle, "EstabVehicle", PodClassNo::EstabEquipment, false},
    {PodClassNo::EstabWeapon, "EstabWeapon", PodClassNo::EstabEquipment, false},
    {PodClassNo::ScenScenario, "ScenScenario", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenPlayer, "ScenPlayer", PodClassNo::CPodPersistent, true},
    {PodClassNo::ScenHumanPlayer, "ScenHumanPlayer", PodClassNo::ScenPlayer, false},
    {PodClassNo::ScenComputerPlayer, "ScenComputerPlayer", PodClassNo::ScenPlayer, false},
    {PodClassNo::ScenCommand, "ScenCommand", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenReceiveOrdersEvent, "ScenReceiveOrdersEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenCASArrivalEvent, "ScenCASArrivalEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenStrikeRequest, "ScenStrikeRequest", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSide, "ScenSide", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenBaseForce, "ScenBaseForce", PodClassNo::CPodPersistent, true},
    {PodClassNo::ScenRealForce, "ScenRealForce", PodClassNo::ScenBaseForce, false},
    {PodClassNo::ScenMissionPlan, "ScenMissionPlan", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenIntelEnemyForce, "ScenIntelEnemyForce", PodClassNo::ScenBaseForce, false},
    {PodClassNo::ScenOpPlan, "ScenOpPlan", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenCommander, "ScenCommander", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenForceFormation, "ScenForceFormation", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenReinforcement, "ScenReinforcement", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenReinforcementEvent, "ScenReinforcementEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenCrossingPoint, "ScenCrossingPoint", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenTask, "ScenTask", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenPlayerPlan, "ScenPlayerPlan", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSEPSuitability, "ScenSEPSuitability", PodClassNo::ScenSuitability, false},
    {PodClassNo::ScenDailyAirEvent, "ScenDailyAirEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenRoutRecoveryEvent, "ScenRoutRecoveryEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenReinforcementSchedule, "ScenReinforcementSchedule", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenReport, "ScenReport", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenForcesToTasksAllocation, "ScenForcesToTasksAllocation", PodClassNo::ScenAllocation, false},
    {PodClassNo::ScenFTTAllocationRequirement, "ScenFTTAllocationRequirement", PodClassNo::ScenAllocationRequirement, false},
    {PodClassNo::ScenFTTSuitability, "ScenFTTSuitability", PodClassNo::ScenSuitability, false},
    {PodClassNo::ScenWithdrawalSchedule, "ScenWithdrawalSchedule", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenCompleteMissionEvent, "ScenCompleteMissionEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenWeatherEvent, "ScenWeatherEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenWithdrawal, "ScenWithdrawal", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenEvent, "ScenEvent", PodClassNo::CPodPersistent, true},
    {PodClassNo::ScenWeatherRegion, "ScenWeatherRegion", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenMoveEvent, "ScenMoveEvent", PodClassNo::ScenTaskEvent, false},
    {PodClassNo::ScenRespondToBlownCrossingEvent, "ScenRespondToBlownCrossingEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenRespondToUpgradedCrossingEvent, "ScenRespondToUpgradedCrossingEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenBombardEvent, "ScenBombardEvent", PodClassNo::ScenTaskEvent, false},
    {PodClassNo::ScenTaskEvent, "ScenTaskEvent", PodClassNo::ScenEvent, true},
    {PodClassNo::ScenReassessTaskEvent, "ScenReassessTaskEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenChangeFacingEvent, "ScenChangeFacingEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenReplanAllEvent, "ScenReplanAllEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenAbandonMissionEvent, "ScenAbandonMissionEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenFireEvent, "ScenFireEvent", PodClassNo::ScenTaskEvent, false},
    {PodClassNo::ScenResupplyRequestEvent, "ScenResupplyRequestEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenSupplyTransportEvent, "ScenSupplyTransportEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenResupplyRequest, "ScenResupplyRequest", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSupplyArrivalEvent, "ScenSupplyArrivalEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenSupplyEntryPoint, "ScenSupplyEntryPoint", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenStrikeEvent, "ScenStrikeEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenResupplyDeterminationEvent, "ScenResupplyDeterminationEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenCrossingEvent, "ScenCrossingEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenDailySEPPriority, "ScenDailySEPPriority", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenDailySupplyPriority, "ScenDailySupplyPriority", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSuitability, "ScenSuitability", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenResupplyReassessmentEvent, "ScenResupplyReassessmentEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenAllocation, "ScenAllocation", PodClassNo::CPodPersistent, true},
    {PodClassNo::ScenBasesToSEPsAllocation, "ScenBasesToSEPsAllocation", PodClassNo::ScenAllocation, false},
    {PodClassNo::ScenDefendEvent, "ScenDefendEvent", PodClassNo::ScenTaskEvent, false},
    {PodClassNo::ScenAllocationRequirement, "ScenAllocationRequirement", PodClassNo::CPodPersistent, true},
    {PodClassNo::ScenVictoryCondition, "ScenVictoryCondition", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSEPAllocationRequirement, "ScenSEPAllocationRequirement", PodClassNo::ScenAllocationRequirement, false},
    {PodClassNo::ScenForceGroup, "ScenForceGroup", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenFormationSubGroup, "ScenFormationSubGroup", PodClassNo::ScenForceGroup, false},
    {PodClassNo::ScenChangeFormationEvent, "ScenChangeFormationEvent", PodClassNo::ScenEvent, false},
    {PodClassNo::ScenAllocationResource, "ScenAllocationResource", PodClassNo::CPodPersistent, false},
    {PodClassNo::ScenSavedSightings, "ScenSavedSightings", PodClassNo::CPodPersistent, false},
    {PodClassNo::ZRImage, "ZRImage", PodClassNo::CPodPersistent, false},
};

// Follows the table by itself when a row is added. With 8-byte pointers a row takes 24 bytes,
// padding included, so the 97 rows give 2328 / 24 = 97.
inline constexpr int kPodClassCount = sizeof(kPodClassTable) / sizeof(kPodClassTable[0]);

// The table's row for a class number, or null for a free number.
constexpr const PodClassInfo* FindPodClassInfo(int32_t number)
{
    // Taken by reference because the address is returned: it has to point into the table, not at a
    // copy that ends with the loop. Number 28 stops at the seventh row, Map.
    for (const PodClassInfo& info : kPodClassTable)
        if (info.number == number)
            return &info;
    // Callers must test for this. NoParent has no row either, so a walk up the parents that looks
    // up -255 ends here too.
    return nullptr;
}

// Whether a class's identity agrees with its row of the table (a number the table
// leaves free agrees with anything: test-only classes live there). Compares rows
// in place: a sanitised build does not take pointer tests as constant.
constexpr bool PodClassMatchesTable(int32_t number, const char* name, int32_t parent, bool isAbstract)
{
    // The one row that carries the number decides the result; the rows after it aren't looked at.
    for (const PodClassInfo& info : kPodClassTable) {
        if (info.number != number)
            continue;
        // The parent must be the direct one. Number 34 claimed with parent 25 fails, because the
        // row of MapLine holds 27.
        if (info.parent != parent || info.isAbstract != isAbstract)
            return false;
        // The names are compared by hand because the standard strcmp can't be used in a constant
        // expression.
        int i = 0;
        // Testing for the end of the row's name is enough for both strings. If the given name is
        // shorter, its terminator differs from the row's character and stops the loop there, so
        // nothing past it is read. The given name must be non-null and terminated whenever its
        // number has a row.
        while (info.name[i] != '\0' && info.name[i] == name[i])
            ++i;
        // Equal here means that both names ended together. For Map against MapObj the loop stops
        // at index 3 with a terminator against 'O', which gives false; for Map against Map both
        // are terminators, which gives true.
        return info.name[i] == name[i];
    }
    // True is thus no proof that the class is in the table: number 36 passes with any name, parent
    // and flag, and the name isn't even read. FindPodClassInfo tells the two cases apart.
    return true;
}
