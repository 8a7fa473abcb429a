/*
 * Holds the stored record of one side of the battle and the basic operations on it. Serialise
 * passes the members through the archive in one fixed order for both loading and storing, with
 * version tests for what older files lack, and a load ends with a check of the control grid. The
 * setters here store a value and mark the side changed. Changes to the lists of units and contacts
 * also raise a revision number, by which caches notice that they are stale. The side's name comes
 * from its establishment side, found through the open document, and selects the default
 * debriefing.
 */
#include "scenario/model/ScenSide.h"

#include <cstring>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/scheduling/ScenContactIndex.h"
#include "ai/intel/ScenSideIntel.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenUnitGrid.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"

POD_IMPLEMENT_CLASS(ScenSide, CPodPersistent)

namespace {

// The debriefing a new side starts with, one set for the side named "Axis" and
// one for every other side.
struct DefaultDebriefing {
    // The two tables below fill these members by position. All are plain strings, so a changed
    // order would compile and quietly put texts in the wrong place.
    const char* commanderName;
    const char* commanderTitle;
    const char* signatureImagePath;
    const char* decisiveVictory;
    const char* marginalVictory;
    const char* decisiveDefeat;
    const char* marginalDefeat;
    const char* stalemate;
};

constexpr DefaultDebriefing kAlliedDebriefing = {
    "J. R. Hartley",
    "Commanding General",
    "Graphics\\Scenario\\Default\\AlliedSignature.bmp",
    "Your command has won a decisive victory. The enemy has been broken and the ground is ours. "
    "Every man under you has earned the thanks of the whole army.",
    "Your command has won the day, though at a price. The enemy has given ground, but he is not "
    "beaten yet and will be back.",
    "Your command has suffered a decisive defeat. The position is lost and the survivors are falling "
    "back. You will report to headquarters at once.",
    "Your command has been pushed back. The enemy holds the advantage, and we must regroup before "
    "we can try again.",
    "Neither side has gained the upper hand. Both lines stand where they stood, and the fighting "
    "will go on.",
};

constexpr DefaultDebriefing kAxisDebriefing = {
    "K. Adler",
    "Commander in Chief",
    "Graphics\\Scenario\\Default\\AxisSignature.bmp",
    "Your forces have won a decisive victory. The enemy is in full retreat and his losses are "
    "heavy. The high command sends its congratulations.",
    "Your forces have carried the day, but the enemy remains in the field. Consolidate and prepare "
    "for his next move.",
    "Your forces have been decisively defeated. The front has collapsed and the remnants are "
    "withdrawing. An explanation is expected.",
    "Your forces have been driven back. The enemy has the better of the fighting; hold where you "
    "can and await reinforcement.",
    "The battle has ended in a stalemate. Neither side could break the other, and the lines are "
    "unchanged.",
};

// Handed over by address, so the document is looked up at the time of each call and not fixed when
// a side is made. Gives null while no document is open.
CPodDatabase* DocumentEstabDatabase()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetEstabDatabase() : nullptr;
}

// The comparison is exact and case-sensitive, so "axis" does not match. The name must not be null.
bool IsAxisName(const char* name)
{
    return std::strcmp(name, "Axis") == 0;
}

// The result refers to a constant table that lives as long as the program, so callers may keep the
// reference. An empty name gets the Allied set.
const DefaultDebriefing& DebriefingFor(const char* sideName)
{
    return IsAxisName(sideName) ? kAxisDebriefing : kAlliedDebriefing;
}

} // namespace

// The two pictures and two dumps are made here and not on demand, because Serialise and the dump
// getters dereference them without a null test.
ScenSide::ScenSide()
    : m_currentIntel(std::make_unique<ScenSideIntel>(this)),
      m_pendingIntel(std::make_unique<ScenSideIntel>(this)),
      m_dailySupplyDump(std::make_unique<ScenDump>()),
      m_supplyRunDump(std::make_unique<ScenDump>())
{
    // Establishment references resolve in the open document's establishment database.
    m_estabSide.SetFunction(&DocumentEstabDatabase);
    for (EstabForceList& list : m_estabPickLists)
        list.SetFunction(&DocumentEstabDatabase);
}

// Defined here because the header only forward-declares types held by unique_ptr, such as
// ScenSideIntel and ScenDump, and deleting them needs their full definitions.
ScenSide::~ScenSide() = default;

ScenContactIndex& ScenSide::GetContactIndex()
{
    if (!m_contactIndex)
        m_contactIndex = std::make_unique<ScenContactIndex>(this);
    return *m_contactIndex;
}


// The sequence of transfers is the file format. Moving, adding or dropping one without a version
// test shifts every later read, so a new field needs a new version and a test for it.
void ScenSide::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();

    // From 122 the file holds both factor and period, from 65 to 121 a single on/off byte, and at
    // 64 only a period. Earlier files hold neither.
    if (version >= 122) {
        archive.Transfer(m_initialOrdersDelayFactor);
        archive.TransferObject(m_initialOrdersDelayPeriod);
    } else if (version >= 65) {
        // When storing in this form, any factor other than the default CPodFloat() becomes 1, so
        // its exact size is not kept.
        uint8_t delayOn = m_initialOrdersDelayFactor != CPodFloat() ? 1 : 0;
        archive.Transfer(delayOn);
        // Only a load may rebuild the members from the byte; a store must leave the side as it
        // was. A byte of 1 in a version 100 file gives factor 1.0 and period 60, a byte of 0 the
        // default factor and the same period.
        if (loading) {
            m_initialOrdersDelayPeriod = ZRDuration(60);
            m_initialOrdersDelayFactor = delayOn != 0 ? CPodFloat(1.0) : CPodFloat();
        }
    } else if (version == 64) {
        // Goes through a local so that the bytes are consumed while the member keeps its value.
        ZRDuration oldPeriod = m_initialOrdersDelayPeriod;
        archive.TransferObject(oldPeriod);
    }
    archive.Transfer(m_briefing);
    archive.TransferObject(m_estabSide);
    archive.TransferObject(m_topForce);
    archive.TransferObject(m_forces);
    if (!archive.IsStoring()) {
        // The list may have been replaced by one of the same length, which the size half of
        // GetForcesKey cannot show. The raised revision makes the key differ.
        ++m_forcesRevision;
        ScenBaseForce::NoteBreakingChange();
    }
    // Older files have no force groups: the post-load step makes them.
    if (version >= 123)
        archive.TransferObject(m_wholeSideForceGroup);
    // Files of version 123 or 124 hold the whole-side group but not this one, so the two need
    // separate tests.
    if (version >= 125) {
        archive.TransferObject(m_onMapForceGroup);
        archive.Transfer(m_onMapGroupChanged);
    }
    if (version >= 159)
        archive.Transfer(m_slippageReported);
    archive.TransferObject(m_tasks);
    archive.TransferObject(m_offensiveTasks);
    archive.TransferObject(m_fupReorgTasks);
    archive.TransferObject(m_delayTasks);
    // The file has no count of lists, so kPickLists and the order of the list numbers are part of
    // the format.
    for (EstabForceList& list : m_estabPickLists)
        archive.TransferObject(list);
    archive.TransferObject(m_opposingSide);
    archive.TransferObject(m_intelForces);
    // Raised when storing too, which costs caches at most a needless rebuild.
    ++m_intelForcesRevision;
    archive.TransferObject(m_controlGrid);
    // Files before 66 have one more byte here. It is read and dropped so that the dimensions after
    // it line up.
    if (version < 66) {
        uint8_t oldFlag = 0;
        archive.Transfer(oldFlag);
    }
    // The dimensions follow the cells in the file, so the two can be compared only once both have
    // been read.
    archive.Transfer(m_controlGridColumns);
    archive.Transfer(m_controlGridRows);
    archive.Transfer(m_intelGridColumns);
    archive.Transfer(m_intelGridRows);
    archive.Transfer(m_sideFactorA);
    archive.Transfer(m_sideFactorB);
    archive.TransferObject(m_airAvailability);
    archive.TransferObject(m_playerAirStrikes);
    archive.TransferObject(m_staffAirStrikes);
    archive.TransferObject(m_airStrikeDelay);
    archive.TransferObject(m_victoryConditions);
    archive.Transfer(m_killTargetFraction);
    archive.Transfer(m_killPoints);
    archive.Transfer(m_legacyPointsPerKill);
    archive.Transfer(m_enemyMenKilled);
    archive.Transfer(m_enemyAFVsDestroyed);
    archive.Transfer(m_enemyGunsDestroyed);
    archive.Transfer(m_enemyMenTotal);
    archive.Transfer(m_objectivePointsAchieved);
    archive.Transfer(m_objectivePointsCurrent);
    archive.Transfer(m_objectivePointsMaximum);
    archive.Transfer(m_fullVictoryPoints);
    archive.Transfer(m_victoryStatus);
    archive.Transfer(m_currentVictoryStatus);
    // The member is an int32_t but the file keeps one byte, so its values must fit in one. The
    // same holds for m_sideOption and m_supplyLevel below.
    archive.TransferAsByte(m_surrenderState);
    archive.TransferObject(m_surrenderCountdown);
    archive.TransferAsByte(m_sideOption);
    archive.TransferObject(m_reinforcementSchedule);
    archive.TransferObject(m_reinforcementSchedules);
    archive.TransferObject(m_withdrawalSchedule);
    archive.TransferObject(m_withdrawalSchedules);
    archive.TransferAsByte(m_supplyLevel);
    if (version >= 83)
        archive.TransferObject(m_entryPoints);
    // Only version 83 has this list. It must still be read, or the supply and image records after
    // it would be misplaced.
    if (version == 83) {
        // The retired supply schedules.
        CPodVector<CPodIDPtr<CPodPersistent>> oldSchedules;
        archive.TransferObject(oldSchedules);
    }
    if (version >= 84) {
        archive.TransferObject(m_dailySupplyPriorities);
        archive.TransferObject(m_supplyEntryPoints);
    }
    if (version >= 85) {
        // Transfers into the existing dump object, so the pointer must already be set; the
        // constructor sees to that.
        archive.TransferObject(*m_dailySupplyDump);
        archive.TransferObject(*m_supplyRunDump);
    }
    archive.TransferObject(m_images);
    // Loading an older file leaves these texts as they were, which for a new side means empty.
    if (version >= 97) {
        archive.Transfer(m_commanderName);
        archive.Transfer(m_commanderTitle);
        archive.Transfer(m_signatureImagePath);
        archive.Transfer(m_decisiveVictoryText);
        archive.Transfer(m_marginalVictoryText);
        archive.Transfer(m_decisiveDefeatText);
        archive.Transfer(m_marginalDefeatText);
        archive.Transfer(m_stalemateText);
    }
    if (version >= 101)
        archive.Transfer(m_gameEndForced);
    if (loading)
        CheckControlGridSize();
}

void ScenSide::CheckControlGridSize()
{
    // Dimensions no map can have are damaged data, not a grid to allocate.
    const int64_t cells = int64_t(m_controlGridColumns) * int64_t(m_controlGridRows);
    // A grid of 0 by 0 is accepted as empty. One zero beside a non-zero dimension is refused,
    // since 0 by 50 also gives 0 cells and would pass the size comparison below.
    if (m_controlGridColumns < 0 || m_controlGridRows < 0 || m_controlGridColumns > kMaxControlGridSpan ||
        m_controlGridRows > kMaxControlGridSpan || cells > kMaxControlCells ||
        (m_controlGridColumns == 0) != (m_controlGridRows == 0))
        throw CPodBadDataException();
    // On a mismatch the whole grid is reset, because values stored for other dimensions cannot be
    // matched to cells. Dimensions of 40 by 30 with 1000 stored values give 1200 friendly cells.
    if (int64_t(m_controlGrid.size()) != cells)
        m_controlGrid.assign(size_t(cells), uint8_t(kFriendlyTerritory));
}

// ---------------------------------------------------------------- data model

EstabSide* ScenSide::GetEstabSide() const
{
    return m_estabSide.Get();
}

void ScenSide::SetEstabSide(EstabSide* estabSide)
{
    m_estabSide.Set(estabSide);
    // Installs the same lookup as the constructor, so that the cleared reference can still resolve
    // through the open document when it is next filled.
    if (!estabSide)
        m_estabSide.SetFunction(&DocumentEstabDatabase);
    SetChanged();
}

// Without an establishment side this gives an empty string and not null, so the result can go
// straight into the name comparison.
const char* ScenSide::GetName() const
{
    EstabSide* estabSide = GetEstabSide();
    return estabSide ? estabSide->GetName() : "";
}

ZRImage* ScenSide::GetEstabSideImage2() const
{
    EstabSide* estabSide = GetEstabSide();
    return estabSide ? estabSide->GetSmallInsignia() : nullptr;
}

// A side without an establishment side has an empty name and therefore counts as Allied.
bool ScenSide::IsAllied() const
{
    return !IsAxisName(GetName());
}

ScenRealForce* ScenSide::GetTopForce() const
{
    return m_topForce.Get();
}

ScenForceGroup* ScenSide::GetWholeSideForceGroup() const
{
    return m_wholeSideForceGroup.Get();
}

void ScenSide::SetWholeSideForceGroup(ScenForceGroup* group)
{
    m_wholeSideForceGroup.Set(group);
    SetChanged();
}

ScenForceGroup* ScenSide::GetOnMapForceGroup() const
{
    return m_onMapForceGroup.Get();
}

void ScenSide::SetOnMapForceGroup(ScenForceGroup* group)
{
    m_onMapForceGroup.Set(group);
    SetChanged();
}

void ScenSide::SetOnMapGroupChanged(bool changed)
{
    m_onMapGroupChanged = changed;
    SetChanged();
}

void ScenSide::SetSlippageReported(bool reported)
{
    m_slippageReported = reported;
    SetChanged();
}

ScenSide* ScenSide::GetOpposingSide() const
{
    return m_opposingSide.Get();
}

void ScenSide::SetOpposingSide(ScenSide* side)
{
    m_opposingSide.Set(side);
    SetChanged();
}

void ScenSide::SetBriefing(const std::string& briefing)
{
    m_briefing = briefing;
    SetChanged();
}

void ScenSide::SetCommanderName(const std::string& name)
{
    m_commanderName = name;
    SetChanged();
}

void ScenSide::SetCommanderTitle(const std::string& title)
{
    m_commanderTitle = title;
    SetChanged();
}

void ScenSide::SetSignatureImagePath(const std::string& path)
{
    m_signatureImagePath = path;
    SetChanged();
}

void ScenSide::SetDecisiveVictoryText(const std::string& text)
{
    m_decisiveVictoryText = text;
    SetChanged();
}

void ScenSide::SetMarginalVictoryText(const std::string& text)
{
    m_marginalVictoryText = text;
    SetChanged();
}

void ScenSide::SetDecisiveDefeatText(const std::string& text)
{
    m_decisiveDefeatText = text;
    SetChanged();
}

void ScenSide::SetMarginalDefeatText(const std::string& text)
{
    m_marginalDefeatText = text;
    SetChanged();
}

void ScenSide::SetStalemateText(const std::string& text)
{
    m_stalemateText = text;
    SetChanged();
}

std::string ScenSide::GetDefaultSignatureImagePath() const
{
    return DebriefingFor(GetName()).signatureImagePath;
}

void ScenSide::SetGameEndForced(bool forced)
{
    m_gameEndForced = forced;
    SetChanged();
}

void ScenSide::SetSupplyLevel(int32_t level)
{
    m_supplyLevel = level;
    SetChanged();
}

void ScenSide::SetAirStrikeDelay(const ZRDuration& delay)
{
    m_airStrikeDelay = delay;
    SetChanged();
}

int ScenSide::CountExitedUnits() const
{
    int count = 0;
    for (const CPodIDPtr<ScenVictoryCondition>& reference : m_victoryConditions) {
        // References that no longer resolve are skipped and add nothing to the sum.
        if (ScenVictoryCondition* condition = reference.Get())
            count += condition->GetExitedCount();
    }
    return count;
}

void ScenSide::AddVictoryCondition(ScenVictoryCondition* condition)
{
    // The condition is used without a null test, so callers must pass a real one.
    condition->SetSide(this);
    m_victoryConditions.PushBack(CPodIDPtr<ScenVictoryCondition>(condition));
    SetChanged();
}

// ------------------------------------------------- forces list and set-up defaults

void ScenSide::SetTopForce(ScenRealForce* force)
{
    // Only the reference changes. The force does not join m_forces through this call; AddForce
    // does that.
    m_topForce.Set(force);
    SetChanged();
}

void ScenSide::AddForce(ScenRealForce* force)
{
    // There is no test for duplicates, so adding a force twice lists it twice and RemoveForce then
    // takes out one entry per call.
    m_forces.PushBack(CPodIDPtr<ScenRealForce>(force));
    // Removing one force and adding another leaves the size at, say, 5, but the revision has moved
    // by two, so GetForcesKey still differs.
    ++m_forcesRevision;
    ScenBaseForce::NoteBreakingChange();
    SetChanged();
}

void ScenSide::RemoveForce(ScenRealForce* force)
{
    for (auto it = m_forces.begin(); it != m_forces.end(); ++it) {
        // The null test keeps a null argument from matching an empty entry.
        if (force && *it == force) {
            m_forces.erase(it);
            ++m_forcesRevision;
            // Erasing moves later entries up by one, so cached list positions such as
            // m_breakingForces would point at the wrong units unless they are rebuilt.
            ScenBaseForce::NoteBreakingChange();
            SetChanged();
            // Leaves at once, because the erase has invalidated the iterator.
            return;
        }
    }
}

// The unit makes its own copy for this side, and the side only lists it. A null force or a failed
// copy returns null and leaves the list, its revision and the changed mark alone.
ScenIntelEnemyForce* ScenSide::AddIntelForceFor(ScenRealForce* force)
{
    ScenIntelEnemyForce* copy = force ? force->CreateIntelCopy(this) : nullptr;
    if (copy) {
        m_intelForces.PushBack(CPodIDPtr<ScenIntelEnemyForce>(copy));
        ++m_intelForcesRevision;
        SetChanged();
    }
    return copy;
}

void ScenSide::RemoveIntelForceFor(ScenRealForce* force)
{
    // The entry is found through the unit's link to its copy, so call this while that link still
    // stands. The copy is only taken off the list here, not deleted.
    ScenIntelEnemyForce* copy = force ? force->GetIntelForce() : nullptr;
    if (copy) {
        for (auto it = m_intelForces.begin(); it != m_intelForces.end(); ++it) {
            if (*it == copy) {
                m_intelForces.erase(it);
                // Raised only when an entry really goes, so caches are not rebuilt for nothing.
                // The side is marked changed below in either case.
                ++m_intelForcesRevision;
                break;
            }
        }
    }
    SetChanged();
}

// Overwrites all eight debriefing members, including texts already edited. Set the establishment
// side first, because the name picks the table and a side without one gets the Allied texts.
void ScenSide::SetDefaultDebriefing()
{
    const DefaultDebriefing& texts = DebriefingFor(GetName());
    m_commanderName = texts.commanderName;
    m_commanderTitle = texts.commanderTitle;
    m_signatureImagePath = texts.signatureImagePath;
    m_decisiveVictoryText = texts.decisiveVictory;
    m_marginalVictoryText = texts.marginalVictory;
    m_decisiveDefeatText = texts.decisiveDefeat;
    m_marginalDefeatText = texts.marginalDefeat;
    m_stalemateText = texts.stalemate;
    SetChanged();
}

void ScenSide::SetInitialOrdersDelayFactor(CPodFloat factor)
{
    // Taken as given, with no range check, so the caller is responsible for a sensible value.
    m_initialOrdersDelayFactor = factor;
    SetChanged();
}

void ScenSide::SetInitialOrdersDelayPeriod(const ZRDuration& period)
{
    m_initialOrdersDelayPeriod = period;
    SetChanged();
}
