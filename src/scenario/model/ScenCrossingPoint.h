#pragma once
// A place where forces cross a river: a ferry, a road or rail bridge, or a plain
// crossing point where a bridge was blown. One for each bridge or ferry line of
// the map.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class MapLine;
class ScenCrossingEvent;
class ScenMissionPlan;

class ScenCrossingPoint : public CPodPersistent {
    POD_DECLARE_CLASS(ScenCrossingPoint)

public:
    // Data version from which the previous kind is stored.
    static constexpr int32_t kPreviousKindVersion = 67;

    ScenCrossingPoint();
    ~ScenCrossingPoint() override;

    void Serialise(CPodArchive& archive) override;

    int GetKind() const { return kind; }
    int GetPreviousKind() const { return previousKind; }
    MapLine* GetMapLine() const;
    void SetKind(int newKind);
    void SetMapLine(MapLine* line);
    // The midpoint of the map line's two ends; the null point without a line.
    ZRPoint<int32_t> GetLocation() const;
    // The display name of a crossing kind ("Ferry"); empty outside the kinds.
    static const char* GetKindName(int kind);

private:
    int32_t kind = 0;
    int32_t previousKind = 0;
    int32_t demolitionPreparation = 0;
    int32_t upgradeWork = 0;
    CPodIDPtr<MapLine> mapLine;
    CPodVector<CPodIDPtr<ScenMissionPlan>> denyingPlans;
    CPodVector<CPodIDPtr<ScenMissionPlan>> securingPlans;
    CPodVector<CPodIDPtr<ScenMissionPlan>> bridgingPlans;
    CPodIDPtr<ScenCrossingEvent> crossingEvent;
};
