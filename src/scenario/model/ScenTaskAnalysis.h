#pragma once
// The two caches of a task's situation that the planners and task doctrines
// ask about many times a minute: how the force and its group stand, and which
// super-grid cells the task targets. Owned by the task, never stored, rebuilt
// at most once a game minute.
#include <cstdint>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "scenario/units/ForceGroupValues.h"

class ScenRealForce;
class ScenSide;
class ScenSideIntel;
class ScenTask;

class ScenTaskAnalysis {
public:
    explicit ScenTaskAnalysis(ScenTask* task);

    void Reset();
    void Rebuild();

    ScenTask* GetTask() const { return task; }
    bool GroupTestFired() const { return groupTests[0] || groupTests[1] || groupTests[2]; }
    bool UnitTestFired() const { return unitTests[0] || unitTests[1] || unitTests[2]; }
    bool IsGroupFaltering() const { return GroupTestFired() && (groupRateFlag || groupCountFlag); }
    bool IsUnitFaltering() const { return UnitTestFired() && (unitRateFlag || unitCountFlag); }

    bool GetGroupTest(int i) const { return groupTests[i]; }
    bool GetUnitTest(int i) const { return unitTests[i]; }
    bool GetGroupRateFlag() const { return groupRateFlag; }
    bool GetGroupCountFlag() const { return groupCountFlag; }
    bool GetUnitRateFlag() const { return unitRateFlag; }
    bool GetUnitCountFlag() const { return unitCountFlag; }
    bool GetObjectiveFlag() const { return objectiveFlag; }
    int32_t GetSpareCount() const { return spareCount; }
    bool GetRecentFlag() const { return recentFlag; }
    bool AreSubordinatesAttacking() const { return subordinatesAttacking; }
    int32_t GetAttackingSubordinateCount() const { return attackingSubordinateCount; }
    bool IsListedSubordinateAffected() const { return listedSubordinateAffected; }
    bool IsGroupUnderPressure() const { return groupUnderPressure; }
    bool IsUnitUnderPressure() const { return unitUnderPressure; }
    int32_t GetSubGroupCount() const { return subGroupCount; }
    int32_t GetDistressedSubGroupCount() const { return distressedSubGroupCount; }
    CPodFloat GetDistressScore() const { return distressScore; }
    int32_t GetBunkeringCount() const { return bunkeringCount; }
    int32_t GetRoutOneCount() const { return routOneCount; }
    int32_t GetReorgingCount() const { return reorgingCount; }
    int32_t GetRestingCount() const { return restingCount; }
    int32_t GetRoutTwoFourCount() const { return routTwoFourCount; }
    int32_t GetRoutThreeFiveCount() const { return routThreeFiveCount; }
    int32_t GetReactionFourCount() const { return reactionFourCount; }
    int32_t GetRefuelingCount() const { return refuelingCount; }
    int32_t GetLowValueCount() const { return lowValueCount; }
    int32_t GetHighValueCount() const { return highValueCount; }
    int32_t GetLowFuelCount() const { return lowFuelCount; }
    bool IsSupportCategory() const { return supportCategory; }
    bool IsHHourSet() const { return hHourSet; }
    bool IsHHourPending() const { return hHourPending; }
    bool IsMissionHHourSet() const { return missionHHourSet; }
    bool IsMissionHHourPending() const { return missionHHourPending; }
    CPodFloat GetForceRatio() const { return forceRatio; }
    // Holds until the next rebuild.
    void SetForceRatio(CPodFloat ratio) { forceRatio = ratio; }
    CPodFloat GetNearbyForceRatio() const { return nearbyForceRatio; }
    CPodFloat GetSecondRatio() const { return secondRatio; }
    // The side's units within 3 km of the force, summed for the nearby ratio
    // by the last rebuild that rated the ratios; null when none stood there.
    const ForceGroupValues* GetNearbyValues() const { return nearby.known && nearby.any ? &nearby.values : nullptr; }
    // The enemy's strength about the targeted cells, as that rebuild summed it.
    const IntelStrengthProfile& GetEnemyProfile() const { return enemy.profile; }
    CPodFloat GetObjectiveValue() const { return objectiveValue; }
    // How well the task's force may be expected to carry the task out, 0 to 1:
    // the task's performance rating, rated at the first question after each
    // rebuild (the rating draws once) and held until the next.
    CPodFloat GetPerformanceRating() const;
    // The unit moved within the last five minutes.
    bool IsMoving() const { return movingFlag; }
    // The share of the group's pressure on the task; 0 until it is computed.
    CPodFloat GetPressureFraction() const { return pressureFraction; }
    // How a move stands against its end time: 0 on time, 1 ahead, 2 late;
    // on time until the move's reassessment writes it.
    int GetScheduleStatus() const { return scheduleStatus; }
    void SetScheduleStatus(int status) { scheduleStatus = status; }
    const std::vector<CPodPtr<ScenRealForce>>& GetAttackingForces() const { return attackingForces; }
    ZRDateTime GetLatestAttackEnd() const { return latestAttackEnd; }
    ZRDateTime GetTimeStamp() const { return timeStamp; }
    void SetTimeStamp(const ZRDateTime& time) { timeStamp = time; }

    // A unit under pressure: the game has started, it has a current task and
    // it breaks, bunkers down or withdraws.
    static bool IsUnderPressure(const ScenRealForce& unit, const ZRDateTime& now);

private:
    void FindAttackingSubordinates(const ZRDateTime& now);
    void FindGroupPressure(const ZRDateTime& now);
    void CountSubGroups();
    void ComputeForceRatios(ScenRealForce& force, ForceGroupValues& values);

    ScenTask* task;
    bool groupTests[3];
    bool unitTests[3];
    bool groupRateFlag;
    bool groupCountFlag;
    bool unitRateFlag;
    bool unitCountFlag;
    bool objectiveFlag;
    int32_t spareCount;
    bool recentFlag;
    bool subordinatesAttacking;
    int32_t attackingSubordinateCount;
    bool listedSubordinateAffected;
    bool groupUnderPressure;
    bool unitUnderPressure;
    int32_t subGroupCount;
    int32_t distressedSubGroupCount;
    CPodFloat distressScore;
    int32_t bunkeringCount;
    int32_t routOneCount;
    int32_t reorgingCount;
    int32_t restingCount;
    int32_t routTwoFourCount;
    int32_t routThreeFiveCount;
    int32_t reactionFourCount;
    int32_t refuelingCount;
    int32_t lowValueCount;
    int32_t highValueCount;
    int32_t lowFuelCount;
    bool supportCategory;
    bool hHourSet;
    bool hHourPending;
    bool missionHHourSet;
    bool missionHHourPending;
    CPodFloat forceRatio;
    CPodFloat nearbyForceRatio;
    CPodFloat secondRatio;
    CPodFloat objectiveValue;
    mutable CPodFloat performanceRating;
    mutable bool performanceRated;
    bool movingFlag;
    CPodFloat pressureFraction;
    int scheduleStatus;
    std::vector<CPodPtr<ScenRealForce>> attackingForces;
    ZRDateTime latestAttackEnd;
    ZRDateTime timeStamp;

    // The side's units near the force summed for the ratios, kept across
    // rebuilds (Reset leaves it) while what the sum reads holds: the side and
    // its list of forces, the point, the units' objects (the database's unit
    // stamp) and every unit's status, location and ratio figures (the
    // forces' ratio figures revision). Establishment tables do not change in play.
    struct NearbySum {
        bool known = false;
        bool any = false;
        const ScenSide* side = nullptr;
        ZRPoint<int32_t> point;
        uint64_t forcesKey = 0;
        uint64_t unitStamp = 0;
        uint64_t figuresRevision = 0;
        ForceGroupValues values;
    };
    NearbySum nearby;
    // The enemy's strength about the targeted cells, kept the same way while
    // the side's intelligence, the cells, their counting and every side's
    // intelligence layers (the layers revision) hold.
    struct EnemySum {
        bool known = false;
        bool countOnce = false;
        const ScenSideIntel* intel = nullptr;
        uint64_t layersRevision = 0;
        uint64_t cellsRevision = 0;
        std::vector<GridLoc> cells;
        IntelStrengthProfile profile;
    };
    EnemySum enemy;
    // Every figure of a group that the force ratios read (keep in step with
    // GetForceRatio and GetForceRatioAgainstAssumedEnemy).
    struct RatioFigures {
        int32_t antiPersonnel = 0;
        int32_t antiArmourNear = 0;
        int32_t antiArmourFar = 0;
        int32_t bombardment = 0;
        int32_t armour = 0;
        int32_t infantry = 0;
        int32_t recon = 0;
        int32_t personnel = 0;
        int32_t afvs = 0;
        int32_t vehicles = 0;
        int32_t guns = 0;
        CPodFloat condition;
        static RatioFigures Of(const ForceGroupValues& values);
        friend bool operator==(const RatioFigures&, const RatioFigures&) = default;
    };
    // The three ratios before the objective's and the draw's factors, kept
    // while the figures of the groups they weigh and the enemy profile hold;
    // the ratio functions read nothing else.
    struct RatioMemo {
        bool known = false;
        RatioFigures own;
        RatioFigures nearby;
        IntelStrengthProfile profile;
        CPodFloat force;
        CPodFloat second;
        CPodFloat nearbyForce;
    };
    RatioMemo ratios;
};

class ScenTaskTargetAnalysis {
public:
    explicit ScenTaskTargetAnalysis(ScenTask* task);

    void Reset();
    void Rebuild();

    ScenTask* GetTask() const { return task; }
    bool IsRouteBased() const { return routeBased; }
    int32_t GetRadius() const { return radius; }
    void SetRadius(int32_t value) { radius = value; }
    const std::vector<GridLoc>& GetCells() const { return cells; }
    void CopyCells(std::vector<GridLoc>& out) const { out = cells; }
    // A caller's own area: these cells stand for the targets until a rebuild.
    void SetCells(const std::vector<GridLoc>& targets)
    {
        cells = targets;
        cellsRevision = NextCellsRevision();
    }
    // Taken anew, from one count over all analyses, whenever the cells may
    // change: the same revision means the same cells.
    uint64_t GetCellsRevision() const { return cellsRevision; }
    ZRDateTime GetTimeStamp() const { return timeStamp; }
    void SetTimeStamp(const ZRDateTime& time) { timeStamp = time; }

private:
    ScenTask* task;
    bool routeBased;
    int32_t radius;
    std::vector<GridLoc> cells;
    uint64_t cellsRevision = 0;
    ZRDateTime timeStamp;

    static uint64_t NextCellsRevision();
};

// Adds the cell of the task's location once for the group's on-map units that
// are attacking or probing; never stops the walk.
class GetTargetedEnemySuperGridsFunction : public ForceGroupProcessFunction {
public:
    GetTargetedEnemySuperGridsFunction(std::vector<GridLoc>& cells, ScenTask* task) : m_cells(cells), m_task(task) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    std::vector<GridLoc>& m_cells;
    ScenTask* m_task;
};
