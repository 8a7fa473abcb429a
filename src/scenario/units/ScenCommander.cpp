/*
 * Stores a commander's personal data and finds the names of his rank. The rank is kept only as an
 * index; the two rank name methods share RankService, which goes from the commander to his unit
 * and on to the unit's service, so the same index can read differently under another service. The
 * setters mark the object as changed after storing, and the text setters turn null into an empty
 * string. Serialise uses one field order for loading and saving alike.
 */
#include "scenario/units/ScenCommander.h"

#include "estab/EstabService.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenCommander, CPodPersistent)

ScenCommander::ScenCommander() = default;

ScenCommander::~ScenCommander() = default;

void ScenCommander::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(m_name);
    // The index passes through the archive as an unsigned value; the cast back restores the sign,
    // so -1 travels as 4294967295 and returns as -1.
    uint32_t rank = static_cast<uint32_t>(m_rankIndex);
    archive.Transfer(rank);
    m_rankIndex = static_cast<int32_t>(rank);
    archive.Transfer(m_title);
    archive.Transfer(m_biography);
    archive.TransferObject(m_unit);
    archive.Transfer(m_leadership);
    archive.Transfer(m_aggression);
    archive.Transfer(m_determination);
    archive.Transfer(m_efficiency);
    archive.Transfer(m_judgement);
    archive.TransferObject(m_portrait);
    // Runs only on loading, after the text has been read: a one-character biography or the stock
    // sentence becomes empty, so GetBiography shows no text for either.
    if (archive.IsLoading() && (m_biography.size() == 1 || m_biography == "No Commander Bio available."))
        m_biography.clear();
}

void ScenCommander::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenCommander::SetName(const char* name)
{
    m_name = name ? name : "";
    SetChanged();
}

void ScenCommander::SetRankIndex(int32_t index)
{
    m_rankIndex = index;
    SetChanged();
}

namespace {

// The service's rank at the index, the last one beyond the list; null when there is
// no unit, no service or no rank.
const EstabService* RankService(const ScenCommander& commander, unsigned& index)
{
    ScenRealForce* unit = commander.GetUnit();
    const EstabService* service = unit ? unit->GetService() : nullptr;
    if (!service || service->GetRankCount() == 0)
        return nullptr;
    const int32_t rank = commander.GetRankIndex();
    // Clamps a copy of the index and leaves the stored one alone: with five ranks, -2 gives 0 and
    // 7 gives 4. The test for an empty list above keeps the count minus one from wrapping round.
    index = rank < 0 ? 0u : static_cast<unsigned>(rank);
    if (index >= service->GetRankCount())
        index = service->GetRankCount() - 1;
    return service;
}

} // namespace

const char* ScenCommander::GetRankFullName() const
{
    unsigned index = 0;
    const EstabService* service = RankService(*this, index);
    return service ? service->GetRankFullName(index) : "";
}

const char* ScenCommander::GetRankShortName() const
{
    unsigned index = 0;
    const EstabService* service = RankService(*this, index);
    return service ? service->GetRankShortName(index) : "";
}

void ScenCommander::SetTitle(const char* title)
{
    m_title = title ? title : "";
    SetChanged();
}

void ScenCommander::SetBiography(const char* biography)
{
    m_biography = biography ? biography : "";
    SetChanged();
}

ScenRealForce* ScenCommander::GetUnit() const
{
    return m_unit.Get();
}

void ScenCommander::SetUnit(ScenRealForce* unit)
{
    m_unit.Set(unit);
    SetChanged();
}

// Gives the rating setters one shared body, so a change here reaches each of them.
#define COMMANDER_SETTER(Name, member)                                                             \
    void ScenCommander::Set##Name(CPodFloat value)                                                 \
    {                                                                                              \
        member = value;                                                                            \
        SetChanged();                                                                              \
    }
COMMANDER_SETTER(Leadership, m_leadership)
COMMANDER_SETTER(Aggression, m_aggression)
COMMANDER_SETTER(Determination, m_determination)
COMMANDER_SETTER(Efficiency, m_efficiency)
COMMANDER_SETTER(Judgement, m_judgement)
#undef COMMANDER_SETTER

ZRImage* ScenCommander::GetPortrait() const
{
    return m_portrait.Get();
}

void ScenCommander::SetPortrait(ZRImage* portrait)
{
    m_portrait.Set(portrait);
    SetChanged();
}

void ScenCommander::CopyFrom(const ScenCommander& other)
{
    // The unit reference stays, so the copied index is read against the service of this
    // commander's own unit.
    m_rankIndex = other.m_rankIndex;
    m_title = other.m_title;
    m_leadership = other.m_leadership;
    m_aggression = other.m_aggression;
    m_determination = other.m_determination;
    m_efficiency = other.m_efficiency;
    m_judgement = other.m_judgement;
    SetChanged();
}
