/*
 * Stores two kinds of per-day record, one for a side and one for a supply entry point. The setters
 * write a field and then call SetChanged, so that the persistence layer learns of the edit.
 * Serialise runs the base class first and then the fields in a fixed order, and Delete takes the
 * record out of its database. Nothing here checks that a day has only one record; that is left to
 * the code that creates them.
 */
#include "simulation/ScenDailySupplyPriority.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"

POD_IMPLEMENT_CLASS(ScenDailySupplyPriority, CPodPersistent)
POD_IMPLEMENT_CLASS(ScenDailySEPPriority, CPodPersistent)

ScenDailySupplyPriority::ScenDailySupplyPriority() = default;

ScenDailySupplyPriority::~ScenDailySupplyPriority() = default;

void ScenDailySupplyPriority::Serialise(CPodArchive& archive)
{
    // The same calls load and save, with no version test, so a change in the order or type of
    // these fields changes the stored form.
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_side);
    archive.Transfer(m_day);
    archive.Transfer(m_restricted);
    archive.Transfer(m_priority);
}

void ScenDailySupplyPriority::Delete()
{
    // A record that is in no database is left as it is.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenSide* ScenDailySupplyPriority::GetSide() const
{
    return m_side.Get();
}

void ScenDailySupplyPriority::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

void ScenDailySupplyPriority::SetDay(int32_t day)
{
    m_day = day;
    SetChanged();
}

void ScenDailySupplyPriority::SetRestricted(bool restricted)
{
    m_restricted = restricted;
    SetChanged();
}

void ScenDailySupplyPriority::SetPriority(CPodFloat priority)
{
    m_priority = priority;
    SetChanged();
}

// The side and the day are copied too, so a copy meant for another day needs SetDay afterwards.
void ScenDailySupplyPriority::CopyFrom(const ScenDailySupplyPriority& other)
{
    m_side = other.m_side;
    m_day = other.m_day;
    m_restricted = other.m_restricted;
    m_priority = other.m_priority;
    SetChanged();
}

ScenDailySEPPriority::ScenDailySEPPriority() = default;

ScenDailySEPPriority::~ScenDailySEPPriority() = default;

void ScenDailySEPPriority::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_entryPoint);
    archive.Transfer(m_day);
    archive.Transfer(m_open);
}

void ScenDailySEPPriority::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenSupplyEntryPoint* ScenDailySEPPriority::GetEntryPoint() const
{
    return m_entryPoint.Get();
}

void ScenDailySEPPriority::SetEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    m_entryPoint.Set(entryPoint);
    SetChanged();
}

void ScenDailySEPPriority::SetDay(int32_t day)
{
    m_day = day;
    SetChanged();
}

void ScenDailySEPPriority::SetOpen(int32_t open)
{
    m_open = open;
    SetChanged();
}

void ScenDailySEPPriority::CopyFrom(const ScenDailySEPPriority& other)
{
    // As with the side's record, the copy takes over the owner and the day, not just the setting.
    m_entryPoint = other.m_entryPoint;
    m_day = other.m_day;
    m_open = other.m_open;
}
