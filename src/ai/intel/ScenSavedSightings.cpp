#include "ai/intel/ScenSavedSightings.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenSavedSightings, CPodPersistent)

ScenSavedSightings::ScenSavedSightings() = default;

ScenSavedSightings::~ScenSavedSightings() = default;

void ScenSavedSightings::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    uint32_t count = uint32_t(m_units.size());
    // A unit pointer, a threat count, a point, a flag and a level at the least.
    archive.TransferCount(count, 8 + 4 + 8 + 1 + 4);
    if (archive.IsLoading())
        m_units.assign(count, UnitWatches{});
    for (UnitWatches& watches : m_units) {
        archive.TransferObject(watches.unit);
        uint32_t threats = uint32_t(watches.threats.size());
        archive.TransferCount(threats, 8 + 8 + 4 + 8);
        if (archive.IsLoading())
            watches.threats.assign(threats, ScenUnitThreat(nullptr, nullptr));
        for (ScenUnitThreat& threat : watches.threats)
            archive.TransferObject(threat);
        archive.TransferObject(watches.lastPosition);
        archive.Transfer(watches.lightChanged);
        archive.Transfer(watches.lastLightLevel);
    }
}

void ScenSavedSightings::HoldForSave(CPodDatabase& database)
{
    CPtr<ScenSavedSightings> held(new ScenSavedSightings());
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next()) {
        ScenRealForce* unit = it.Current();
        const ScenVisibleThreats* threats = unit ? unit->GetVisibleThreats() : nullptr;
        if (!threats || threats->IsAsNew())
            continue;
        UnitWatches watches;
        watches.unit = unit;
        watches.threats = threats->GetThreats();
        watches.lastPosition = threats->GetLastPosition();
        watches.lightChanged = threats->IsLightChanged();
        watches.lastLightLevel = threats->GetLastLightLevel();
        held->m_units.push_back(std::move(watches));
    }
    held->SetObjectID(kObjectId);
    database.Add(held.Get());
}

bool ScenSavedSightings::Restore(CPodDatabase& database)
{
    CPtr<ScenSavedSightings> held(
        dynamic_cast<ScenSavedSightings*>(database.GetObject(StaticClassNumber(), kObjectId)));
    if (!held)
        return false;
    for (UnitWatches& watches : held->m_units)
        if (ScenRealForce* unit = watches.unit.Get())
            if (ScenVisibleThreats* threats = unit->GetVisibleThreats())
                threats->Restore(std::move(watches.threats), watches.lastPosition, watches.lightChanged,
                                 watches.lastLightLevel);
    Release(database);
    return true;
}

void ScenSavedSightings::Release(CPodDatabase& database)
{
    const CPodObjectHandle handle = database.Find(StaticClassNumber(), kObjectId);
    if (handle.IsResolved())
        database.RemoveEntry(handle);
}
