/*
 * Keeps one side's picture of an enemy unit and answers questions about it, letting through only
 * as much of the real unit as the side has earned. Identity questions pass to the real unit once
 * the contact is identified, and others once confidence reaches a threshold. Otherwise they fall
 * back on the contact's own establishment or on an empty answer. Setters mark the object changed,
 * and those touching the real unit, confidence or known location also report a placement change.
 * The ageing functions compare the last sighting with scenario time.
 */
#include "ai/intel/ScenIntelEnemyForce.h"

#include <cstring>

#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenIntelEnemyForce, ScenBaseForce)

ScenIntelEnemyForce::ScenIntelEnemyForce() = default;

ScenIntelEnemyForce::~ScenIntelEnemyForce() = default;

void ScenIntelEnemyForce::Serialise(CPodArchive& archive)
{
    // A load writes the confidence and known location directly here, bypassing the setters and
    // their placement notes. The order of the transfers is the order of the data, so it must stay
    // in step with what was stored.
    ScenBaseForce::Serialise(archive);
    archive.TransferObject(m_realForce);
    archive.TransferObject(m_side);
    archive.Transfer(m_identified);
    // Only a byte is transferred, so the task type must fit in one.
    archive.TransferAsByte(m_apparentTaskType);
    archive.Transfer(m_confidence);
    archive.Transfer(m_estimationError);
    archive.TransferObject(m_lastSeen);
    archive.TransferObject(m_holdTime);
    archive.TransferObject(m_knownLocation);
}

void ScenIntelEnemyForce::Delete()
{
    // Holds a reference across the removal below, since the side's list may own the last one and
    // the base Delete still needs a live object.
    CPtr<ScenIntelEnemyForce> keep(this);
    ScenSide* side = GetOwningSide();
    // The entry is looked up by real unit, so this must run while that reference is still set.
    if (side)
        side->RemoveIntelForceFor(GetRealForce());
    ScenBaseForce::Delete();
}

const EstabForceIcon& ScenIntelEnemyForce::GetIcon() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? estab->GetIcon() : EstabForce::GetFallbackIcon();
}

char* ScenIntelEnemyForce::CopyDesignation(char* buffer) const
{
    const char* designation = GetDesignation();
    // The buffer must have room for the designation and its terminator; an unidentified contact
    // writes just the terminator.
    std::memcpy(buffer, designation, std::strlen(designation) + 1);
    return buffer;
}

const char* ScenIntelEnemyForce::GetDesignation() const
{
    ScenRealForce* real = m_identified ? GetRealForce() : nullptr;
    return real ? real->GetDesignation() : "";
}

const char* ScenIntelEnemyForce::GetName() const
{
    if (ScenRealForce* real = m_identified ? GetRealForce() : nullptr)
        return real->GetName();
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return "";
    // The text is built in a mutable member, so the returned pointer lasts only until the next
    // call that rebuilds it or until the contact goes.
    m_nameText = GetPictureSymbolText(estab->GetIcon().GetPictureSymbol());
    m_nameText += ' ';
    m_nameText += GetForceSizeText(estab->GetSize());
    return m_nameText.c_str();
}

const char* ScenIntelEnemyForce::GetHistoryText() const
{
    ScenRealForce* real = m_identified ? GetRealForce() : nullptr;
    return real ? real->GetHistoryText() : "";
}

ScenCommander* ScenIntelEnemyForce::GetCommander() const
{
    ScenRealForce* real = m_identified ? GetRealForce() : nullptr;
    return real ? real->GetCommander() : nullptr;
}

EstabService* ScenIntelEnemyForce::GetService() const
{
    // The threshold is inclusive: a confidence of exactly 0.5 already reveals the service.
    ScenRealForce* real = m_confidence >= CPodFloat(0.5) ? GetRealForce() : nullptr;
    return real ? real->GetService() : nullptr;
}

EstabNation* ScenIntelEnemyForce::GetNation() const
{
    ScenRealForce* real = m_confidence >= CPodFloat(0.5) ? GetRealForce() : nullptr;
    return real ? real->GetNation() : nullptr;
}

ScenSide* ScenIntelEnemyForce::GetSide() const
{
    // This is the real unit's side, given at any confidence; the side holding the contact comes
    // from GetOwningSide.
    ScenRealForce* real = GetRealForce();
    return real ? real->GetSide() : nullptr;
}

ScenCommand* ScenIntelEnemyForce::GetCommand() const
{
    ScenRealForce* real = m_confidence >= CPodFloat(0.8) ? GetRealForce() : nullptr;
    return real ? real->GetCommand() : nullptr;
}

ScenWeatherRegion* ScenIntelEnemyForce::GetWeatherRegion() const
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
}

ZRColor ScenIntelEnemyForce::GetCommandBackgroundColour() const
{
    ScenCommand* command = GetCommand();
    return command ? command->GetBackgroundColour() : ZRColor(0x00FFFFFFu);
}

ZRColor ScenIntelEnemyForce::GetCommandTextColour() const
{
    ScenCommand* command = GetCommand();
    return command ? command->GetTextColour() : ZRColor();
}

CPodFloat ScenIntelEnemyForce::GetFatigue() const
{
    return m_fatiguePoints / CPodFloat(1000);
}

ScenRealForce* ScenIntelEnemyForce::LoadRealForce() const
{
    return m_realForce.Get();
}

void ScenIntelEnemyForce::SetRealForce(ScenRealForce* force)
{
    m_realForce.Set(force);
    SetChanged();
    NotePlacementChange();
}

ScenSide* ScenIntelEnemyForce::GetOwningSide() const
{
    return m_side.Get();
}

void ScenIntelEnemyForce::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

void ScenIntelEnemyForce::SetIdentified(bool identified)
{
    m_identified = identified;
    if (identified) {
        // Clearing the flag later leaves this establishment in place, so GetName then describes
        // the contact by the real unit's type.
        if (ScenRealForce* real = GetRealForce())
            SetEstab(real->GetEstabForce());
    }
    SetChanged();
}

void ScenIntelEnemyForce::SetApparentTaskType(int32_t taskType)
{
    m_apparentTaskType = taskType;
    SetChanged();
}

void ScenIntelEnemyForce::SetConfidence(CPodFloat confidence)
{
    StoreConfidence(confidence);
    SetChanged();
}

void ScenIntelEnemyForce::StoreConfidence(CPodFloat confidence)
{
    // An unchanged value causes no placement note, though SetConfidence still marks the object
    // changed.
    if (confidence == m_confidence)
        return;
    m_confidence = confidence;
    NotePlacementChange();
}

void ScenIntelEnemyForce::SetKnownLocation(const ZRPoint<int32_t>& location)
{
    // The side's searches file contacts by where they are known to be.
    const bool moved = location != m_knownLocation;
    m_knownLocation = location;
    SetChanged();
    if (moved)
        NotePlacementChange();
}

void ScenIntelEnemyForce::SetLastSeenTime(const ZRDateTime& time)
{
    m_lastSeen = time;
    SetChanged();
}

void ScenIntelEnemyForce::SetHoldTime(const ZRDuration& holdTime)
{
    m_holdTime = holdTime;
    SetChanged();
}

namespace {

uint32_t MinutesSinceSeen(const ZRDateTime& lastSeen)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    // A sighting at or after the current time counts as 0 minutes, which keeps the unsigned result
    // from wrapping.
    return lastSeen < now ? (now - lastSeen).GetMinutes() : 0;
}

} // namespace

namespace {

// Contacts are kept twice as long in any light but high sun.
bool HasLongHold(ScenWeatherRegion* region)
{
    return region && region->GetCurrentConditions().sunState != 3;
}

int SightingAgeOf(const ZRDateTime& lastSeen, const ZRDuration& holdTime, bool longHold)
{
    const uint32_t elapsed = MinutesSinceSeen(lastSeen);
    uint32_t hold = holdTime.GetMinutes();
    if (longHold)
        hold *= 2;
    // With a hold of 30 minutes doubled to 60, 59 minutes gives 0, 60 to 119 gives 1 and 120 gives
    // 2. A zero hold gives 2 at once.
    if (elapsed < hold)
        return 0;
    return elapsed < 2 * hold ? 1 : 2;
}

} // namespace

int ScenIntelEnemyForce::GetSightingAge() const
{
    ScenRealForce* real = GetRealForce();
    return SightingAgeOf(m_lastSeen, m_holdTime, HasLongHold(real ? real->GetWeatherRegion() : nullptr));
}

int ScenIntelEnemyForce::AgeClassOf(const ZRDateTime& lastSeen, const ZRDateTime& now)
{
    // Zero stands for never seen. It is tested first, or a clock also at zero would class the
    // contact as fresh.
    if (lastSeen.GetMinutes() == 0)
        return 2;
    if (lastSeen >= now)
        return 0;
    const uint32_t minutes = now.GetMinutes() - lastSeen.GetMinutes();
    // Both limits are inclusive: 5 minutes gives 0, 6 and 60 give 1, 61 gives 2.
    return minutes <= 5 ? 0 : minutes <= 60 ? 1 : 2;
}

int ScenIntelEnemyForce::GetAgeClass() const { return AgeClassOf(m_lastSeen, ScenarioNow()); }

int ScenIntelEnemyForce::GetSightingAge(SunMemo& memo) const
{
    const bool ofReal = GetRealForce() != nullptr;
    // The memo is refilled when a contact with a real unit follows one without, or the reverse,
    // because a contact without one has no region and so no long hold.
    if (!memo.known || memo.ofReal != ofReal) {
        ScenWeatherRegion* region = ofReal ? ScenRealForce::GetRealUnitsWeatherRegion() : nullptr;
        memo = SunMemo{region, HasLongHold(region), true, ofReal};
    }
    return SightingAgeOf(m_lastSeen, m_holdTime, memo.longHold);
}

int ScenIntelEnemyForce::GetRecency() const
{
    const uint32_t elapsed = MinutesSinceSeen(m_lastSeen);
    if (elapsed <= 5)
        return 0;
    // Exactly 60 minutes gives 2 here, where AgeClassOf gives 1. A last-seen time of zero gets no
    // special case either.
    return elapsed < 60 ? 1 : 2;
}
