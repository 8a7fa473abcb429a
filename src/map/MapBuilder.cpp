/*
 * Fills a database with a new map's layer tree and default factors, derives display settings from
 * such a tree, and rescales a map's shapes. The builder works through its current map: a group
 * layer goes under the map first, then item layers look that group up by code and attach to it.
 * Once the tree stands, a visitor walks it to record which layer codes occur. Both visitors depend
 * on the map being visited before its contents, because that visit sets up the state the later
 * visits use.
 */
#include "map/MapBuilder.h"

#include <cstdio>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapLayers.h"
#include "map/TerrainCodes.h"
#include "map/TerrainDefaults.h"

// No current map is set here, so BuildDefaultLayers has to run before the single build steps,
// which reach the tree through m_map.
MapBuilder::MapBuilder(CPodDatabase& database) : m_database(database) {}

// Lets the single steps extend a map that already exists; the map is not added to the database
// here.
MapBuilder::MapBuilder(CPodDatabase& database, Map* map) : m_database(database), m_map(map) {}

template <class T>
T* MapBuilder::Create()
{
    return static_cast<T*>(T::StaticClass().Create());
}

void MapBuilder::BuildDefaultLayers(int altitudeStep, int baseAltitude)
{
    // Both ids are checked before anything is created, so a throw leaves the database and m_map as
    // they were.
    if (m_database.Find(PodClassNo::Map, 1).IsResolved() ||
        m_database.Find(PodClassNo::MapSettings, 1).IsResolved()) {
        throw MapBuildException();
    }
    Map* map = Create<Map>();
    map->SetObjectID(1);
    m_database.Add(map);
    // Must precede the first BuildGroup, which attaches its layer through m_map.
    m_map = map;
    SetDefaultFactors(*map);
    // Has to be set before the bands are built, since each band's height starts from the map's
    // base altitude.
    map->SetBaseAltitude(baseAltitude);

    BuildGroup(TerrainCode::kAltitudes);
    for (int code = TerrainCode::kFirstAltitudeBand; code <= TerrainCode::kLastAltitudeBand; ++code) {
        BuildAltitudeBand(code, altitudeStep);
    }
    BuildGroup(TerrainCode::kGround);
    for (int code : {3, 4, 5, 6, 7}) {
        BuildAreaLayer(code);
    }
    BuildGroup(TerrainCode::kWater);
    for (int code : {9, 10}) {
        BuildAreaLayer(code);
    }
    BuildGroup(TerrainCode::kVegetation);
    for (int code : {12, 13, 14, 15}) {
        BuildAreaLayer(code);
    }
    BuildGroup(TerrainCode::kUrban);
    for (int code : {17, 18, 19, 20, 21}) {
        BuildAreaLayer(code);
    }
    BuildGroup(TerrainCode::kRivers);
    for (int code : {55, 56}) {
        BuildLineLayer(code);
    }
    BuildGroup(TerrainCode::kDikes);
    BuildLineLayer(TerrainCode::kDike);
    BuildGroup(TerrainCode::kRailGroup);
    for (int code : {52, 53}) {
        BuildLineLayer(code);
    }
    BuildGroup(TerrainCode::kRoads);
    // Layers join the group in the order listed, which is deliberately not ascending here; sorting
    // the codes would change the child order.
    for (int code : {45, 44, 43, 42, 48, 47, 46, 49, 50}) {
        BuildLineLayer(code);
    }
    BuildGroup(TerrainCode::kFortifications);
    BuildAreaLayer(TerrainCode::kFort);
    BuildGroup(TerrainCode::kTexts);
    BuildTextLayer();

    MapBuildSettings settingsBuilder;
    // Runs after the last layer is attached, as a layer added later would not be marked present in
    // the settings.
    map->Accept(settingsBuilder);
    CPodPtr<MapSettings> settings(settingsBuilder.GetSettings());
    settings->SetObjectID(1);
    // Replaces the name "Untitled" given by VisitMap.
    settings->SetName("Default");
    m_database.Add(settings);
}

MapLayer* MapBuilder::BuildGroup(int code)
{
    MapLayer* group = Create<MapLayer>();
    group->SetCode(code);
    group->SetName(GetTerrainCodeName(code));
    m_database.Add(group);
    m_map->AddChild(group);
    return group;
}

template <class T>
T* MapBuilder::BuildItem(int code)
{
    MapContainer* group = m_map->GetLayer(GetTerrainCodeGroup(code));
    // A lookup that yields the map itself counts as no group, so an item layer never becomes a
    // direct child of the map. Returning before Create also keeps an unattached layer out of the
    // database.
    if (!group || group == m_map.Get()) {
        return nullptr;
    }
    T* layer = Create<T>();
    SetupItemLayer(code, *layer);
    m_database.Add(layer);
    group->AddChild(layer);
    return layer;
}

MapAreaLayer* MapBuilder::BuildAreaLayer(int code)
{
    return BuildItem<MapAreaLayer>(code);
}

MapLineLayer* MapBuilder::BuildLineLayer(int code)
{
    return BuildItem<MapLineLayer>(code);
}

MapAltitudeLayer* MapBuilder::BuildAltitudeBand(int code, int altitudeStep)
{
    MapContainer* group = m_map->GetLayer(TerrainCode::kAltitudes);
    if (!group) {
        return nullptr;
    }
    MapAltitudeLayer* band = Create<MapAltitudeLayer>();
    band->SetCode(code);
    // The first band lies at the base altitude and each further code adds one step: with base 100
    // and step 20, the third band gets 100 + 2 * 20 = 140 and the name "140 Meters".
    const int height = m_map->GetBaseAltitude() + (code - TerrainCode::kFirstAltitudeBand) * altitudeStep;
    band->SetHeight(height);
    char name[50];
    std::snprintf(name, sizeof name, "%d Meters", height);
    band->SetName(name);
    m_database.Add(band);
    group->AddChild(band);
    return band;
}

MapTextLayer* MapBuilder::BuildTextLayer()
{
    MapContainer* group = m_map->GetLayer(TerrainCode::kTexts);
    if (!group) {
        return nullptr;
    }
    MapTextLayer* layer = Create<MapTextLayer>();
    layer->SetCode(TerrainCode::kText);
    layer->SetName(GetTerrainCodeName(TerrainCode::kText));
    m_database.Add(layer);
    group->AddChild(layer);
    return layer;
}

void MapBuilder::SetupItemLayer(int code, MapRegionLayer& layer)
{
    using namespace TerrainDefaults;
    layer.SetCode(code);
    layer.SetName(GetTerrainCodeName(code));
    layer.SetHeight(GetObstacleHeight(code));
    for (int i = 0; i < kHitEffectCount; ++i) {
        layer.SetHitEffect(i, GetHitEffect(code, i));
    }
    // Only movement slots 5 and 1 are written; the others keep the values the layer already had.
    layer.SetMovementFactor(5, GetMotorisedMovement(code));
    layer.SetMovementFactor(1, GetFootMovement(code));
    for (int i = 0; i < kVisibilityReductionCount; ++i) {
        layer.SetVisibilityReduction(i, GetVisibilityReduction(code, i));
    }
}

void MapBuilder::SetDefaultFactors(Map& map)
{
    using namespace TerrainDefaults;
    for (int i = 0; i < kWeatherCount; ++i) {
        map.SetWeatherVisibilityFactor(i, GetWeatherVisibility(i));
    }
    for (int i = 0; i < kLightCount; ++i) {
        map.SetLightVisibilityFactor(i, GetLightVisibility(i));
    }
    for (int i = 0; i < kMovementClassCount; ++i) {
        map.SetOpenMovementFactor(i, GetOpenMovement(i));
    }
}

// ---------------------------------------------------------------- settings

void MapBuildSettings::VisitMap(Map&)
{
    MapSettings* settings = static_cast<MapSettings*>(MapSettings::StaticClass().Create());
    // Each visited map starts fresh settings, so results from an earlier walk do not carry over.
    m_settings = settings;
    settings->SetName("Untitled");
    for (int code = 0; code < TerrainCode::kCount; ++code) {
        // Every code starts as absent and is switched on only when a layer with it is visited,
        // while the drawing flags are on even for absent layers.
        settings->SetLayerPresent(code, false);
        for (short scale = 0; scale < MapSettings::kScales; ++scale) {
            settings->SetDrawnAtScale(scale, code, true);
        }
    }
}

void MapBuildSettings::MarkPresent(const MapContainer& layer)
{
    // Without a preceding VisitMap there are no settings to mark, and the layer is ignored.
    if (m_settings) {
        m_settings->SetLayerPresent(layer.GetCode(), true);
    }
}

void MapBuildSettings::VisitLayer(MapLayer& layer) { MarkPresent(layer); }
void MapBuildSettings::VisitAreaLayer(MapAreaLayer& layer) { MarkPresent(layer); }
void MapBuildSettings::VisitLineLayer(MapLineLayer& layer) { MarkPresent(layer); }
void MapBuildSettings::VisitTextLayer(MapTextLayer& layer) { MarkPresent(layer); }

// ---------------------------------------------------------------- scaler

void MapScaler::VisitMap(Map& map)
{
    // The old size must be read before it is overwritten; otherwise the ratio in Scale would
    // always be 1.
    m_oldSize = map.GetSize();
    map.SetSize(m_newSize);
}

ZRPoint<int32_t> MapScaler::Scale(const ZRPoint<int32_t>& p) const
{
    // a map never has a zero size; an empty one is left as it is
    if (m_oldSize.GetX() == 0 || m_oldSize.GetY() == 0) {
        return p;
    }
    // Multiplying first in 64 bits keeps precision and avoids 32-bit overflow. Division truncates
    // toward zero: going from width 4000 to 6000, x = 1001 gives 6006000 / 4000 = 1501.
    return {int32_t(int64_t(p.GetX()) * m_newSize.GetX() / m_oldSize.GetX()),
            int32_t(int64_t(p.GetY()) * m_newSize.GetY() / m_oldSize.GetY())};
}

void MapScaler::ScaleShape(MapVector& shape)
{
    for (int i = 0; i < shape.GetPointCount(); ++i) {
        shape.SetPoint(i, Scale(shape.GetPoint(i)));
    }
}

void MapScaler::VisitArea(MapArea& area) { ScaleShape(area); }
void MapScaler::VisitLine(MapLine& line) { ScaleShape(line); }

void MapScaler::VisitText(MapText& text)
{
    text.SetPosition(Scale(text.GetPosition()));
}
