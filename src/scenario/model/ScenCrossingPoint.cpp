#include "scenario/model/ScenCrossingPoint.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "scenario/model/ScenScenario.h"

POD_IMPLEMENT_CLASS(ScenCrossingPoint, CPodPersistent)

namespace {

// Map lines resolve in the map database of the current scenario.
CPodDatabase* CurrentMapDatabase()
{
    ScenScenario* scenario = ScenScenario::Get();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    return map ? map->GetDatabase() : nullptr;
}

} // namespace

ScenCrossingPoint::ScenCrossingPoint() : mapLine(&CurrentMapDatabase) {}

ScenCrossingPoint::~ScenCrossingPoint() = default;

void ScenCrossingPoint::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferAsByte(kind);
    if (archive.GetVersion() >= kPreviousKindVersion)
        archive.TransferAsByte(previousKind);
    else if (archive.IsLoading())
        previousKind = kind;
    archive.Transfer(demolitionPreparation);
    archive.Transfer(upgradeWork);
    archive.TransferObject(mapLine);
    archive.TransferObject(denyingPlans);
    archive.TransferObject(securingPlans);
    archive.TransferObject(bridgingPlans);
    archive.TransferObject(crossingEvent);
}

MapLine* ScenCrossingPoint::GetMapLine() const { return mapLine.Get(); }

void ScenCrossingPoint::SetKind(int newKind)
{
    kind = newKind;
    SetChanged();
}

void ScenCrossingPoint::SetMapLine(MapLine* line)
{
    mapLine = line;
    if (!line)
        mapLine.SetFunction(&CurrentMapDatabase);
    SetChanged();
}

ZRPoint<int32_t> ScenCrossingPoint::GetLocation() const
{
    const MapLine* line = mapLine.Get();
    if (!line || line->GetPointCount() == 0)
        return ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> p = line->GetPoint(0);
    const ZRPoint<int32_t> q = line->GetPoint(line->GetPointCount() - 1);
    return ZRPoint<int32_t>(std::min(p.GetX(), q.GetX()) + std::abs((p.GetX() - q.GetX()) / 2),
                            std::min(p.GetY(), q.GetY()) + std::abs((p.GetY() - q.GetY()) / 2));
}

const char* ScenCrossingPoint::GetKindName(int kind)
{
    static const char* const kNames[] = {"Crossing Point",     "Ferry",             "Light Road Bridge",
                                         "Medium Road Bridge", "Heavy Road Bridge", "Rail Bridge"};
    return kind >= 0 && kind < 6 ? kNames[kind] : "";
}
