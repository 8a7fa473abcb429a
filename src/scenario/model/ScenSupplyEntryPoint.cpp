/*
 * Stores a supply entry point, edits it, and answers whether it is open on a date and how long
 * supplies wait there. Its daily records are database objects that it creates and deletes itself,
 * while the forces it serves are only referred to by ID pointer. Loading leaves the records as
 * they were stored; RepairDailyPriorities then matches their number to the scenario's days through
 * SyncDailyPriorities. Day lookups go by the day kept in the record, not by its place in the list.
 */
#include "scenario/model/ScenSupplyEntryPoint.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDump.h"

#include <vector>

POD_IMPLEMENT_CLASS(ScenSupplyEntryPoint, CPodPersistent)

ScenSupplyEntryPoint::ScenSupplyEntryPoint() : m_dump(std::make_unique<ScenDump>()) {}

ScenSupplyEntryPoint::~ScenSupplyEntryPoint() = default;

// The order of transfers is the stored format, and loading and saving share it. A field that an
// older version lacks is not touched, so a newly constructed object keeps its default, such as the
// name SEP before version 87 or wheeled movement before 90.
void ScenSupplyEntryPoint::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();
    if (version >= 87)
        archive.Transfer(m_name);
    archive.TransferObject(m_side);
    archive.TransferObject(m_location);
    // Version 83 alone stored these extra values; they are read and dropped so that the fields
    // after them line up.
    if (version == 83 && loading) {
        ZRPoint<int32_t> retired;
        archive.TransferObject(retired);
    }
    archive.TransferAsByte(m_arrivalType);
    archive.TransferAsByte(m_roadType);
    if (version >= 90)
        archive.TransferAsByte(m_moveType);
    if (version == 83 && loading) {
        ZRDateTime first;
        ZRDateTime second;
        int32_t retired = 0;
        archive.TransferObject(first);
        archive.TransferObject(second);
        archive.Transfer(retired);
    }
    if (version >= 86) {
        archive.TransferObject(m_dailyPriorities);
        archive.Transfer(m_supplyShare);
        archive.TransferObject(*m_dump);
        archive.TransferObject(m_forces);
    }
    // The daily records are brought in step with the scenario after the load
    // (RepairDailyPriorities): a record made here would join a database still
    // being read, counted with whatever scenario happens to be current.
}

void ScenSupplyEntryPoint::Delete()
{
    // Holds a reference until the function returns, since leaving the database may release the
    // last other one.
    CPtr<ScenSupplyEntryPoint> keep(this);
    while (!m_dailyPriorities.empty()) {
        CPodIDPtr<ScenDailySEPPriority> last = m_dailyPriorities.back();
        // Taken off the list before it is deleted, so the list never holds a deleted record and
        // the loop ends even when an ID no longer resolves.
        m_dailyPriorities.pop_back();
        if (ScenDailySEPPriority* record = last.Get())
            record->Delete();
    }
    // Sent while the object is still in its database, so observers are told before it leaves.
    Notify(kDeleted, nullptr);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenSide* ScenSupplyEntryPoint::GetSide() const
{
    return m_side.Get();
}

void ScenSupplyEntryPoint::SetName(const std::string& name)
{
    m_name = name;
    SetChanged();
}

void ScenSupplyEntryPoint::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

void ScenSupplyEntryPoint::SetLocation(const ZRPoint<int32_t>& location)
{
    m_location = location;
    SetChanged();
}

void ScenSupplyEntryPoint::SetArrivalType(int32_t type)
{
    m_arrivalType = type;
    SetChanged();
}

void ScenSupplyEntryPoint::SetRoadType(int32_t type)
{
    m_roadType = type;
    SetChanged();
}

void ScenSupplyEntryPoint::SetMoveType(int32_t type)
{
    m_moveType = type;
    SetChanged();
}

void ScenSupplyEntryPoint::SetSupplyShare(CPodFloat share)
{
    m_supplyShare = share;
    SetChanged();
}

void ScenSupplyEntryPoint::ClearBases()
{
    m_forces.clear();
    SetChanged();
}

void ScenSupplyEntryPoint::AddForce(ScenRealForce* force)
{
    CPodIDPtr<ScenRealForce> entry;
    entry.Set(force);
    m_forces.push_back(entry);
    SetChanged();
}

void ScenSupplyEntryPoint::RemoveForce(ScenRealForce* force)
{
    for (auto it = m_forces.begin(); it != m_forces.end(); ++it) {
        if (*it == force) {
            // Erasing invalidates the iterator, so the loop has to stop here; a second entry for
            // the same force stays listed.
            m_forces.erase(it);
            break;
        }
    }
    SetChanged();
}

bool ScenSupplyEntryPoint::HasForce(const ScenRealForce* force) const
{
    for (const CPodIDPtr<ScenRealForce>& entry : m_forces)
        if (entry == const_cast<ScenRealForce*>(force))
            return true;
    return false;
}

// Only appends: the record's day and entry point stay as the caller set them, and a second record
// for a day would be hidden behind the first.
void ScenSupplyEntryPoint::AddDailyPriority(ScenDailySEPPriority* record)
{
    CPodIDPtr<ScenDailySEPPriority> entry;
    entry.Set(record);
    m_dailyPriorities.push_back(entry);
    SetChanged();
}

// Unlinks the record without deleting it; that is left to the caller.
void ScenSupplyEntryPoint::RemoveDailyPriority(ScenDailySEPPriority* record)
{
    for (auto it = m_dailyPriorities.begin(); it != m_dailyPriorities.end(); ++it) {
        if (*it == record) {
            m_dailyPriorities.erase(it);
            break;
        }
    }
    SetChanged();
}

void ScenSupplyEntryPoint::SyncDailyPriorities()
{
    ScenScenario* scenario = ScenScenario::Get();
    // Without a current scenario the day count is 0, which deletes every record.
    SyncDailyPriorities(scenario ? scenario->GetDayCount() : 0);
}

void ScenSupplyEntryPoint::SyncDailyPriorities(int days)
{
    CPodDatabase* database = GetDatabase();
    // Without a database nothing can be added, though the trimming below still works.
    while (database && int(m_dailyPriorities.size()) < days) {
        CPtr<ScenDailySEPPriority> record(new ScenDailySEPPriority());
        database->Add(record.Get());
        record->SetEntryPoint(this);
        // The new day follows from the list length, which relies on the list holding days 1 to n
        // in order. Growing from 3 records to 5 adds days 4 and 5, both open.
        record->SetDay(int32_t(m_dailyPriorities.size()) + 1);
        record->SetOpen(1);
        CPodIDPtr<ScenDailySEPPriority> entry;
        entry.Set(record.Get());
        m_dailyPriorities.push_back(entry);
    }
    // Trims from the end, so the last days go first. The test for an empty list matters for a
    // negative day count, which a size of 0 would still exceed.
    while (int(m_dailyPriorities.size()) > days && !m_dailyPriorities.empty()) {
        CPodIDPtr<ScenDailySEPPriority> last = m_dailyPriorities.back();
        m_dailyPriorities.pop_back();
        if (ScenDailySEPPriority* record = last.Get())
            record->Delete();
    }
    SetChanged();
}

void ScenSupplyEntryPoint::SetDailyPriority(int day, int32_t value)
{
    for (const CPodIDPtr<ScenDailySEPPriority>& entry : m_dailyPriorities) {
        ScenDailySEPPriority* record = entry.Get();
        if (record && record->GetDay() == day) {
            // Only the record is altered; the entry point itself is not marked as changed here.
            record->SetOpen(value);
            return;
        }
    }
}

int32_t ScenSupplyEntryPoint::GetDailyPriority(int day) const
{
    for (const CPodIDPtr<ScenDailySEPPriority>& entry : m_dailyPriorities) {
        ScenDailySEPPriority* record = entry.Get();
        if (record && record->GetDay() == day)
            return record->GetOpen();
    }
    return 0;
}

bool ScenSupplyEntryPoint::IsActiveOn(const ZRDateTime& date) const
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
    // A date whose day has no record yields 0 and so counts as closed.
    return GetDailyPriority(scenario->GetDayNumber(date)) != 0;
}

ZRDuration ScenSupplyEntryPoint::GetTransitDelay() const
{
    const ZRDuration delay(120);
    // Arrivals by air take the base delay whatever the road and movement types are.
    if (m_arrivalType != kGround)
        return delay;
    CPodFloat factor(1.0);
    // Only vehicles depend on the road: wheels on a minor road give 120 * 1.25 = 150, while a
    // highway or no road leaves 120. Foot, horse and bicycle give 180, and any other type, air
    // included, gives 60.
    switch (m_moveType) {
    case kWheeled:
    case kTracked:
    case kHalfTracked:
        switch (m_roadType) {
        case kTrack: factor = CPodFloat(1.4); break;
        case kMinorRoad: factor = CPodFloat(1.25); break;
        case kRoad: factor = CPodFloat(1.1); break;
        default: break;
        }
        break;
    case kFoot:
    case kHorse:
    case kBicycle: factor = CPodFloat(1.5); break;
    default: factor = CPodFloat(0.5); break;
    }
    return delay * factor;
}

void ScenSupplyEntryPoint::CopyFrom(const ScenSupplyEntryPoint& other)
{
    // Copying onto itself would delete the very records that are to be read below.
    if (&other == this)
        return;
    m_name = other.m_name;
    m_side = other.m_side;
    m_location = other.m_location;
    m_arrivalType = other.m_arrivalType;
    m_roadType = other.m_roadType;
    m_moveType = other.m_moveType;
    // Each entry point owns its records: sharing them would leave the other's
    // list dangling once either is deleted.
    while (!m_dailyPriorities.empty()) {
        CPodIDPtr<ScenDailySEPPriority> last = m_dailyPriorities.back();
        m_dailyPriorities.pop_back();
        if (ScenDailySEPPriority* record = last.Get())
            record->Delete();
    }
    // The copies go into this object's own database, or into the other's while this one has none.
    // With neither, the list stays empty.
    CPodDatabase* database = GetDatabase() ? GetDatabase() : other.GetDatabase();
    for (const CPodIDPtr<ScenDailySEPPriority>& entry : other.m_dailyPriorities) {
        ScenDailySEPPriority* source = entry.Get();
        if (!source || !database)
            continue;
        CPtr<ScenDailySEPPriority> record(new ScenDailySEPPriority());
        database->Add(record.Get());
        record->CopyFrom(*source);
        // Set after the copy, so the record points here whatever CopyFrom carried over.
        record->SetEntryPoint(this);
        CPodIDPtr<ScenDailySEPPriority> copy;
        copy.Set(record.Get());
        m_dailyPriorities.push_back(copy);
    }
    m_supplyShare = other.m_supplyShare;
    other.m_dump->CopyStocksTo(*m_dump, true);
    // Both entry points now list the same forces; only the references are copied.
    m_forces = other.m_forces;
    SetChanged();
}

void ScenSupplyEntryPoint::RepairDailyPriorities(CPodDatabase& database, ScenScenario& scenario, int32_t)
{
    const int days = scenario.GetDayCount();
    // Collected first because syncing adds and deletes database objects, which could upset an
    // iterator still walking the database.
    std::vector<CPtr<ScenSupplyEntryPoint>> entryPoints;
    for (CPodClassIterator<ScenSupplyEntryPoint> it(database); !it.AtEnd(); it.Next())
        if (ScenSupplyEntryPoint* entryPoint = it.Current())
            entryPoints.emplace_back(entryPoint);
    // Entry points that already match are passed over, since syncing marks an object as changed
    // even when it alters nothing.
    for (const CPtr<ScenSupplyEntryPoint>& entryPoint : entryPoints)
        if (int(entryPoint->m_dailyPriorities.size()) != days)
            entryPoint->SyncDailyPriorities(days);
}
