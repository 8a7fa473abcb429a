#pragma once
// A place where forces cross a river: a ferry, a road or rail bridge, or a plain
// crossing point where a bridge was blown. One for each bridge or ferry line of
// the map. Engineers build it up kind by kind and defenders blow it down; the
// crossing's own event serves the mission plans listed here.
#include <cstdint>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class MapLine;
class ScenCrossingEvent;
class ScenForceGroup;
class ScenMissionPlan;
class ScenPlayerPlan;
class ScenRealForce;
class ScenSide;
class ZRDateTime;
struct BombardWeaponEntry;

class ScenCrossingPoint : public CPodPersistent, public ToolSelectable {
    POD_DECLARE_CLASS(ScenCrossingPoint)

public:
    // Data version from which the previous kind is stored.
    static constexpr int32_t kPreviousKindVersion = 67;

    enum Kind : int32_t {
        kCrossingPoint = 0,
        kFerry = 1,
        kLightRoadBridge = 2,
        kMediumRoadBridge = 3,
        kHeavyRoadBridge = 4,
        kRailBridge = 5,
    };

    using PlanList = CPodVector<CPodIDPtr<ScenMissionPlan>>;

    ScenCrossingPoint();
    ~ScenCrossingPoint() override;

    void Serialise(CPodArchive& archive) override;
    // Frees its plans of it, cancels its pending event (unless it is the one
    // being processed) and leaves the database.
    virtual void Delete();

    int GetKind() const { return kind; }
    int GetPreviousKind() const { return previousKind; }
    int32_t GetDemolitionPreparation() const { return demolitionPreparation; }
    int32_t GetUpgradeWork() const { return upgradeWork; }
    MapLine* GetMapLine() const;
    ScenCrossingEvent* GetCrossingEvent() const;
    void SetKind(int newKind);
    void SetDemolitionPreparation(int32_t value);
    void SetUpgradeWork(int32_t value);
    void SetMapLine(MapLine* line);
    void SetCrossingEvent(ScenCrossingEvent* event);

    // ------------------------------------------------------ per-kind values
    static const char* GetKindName(int kind);
    static int GetKindCapacity(int kind);
    // The map's terrain code of a kind; 48 outside the kinds.
    static int GetKindTerrainCode(int kind);
    // 4 and 5 share the top rank.
    static int GetKindRank(int kind);
    int GetCapacity() const { return GetKindCapacity(kind); }
    int GetUpgradeRate() const;
    int GetDemolitionRate() const;
    int GetTerrainCode() const { return GetKindTerrainCode(kind); }
    int GetPreviousTerrainCode() const { return GetKindTerrainCode(previousKind); }

    // ------------------------------------------------------- geometry, map
    // The line resolves, has points and is bound.
    bool IsValid() const;
    // The midpoint of the map line's two ends; the null point without a line.
    ZRPoint<int32_t> GetLocation() const;
    // The line's length along its vertices in map units, at least 100.
    int GetLineLength() const;
    // The kind the line's layer draws.
    int GetMapLineKind() const;
    int GetRankBelowMap() const;
    // Weaker than the bridge the map shows: blown and not rebuilt.
    bool IsBelowMapKind() const { return GetRankBelowMap() < 0; }

    // ---------------------------------------------------------------- works
    int GetUpgradeEffort() const;
    int GetUpgradeEffortBetween(int fromKind, int toKind) const;
    // The share of the next upgrade still to do, as a day's work; 0 when the
    // crossing is not below the target or the effort is 0.
    ZRDuration GetUpgradeTimeRemaining(int targetKind) const;
    // The next kind (the editor's cycle through every kind when asked), works
    // reset and the terrain rewritten.
    void AdvanceKind(bool cycle);

    // ----------------------------------------------------------- plan lists
    const PlanList& GetDenyingPlans() const { return denyingPlans; }
    const PlanList& GetSecuringPlans() const { return securingPlans; }
    const PlanList& GetBridgingPlans() const { return bridgingPlans; }
    bool HasDenyingPlan(const ScenMissionPlan* plan) const;
    bool HasSecuringPlan(const ScenMissionPlan* plan) const;
    bool HasBridgingPlan(const ScenMissionPlan* plan) const;
    bool IsDenyingListEmpty() const { return denyingPlans.empty(); }
    bool IsSecuringListEmpty() const { return securingPlans.empty(); }
    bool IsBridgingListEmpty() const { return bridgingPlans.empty(); }
    // Nothing on a plain crossing point.
    void AddDenyingPlan(ScenMissionPlan* plan);
    void AddSecuringPlan(ScenMissionPlan* plan);
    // fromPlan: the plan adds the crossing to its own list of crossings.
    void AddBridgingPlan(ScenMissionPlan* plan, bool fromPlan);
    void RemoveDenyingPlan(const ScenMissionPlan* plan);
    void RemoveSecuringPlan(const ScenMissionPlan* plan);
    void RemoveBridgingPlan(const ScenMissionPlan* plan);
    // A random order before the denying plans try, in order, to blow it.
    void ShuffleDenyingPlans();
    // A new event unless a pending one, not yet being processed, serves.
    void ScheduleCrossingEvent(const ZRDateTime& time);
    // Puts the plan on the list its objective task's type asks for (or none)
    // and makes this the plan's crossing point.
    void RegisterPlan(ScenMissionPlan* plan);

    // ---------------------------------------------------- upgrade and demolition
    // Blown by the unit: a plain crossing point at once, each side told; the
    // terrain and the sides respond a minute later.
    void Demolish(ScenRealForce* unit);
    // The works are done: a bridging unit gives up a bridge and the kind rises
    // a minute later. Without a unit building here the work starts again.
    void CompleteUpgrade();
    // The minute after: terrain, plans, tasks, orders and units follow the change.
    void RespondToDemolition(int kindBefore);
    void RespondToUpgrade(int kindBefore);
    void AdjustSideTasksAfterUpgrade(ScenSide* side);
    void AdjustPlayerTasksAfterUpgrade(ScenPlayerPlan* plan);
    void AdjustSideTasksAfterDemolition(ScenSide* side);
    void AdjustPlayerTasksAfterDemolition(ScenPlayerPlan* plan);
    // Moves every unit of the group off impassable ground and re-points the
    // retreat of those falling back.
    void ApplyDemolitionEffect(ScenForceGroup* group);

    // ------------------------------------------------------------ demolition
    // The blast of blowing a crossing of the kind, as a bombardment without a
    // weapon; answers the total weight the bombardment spreads (0 for a plain
    // crossing point or an unknown kind).
    static CPodFloat GetBlastParameters(BombardWeaponEntry& blast, int blownKind);
    // Half the side of the square of the blast circle's area, in whole map units.
    static int32_t GetStruckHalfSide(const BombardWeaponEntry& blast);

private:
    int32_t kind = 0;
    int32_t previousKind = 0;
    int32_t demolitionPreparation = 0;
    int32_t upgradeWork = 0;
    CPodIDPtr<MapLine> mapLine;
    PlanList denyingPlans;
    PlanList securingPlans;
    PlanList bridgingPlans;
    CPodIDPtr<ScenCrossingEvent> crossingEvent;
};
