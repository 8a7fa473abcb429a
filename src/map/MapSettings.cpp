/*
 * Keeps a named record of which terrain codes are present and which are drawn at each scale, and
 * stores it through the pod classes. The flag getters answer false for a code or scale out of
 * range and the setters ignore it, so the arrays are indexed only after a check. A setter that
 * takes effect also calls SetChanged.
 */
#include "map/MapSettings.h"

#include <cstring>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"

POD_IMPLEMENT_CLASS(MapSettings, CPodPersistent)

namespace {

bool ValidScale(short scaleIndex) { return scaleIndex >= 0 && scaleIndex < MapSettings::kScales; }

}  // namespace

MapSettings::MapSettings(const char* name) : m_name(name ? name : "") {}

// The order of the transfers is the stored layout, as are kCount and the number of scales;
// changing one makes data already stored unreadable.
void MapSettings::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(m_name);
    archive.Transfer(m_value);
    archive.TransferBytes(m_present, TerrainCode::kCount);
    for (auto& row : m_drawn) {
        archive.TransferBytes(row, TerrainCode::kCount);
    }
}

void MapSettings::SetName(const char* name)
{
    m_name = name ? name : "";
    SetChanged();
}

void MapSettings::Delete()
{
    // Settings that belong to no database are left as they are.
    if (CPodDatabase* database = GetDatabase()) {
        database->Remove(this);
    }
}

bool MapSettings::IsLayerPresent(int code) const
{
    return IsTerrainCode(code) && m_present[code] != 0;
}

void MapSettings::SetLayerPresent(int code, bool present)
{
    if (IsTerrainCode(code)) {
        m_present[code] = present ? 1 : 0;
        SetChanged();
    }
}

bool MapSettings::IsDrawnAtScale(short scaleIndex, int code) const
{
    return ValidScale(scaleIndex) && IsTerrainCode(code) && m_drawn[scaleIndex][code] != 0;
}

void MapSettings::SetDrawnAtScale(short scaleIndex, int code, bool drawn)
{
    if (ValidScale(scaleIndex) && IsTerrainCode(code)) {
        m_drawn[scaleIndex][code] = drawn ? 1 : 0;
        SetChanged();
    }
}

void MapSettings::CopyFrom(const MapSettings& other)
{
    m_name = other.m_name;
    m_value = other.m_value;
    std::memcpy(m_present, other.m_present, sizeof m_present);
    std::memcpy(m_drawn, other.m_drawn, sizeof m_drawn);
}
