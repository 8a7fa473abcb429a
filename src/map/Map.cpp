/*
 * Keeps the map's size, factors and graphics folder, finds its layers by code, and loads or saves
 * them together with the terrain table. Building a map makes it the current one, which GridLoc
 * then asks for its extent. GetLayer answers from m_layerIndex, filled on demand from two levels
 * of children, so code that drops layers must clear it. Changes made through the setters mark the
 * map as changed, and a new size also resets terrain cells already built. Loading ends with an
 * upgrade of old layouts, which needs the tree and the table in place.
 */
#include "map/Map.h"

#include <cstdlib>
#include <string>

#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapBuilder.h"
#include "map/MapFactory.h"
#include "map/MapCode.h"
#include "map/MapLayers.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "frontend/SavedGlobals.h"
#include "platform/system.h"

POD_IMPLEMENT_CLASS(Map, MapContainer)

namespace {

// Not owned: set by the constructor or by RestoreCurrentMap, and null once a map has been
// destroyed.
Map* s_currentMap = nullptr;

// Without a current map the two outputs are left as they were and false is returned.
bool CurrentMapExtent(int32_t& width, int32_t& height)
{
    if (!s_currentMap) {
        return false;
    }
    width = s_currentMap->GetSize().GetX();
    height = s_currentMap->GetSize().GetY();
    return true;
}

bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// Light and open movement start at a neutral 1, while the weather factors are not set here. The
// table must exist before SetSize or Serialise is called, as both use it without a test.
Map::Map(const char* name) : MapContainer(TerrainCode::kMap, name)
{
    for (CPodFloat& f : m_lightFactor) {
        f = CPodFloat(1);
    }
    for (CPodFloat& f : m_openMovementFactor) {
        f = CPodFloat(1);
    }
    m_terrainTable = std::make_unique<MapTerrainTable>(*this);
    s_currentMap = this;
    GridLoc::SetMapExtentFunction(&CurrentMapExtent);
}

Map::~Map()
{
    s_currentMap = nullptr;
}

Map* Map::GetCurrent()
{
    return s_currentMap;
}

void Map::SaveCurrentMap(SavedGlobals& globals)
{
    globals.Store("map", s_currentMap);
}

void Map::RestoreCurrentMap(SavedGlobals& globals)
{
    // Starts as null, so a fetch that fills in nothing leaves no current map.
    void* map = nullptr;
    globals.Fetch("map", map);
    s_currentMap = static_cast<Map*>(map);
}

// The order of the transfers is the stored layout, for loading and saving alike; moving one makes
// existing files unreadable.
void Map::Serialise(CPodArchive& archive)
{
    MapContainer::Serialise(archive);
    archive.TransferObject(m_size);
    // Every place and every cell walk is reckoned within the size: one that no
    // map can have is damage.
    if (archive.IsLoading() && (m_size.GetX() < 1 || m_size.GetX() > kMaxSide || m_size.GetY() < 1 ||
                                m_size.GetY() > kMaxSide))
        throw CPodBadDataException("the map's size of " + std::to_string(m_size.GetX()) + " x " +
                                   std::to_string(m_size.GetY()) + " m is not a map's");
    for (CPodFloat& f : m_weatherFactor) {
        archive.Transfer(f);
    }
    for (CPodFloat& f : m_lightFactor) {
        archive.Transfer(f);
    }
    for (CPodFloat& f : m_openMovementFactor) {
        archive.Transfer(f);
    }
    m_terrainTable->Serialise(archive);
    archive.Transfer(m_secondText);
    // The altitude precedes the folder although it came in a later version, so a version 15 file
    // has the folder alone and a version 16 file has both.
    if (archive.GetVersion() >= 16) {
        archive.Transfer(m_baseAltitude);
    }
    if (archive.GetVersion() >= 15) {
        archive.Transfer(m_graphicsFolder);
        // the folder comes from the file and names where pictures are read:
        // one that could lead out of the program folder is not taken
        if (archive.IsLoading() && !IsSafeGraphicsFolder(m_graphicsFolder)) {
            m_graphicsFolder = kDefaultGraphicsFolder;
        }
    }
    // Comes last because the upgrade works on the loaded layers and rebuilds the cells. The map's
    // own database is preferred, with the archive's as the fallback.
    if (archive.IsLoading() && archive.GetVersion() < 14) {
        UpgradeOldLayout(GetDatabase() ? GetDatabase() : archive.GetDatabase());
    }
}

// Maps before data version 14 lack the beach layer and five altitude bands,
// and carry groups whose codes were dropped.
void Map::UpgradeOldLayout(CPodDatabase* database)
{
    if (!database) {
        return;
    }
    MapBuilder builder(*database, this);
    // Looked up before the loop, which drops layers and clears the index. The height step between
    // these two is the spacing given to the added bands: 240 and 250 would give 10.
    auto* band25 = dynamic_cast<MapAltitudeLayer*>(GetLayer(25));
    auto* band26 = dynamic_cast<MapAltitudeLayer*>(GetLayer(26));
    ChildList& children = GetChildren();
    // Walks by index and reads the size again each round, so the list may grow while the builder
    // works.
    for (size_t i = 0; i < children.size(); ++i) {
        auto* child = dynamic_cast<MapContainer*>(children[i].Get());
        if (!child) {
            continue;
        }
        // A group whose code was dropped is emptied but stays in the tree. Its objects are taken
        // off the list and unlinked from their parent before the database removes them.
        if (child->GetCode() == -1) {
            ChildList& dropped = child->GetChildren();
            while (!dropped.empty()) {
                MapObj* object = dropped.front().Get();
                dropped.erase(dropped.begin());
                if (object) {
                    object->SetParent(nullptr);
                    database->Remove(object);
                }
            }
            child->SetChanged();
            // the index may point at the layers just dropped
            m_layerIndex.clear();
        } else if (child->GetCode() == TerrainCode::kGround) {
            builder.BuildAreaLayer(TerrainCode::kBeach);
        } else if (child->GetCode() == TerrainCode::kAltitudes && band25 && band26) {
            // With either band missing there is no step to work from, and no bands are added.
            const int step = band26->GetHeight() - band25->GetHeight();
            for (int code = 36; code <= 40; ++code) {
                builder.BuildAltitudeBand(code, step);
            }
        }
    }
    // the cells are rebuilt where a program has its layer testers
    if (GetMapFactory()) {
        m_terrainTable->Build();
    }
    SetChanged();
}

void Map::Rescale(const ZRSize<int32_t>& newSize)
{
    MapScaler scaler(newSize);
    Accept(scaler);
    SetChanged();
}

// The visitor sees the map before its children, so it can take what it needs from the map first.
void Map::Accept(MapCode& code)
{
    code.VisitMap(*this);
    AcceptChildren(code);
}

void Map::SetSize(const ZRSize<int32_t>& size)
{
    m_size = size;
    // A cell size of 0 means no cells have been built. Otherwise they were laid out for the old
    // size and no longer fit.
    if (m_terrainTable->GetCellSize() != 0) {
        m_terrainTable->Reset();
    }
    SetChanged();
}

// A cell counts as adjacent to itself and to its eight neighbours. With cells of 100, x = 199 and
// x = 200 lie in cells 1 and 2 and pass, while 199 and 300 lie in 1 and 3 and do not. Coordinates
// should not be negative, since the division rounds towards zero.
bool Map::AreAdjacentCells(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b) const
{
    const int cell = m_terrainTable ? m_terrainTable->GetCellSize() : 0;
    if (cell <= 0)
        return false;
    return std::abs(a.GetX() / cell - b.GetX() / cell) <= 1 && std::abs(a.GetY() / cell - b.GetY() / cell) <= 1;
}

// The last place on a side is its size less one: on a width of 1000, x = 1000 becomes 999. Both
// sides must be at least 1, or a point at 0 would end up at -1.
void Map::ClampToExtent(ZRPoint<int32_t>& point) const
{
    if (point.GetX() < 0) {
        point.SetX(0);
    } else if (point.GetX() >= m_size.GetX()) {
        point.SetX(m_size.GetX() - 1);
    }
    if (point.GetY() < 0) {
        point.SetY(0);
    } else if (point.GetY() >= m_size.GetY()) {
        point.SetY(m_size.GetY() - 1);
    }
}

bool Map::Contains(const ZRPoint<int32_t>& point) const
{
    return point.GetX() >= 0 && point.GetX() <= m_size.GetX() - 1 && point.GetY() >= 0 &&
           point.GetY() <= m_size.GetY() - 1;
}

// Gives the same answer as AreAdjacentCells, but requires the terrain table to exist.
bool Map::AreNeighbourCells(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b) const
{
    const int c = m_terrainTable->GetCellSize();
    if (c <= 0) {
        return false;
    }
    const int dc = a.GetX() / c - b.GetX() / c;
    const int dr = a.GetY() / c - b.GetY() / c;
    return dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1;
}

CPodFloat Map::GetWeatherVisibilityFactor(int weather) const
{
    if (!InRange(weather, kWeatherFactors)) {
        return CPodFloat();
    }
    const CPodFloat f = m_weatherFactor[weather];
    // A factor of zero or less is raised to a small positive one, so known weather leaves some
    // visibility: about 100 of a range of 9999.
    return f.GetRaw() <= 0 ? CPodFloat::FromRaw(41) : f;  // 0.01
}

CPodFloat Map::GetLightVisibilityFactor(int light) const
{
    // Full daylight is 1 whatever the stored factors say, and is answered before the index is
    // checked.
    if (light == 6) {
        return CPodFloat(1);
    }
    return InRange(light, kLightFactors) ? m_lightFactor[light] : CPodFloat();
}

// Returns the factor as stored, without the floor of GetWeatherVisibilityFactor, so a stored 0
// comes back as 0.
CPodFloat Map::GetStoredWeatherVisibilityFactor(int index) const
{
    return InRange(index, kWeatherFactors) ? m_weatherFactor[index] : CPodFloat();
}

CPodFloat Map::GetStoredLightVisibilityFactor(int index) const
{
    return InRange(index, kLightFactors) ? m_lightFactor[index] : CPodFloat();
}

CPodFloat Map::GetOpenMovementFactor(int index) const
{
    return InRange(index, kMovementFactors) ? m_openMovementFactor[index] : CPodFloat();
}

// Like the two setters below, ignores an index out of range and then does not mark the map as
// changed.
void Map::SetWeatherVisibilityFactor(int index, CPodFloat value)
{
    if (InRange(index, kWeatherFactors)) {
        m_weatherFactor[index] = value;
        SetChanged();
    }
}

void Map::SetLightVisibilityFactor(int index, CPodFloat value)
{
    if (InRange(index, kLightFactors)) {
        m_lightFactor[index] = value;
        SetChanged();
    }
}

void Map::SetOpenMovementFactor(int index, CPodFloat value)
{
    if (InRange(index, kMovementFactors)) {
        m_openMovementFactor[index] = value;
        SetChanged();
    }
}

// Copies the three factor arrays and nothing else; size, cells, altitude, texts and folder of the
// other map stay.
void Map::CopyFactorsTo(Map& other) const
{
    for (int i = 0; i < kWeatherFactors; ++i) {
        other.m_weatherFactor[i] = m_weatherFactor[i];
    }
    for (int i = 0; i < kLightFactors; ++i) {
        other.m_lightFactor[i] = m_lightFactor[i];
    }
    for (int i = 0; i < kMovementFactors; ++i) {
        other.m_openMovementFactor[i] = m_openMovementFactor[i];
    }
    other.SetChanged();
}

void Map::SetBaseAltitude(int altitude)
{
    m_baseAltitude = altitude;
    SetChanged();
}

void Map::SetSecondText(const char* text)
{
    m_secondText = text ? text : "";
    SetChanged();
}

// A refused folder, null and empty included, leaves the present one and the changed mark
// untouched.
bool Map::SetGraphicsFolder(const char* folder)
{
    const std::string text = folder ? folder : "";
    if (!IsSafeGraphicsFolder(text)) {
        return false;
    }
    m_graphicsFolder = text;
    SetChanged();
    return true;
}

// Accepts a relative path by testing each name between separators. For "a/b/" it tests "a" and
// "b", then meets an empty name at position 4, the end, and lets it pass.
bool Map::IsSafeGraphicsFolder(const std::string& folder)
{
    if (folder.empty() || platform::IsPathSeparator(folder.front())) {
        return false;
    }
    size_t start = 0;
    // The bound includes the size itself, so the empty name after a trailing separator is visited;
    // the step past the end then stops the loop.
    while (start <= folder.size()) {
        size_t end = start;
        while (end < folder.size() && !platform::IsPathSeparator(folder[end])) {
            ++end;
        }
        const std::string name = folder.substr(start, end - start);
        // a trailing separator leaves an empty last name, which is allowed
        if (!(name.empty() && end == folder.size() && start > 0)) {
            if (!platform::IsSafePathComponent(name)) {
                return false;
            }
            // "C:" starts an absolute Windows path
            if (start == 0 && name.find(':') != std::string::npos) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Map::FindGraphicsFolder(const std::string& programFolder) const
{
    // Checked here as well, at the point of use, so the lookup below is not reached with a refused
    // folder. Letter case is ignored in the match.
    if (!IsSafeGraphicsFolder(m_graphicsFolder)) {
        return std::nullopt;
    }
    return platform::FindCaseInsensitive(programFolder, m_graphicsFolder);
}

// Codes come from the file: a dropped group reads as -1 (or 255 once saved),
// any byte up to 255 may be stored, so only codes of the list are indexed.
// The index holds its layers: one removed from the tree and its database stays
// valid until the next rebuild. The map itself is never held (it would keep
// itself alive); an empty entry 1 stands for it.
void Map::RebuildLayerIndex()
{
    // Refills every entry with null and gives the index one entry per code, so a valid code can be
    // used as a subscript from here on.
    m_layerIndex.assign(TerrainCode::kCount, CPtr<MapContainer>());
    // When two objects share a code, the one entered later wins: a child goes in before its own
    // children, and those before the next child.
    auto enter = [this](int code, MapContainer* layer) {
        if (IsTerrainCode(code)) {
            m_layerIndex[size_t(code)] = layer != this ? layer : nullptr;
        }
    };
    ChildList& children = GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* child = dynamic_cast<MapContainer*>(children[i].Get());
        if (!child) {
            continue;
        }
        enter(child->GetCode(), child);
        ChildList& grandchildren = child->GetChildren();
        for (size_t j = 0; j < grandchildren.size(); ++j) {
            if (MapObj* grandchild = grandchildren[j].Get()) {
                enter(grandchild->GetCode(), dynamic_cast<MapContainer*>(grandchild));
            }
        }
    }
}

// An empty entry causes one rebuild before null is returned. A layer the map does not have
// therefore costs a walk of the tree on each request, while a found one costs a subscript.
MapContainer* Map::GetLayer(int code)
{
    if (!IsTerrainCode(code)) {
        return nullptr;
    }
    if (code != TerrainCode::kMap && (m_layerIndex.empty() || !m_layerIndex[size_t(code)])) {
        RebuildLayerIndex();
    }
    // Asking for the map itself needs no rebuild, and the test for an empty index comes first so
    // that it is not subscripted.
    if (code == TerrainCode::kMap && (m_layerIndex.empty() || !m_layerIndex[size_t(code)])) {
        return this;
    }
    return m_layerIndex[size_t(code)].Get();
}

CPodFloat Map::GetLayerMovementFactor(int index, int code)
{
    // The cast also turns away layers that are not region layers; they give the same default value
    // as a missing one.
    auto* layer = dynamic_cast<MapRegionLayer*>(GetLayer(code));
    return layer ? layer->GetMovementFactor(index) : CPodFloat();
}
