#include <algorithm>
#include <array>
#include <vector>

#include "ai/intel/DistanceBound.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenContactIndex.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/ScratchVector.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"

namespace {

constexpr int32_t kPlanSchedulingThreatsInTouchDistance = 50;
constexpr int32_t kPlanSchedulingThreatsThreatDistance = 3000;
constexpr int kRestEvent = 19;

CPodFloat ParticipationFactor(const ScenRealForce& unit)
{
    static const CPodFloat kByRout[6] = {CPodFloat(0.95), CPodFloat(1.0), CPodFloat(0.6),
                                         CPodFloat(0.25), CPodFloat(0.8), CPodFloat(0.4)};
    const int32_t rout = unit.GetRoutStatus();
    CPodFloat factor = rout >= 0 && rout < 6 ? kByRout[rout] : CPodFloat();
    const ScenEvent* event = unit.GetCurrentEvent();
    if (event && event->GetTypeCode() == kRestEvent)
        factor = Min(factor, CPodFloat(0.33));
    return factor;
}

// The unit's threats by the contact objects they name, gathered once for as
// long as the list stays the same: asking each threat's reference for every
// contact of the side would read its index entry every time. Contacts stay in
// memory throughout the pass, so the answers are those of IsOfContact.
class ThreatIndex {
public:
    explicit ThreatIndex(const ScenVisibleThreats& threats) : m_threats(threats) {}
    void Changed() { m_known = false; }
    // Asked for every candidate of the pass: the common answer inline.
    [[gnu::always_inline]] int Find(const ScenIntelEnemyForce* contact)
    {
        if (!m_known || m_contacts.size() != m_threats.GetThreats().size())
            Gather();
        if (!contact)
            return -1;
        // Most contacts asked about are no threat: a clear bit says so without
        // the scan. The bits only spare scans, so the answer is the scan's.
        const uint32_t bit = FilterBit(contact);
        if (!(m_filter[bit >> 6] >> (bit & 63) & 1))
            return -1;
        return Scan(contact);
    }

private:
    [[gnu::noinline]] void Gather()
    {
        m_contacts.clear();
        m_contacts.reserve(m_threats.GetThreats().size());
        m_filter = {};
        for (const ScenUnitThreat& threat : m_threats.GetThreats()) {
            m_contacts.push_back(threat.GetContact());
            const uint32_t bit = FilterBit(threat.GetContact());
            m_filter[bit >> 6] |= uint64_t(1) << (bit & 63);
        }
        m_known = true;
    }
    [[gnu::noinline]] int Scan(const ScenIntelEnemyForce* contact) const
    {
        for (size_t i = 0; i < m_contacts.size(); ++i) {
            if (m_contacts[i] == contact)
                return int(i);
        }
        return -1;
    }
    static uint32_t FilterBit(const ScenIntelEnemyForce* contact)
    {
        return uint32_t((uint64_t(reinterpret_cast<uintptr_t>(contact)) * 0x9E3779B97F4A7C15ull) >> 56);
    }

    const ScenVisibleThreats& m_threats;
    std::vector<const ScenIntelEnemyForce*> m_contacts;
    // One bit of 256 set for each listed contact.
    std::array<uint64_t, 4> m_filter{};
    bool m_known = false;
};

} // namespace

// The pass's tests of a contact that is none of the unit's threats and is
// placed far from it, past the unit's distance from the contact: beyond the
// threat distance, and beyond the sighting range or, for a contact
// placed where its real unit stands, where the clear share is too small. That
// share only falls as the distance grows, so the least such distance is found
// by halving.
int32_t ScenContactIndex::QuietSightingFrom(const Sighting& copy)
{
    constexpr int32_t kBeyondThreat = kPlanSchedulingThreatsThreatDistance + 1;
    const int32_t range = copy.range;
    // Whole numbers past 2^19 - 1 wrap in the share's arithmetic.
    if (range < 0 || range >= (1 << 19) - 1)
        return 0;
    if (range == 0)
        return kBeyondThreat;
    // Placed off its real unit, a contact is probed wherever it is in
    // sight, unless seen this minute (when the clear share decides, as for one
    // placed on it); the probe draws nothing where every line is beyond
    // every range.
    const bool placedOff = copy.nextX != copy.realX || copy.nextY != copy.realY;
    if (placedOff && copy.everyRangeFrom <= 0)
        return std::max(kBeyondThreat, range + 1);
    // The least margin either of the pass's clear-share tests adds to the
    // confidence: 0.1 for a contact of little confidence, else 0.3, or 0.2
    // for one the side places apart from where it is next or really is.
    CPodFloat margin = copy.confidence < CPodFloat(0.1) ? CPodFloat(0.1) : CPodFloat(0.3);
    if (copy.knownX != copy.nextX || copy.knownY != copy.nextY || copy.knownX != copy.realX ||
        copy.knownY != copy.realY)
        margin = Min(margin, CPodFloat(0.2));
    const CPodFloat needed = copy.confidence + margin;
    int32_t low = 0;
    int32_t high = range + 1;
    while (low < high) {
        const int32_t d = low + (high - low) / 2;
        const CPodFloat clear = CPodFloat(1) - CPodFloat(d) / CPodFloat(range);
        if (!(clear > needed))
            high = d;
        else
            low = d + 1;
    }
    if (placedOff)
        return std::max(kBeyondThreat, std::min(range + 1, std::max(low, copy.everyRangeFrom)));
    return std::max(kBeyondThreat, low);
}

namespace {

void RemoveThreatAt(ScenVisibleThreats& threats, ThreatIndex& index, int at)
{
    if (at >= 0) {
        threats.RemoveThreat(&threats.GetThreats()[size_t(at)]);
        index.Changed();
    }
}

} // namespace

void ScenPlanScheduling::UpdateVisibleThreats()
{
    ScenRealForce* unit = m_owner;
    ScenVisibleThreats* threats = unit ? unit->GetVisibleThreats() : nullptr;
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!threats || !side || !scenario)
        return;
    if (ZRRandom::Draw() > ParticipationFactor(*unit))
        return;

    const ZRDateTime now = scenario->GetCurrentTime();
    const CPodFloat sightingFactor = unit->GetSightingFactor();
    const int32_t ownRadius = unit->GetEffectiveRadius();
    const bool lightTrigger = threats->CheckLightChange();
    const bool moveTrigger = threats->HasMovedCell();
    const ZRPoint<int32_t> here = unit->GetLocation();
    ThreatIndex threatIndexOf(*threats);
    ScenBaseForce::SightPass sightPass;
    ScenIntelEnemyForce::SunMemo sunMemo;

    // Updates forget contacts but never take them off the side's list. Only
    // the contacts that can concern the unit are visited, in list order; the
    // others would neither draw nor change anything.
    const ScenSide::IntelForceList& contacts = side->GetIntelForces();
    // Every unit's pass lists candidates: the thread's passes share one buffer.
    static thread_local std::vector<int32_t> candidateStore;
    ScratchVector<int32_t> candidateLease(candidateStore);
    std::vector<int32_t>& candidates = *candidateLease;
    ScenContactIndex& contactIndex = side->GetContactIndex();
    contactIndex.Collect(here, ownRadius, threats, candidates);
    // The index leaves out nearly every contact its copy shows the pass quiet
    // for; the contact and real unit of nearly every candidate are cache
    // misses: ask for them a few candidates ahead.
    constexpr size_t kAhead = 6;
    for (size_t k = 0; k < candidates.size() && k < kAhead; ++k)
        contactIndex.Prefetch(candidates[k]);
    for (size_t k = 0; k < candidates.size(); ++k) {
        const int32_t i = candidates[k];
        if (size_t(i) >= contacts.size())
            break;
        if (k + kAhead < candidates.size())
            contactIndex.Prefetch(candidates[k + kAhead]);
        ScenIntelEnemyForce* contact = contacts[size_t(i)].Get();
        ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
        if (!real)
            continue;
        const CPodFloat confidence = contact->GetConfidence();
        const ZRPoint<int32_t> p1 = contact->GetNextLocation();
        const ZRPoint<int32_t> p2 = contact->GetLocation();
        const ZRPoint<int32_t> p3 = real->GetLocation();
        const int32_t contactRadius = contact->GetEffectiveRadius();
        int threatIndex = threatIndexOf.Find(contact);

        const ZRSize<int32_t> offset = p3 - here;
        const int32_t radii = ownRadius + contactRadius;
        if (!real->IsOnMap()) {
            RemoveThreatAt(*threats, threatIndexOf, threatIndex);
        } else if (threatIndex < 0 && CertainlyBeyond(offset, kPlanSchedulingThreatsInTouchDistance + radii) &&
                   CertainlyBeyond(offset, std::max(kPlanSchedulingThreatsThreatDistance, real->GetVisibilityRange()) + radii)) {
            // Out of touch, beyond the threat distance and out of sight: no
            // test below can pass and none draws.
        } else {
            const int32_t d = std::max(0, here.DistanceTo(p3) - ownRadius - contactRadius);
            bool threatMoved = false;
            // The index names the first threat of the contact, the one a
            // search of the list would find; the list is the unit's own.
            if (threatIndex >= 0)
                threatMoved =
                    const_cast<ScenUnitThreat&>(threats->GetThreats()[size_t(threatIndex)]).HasRealUnitMovedCell();
            bool sighted = false;
            bool candidate = false;
            CPodFloat strength;
            if (d <= kPlanSchedulingThreatsInTouchDistance) {
                sighted = true;
                strength = CPodFloat(0.9);
                if (real->GetRevealLevel() > CPodFloat(0.25))
                    contact->SetIdentified(true);
            } else {
                const int32_t range = real->GetVisibilityRange();
                if (d <= kPlanSchedulingThreatsThreatDistance && (threatIndex < 0 || moveTrigger || threatMoved || lightTrigger)) {
                    candidate = true;
                } else if (range > 0 && d <= range) {
                    // The share itself only for the draw; the tests compare without dividing.
                    CPodFloat margin = confidence < CPodFloat(0.1) ? CPodFloat(0.1) : CPodFloat(0.3);
                    // The time first: both only read, and few contacts were seen this minute.
                    if (contact->GetLastSeenTime() == now && contact->GetSightingAge(sunMemo) == 0) {
                        candidate = IsClearShareAbove(d, range, confidence + margin) &&
                                    ZRRandom::Draw() < ClearShare(d, range) - (confidence + margin);
                    } else {
                        if (p2 != p1 || p2 != p3)
                            margin = Min(margin, CPodFloat(0.2));
                        candidate = p1 != p3 || IsClearShareAbove(d, range, confidence + margin);
                    }
                }
                if (candidate) {
                    const CPodFloat chance = unit->GetSightingProbability(real, sightPass);
                    if (chance > CPodFloat() && ZRRandom::Draw() <= chance) {
                        sighted = true;
                        strength = chance;
                    }
                }
            }
            if (sighted) {
                const CPodFloat quality = Min(strength * sightingFactor, CPodFloat(0.9));
                if (d > kPlanSchedulingThreatsThreatDistance) {
                    contact->UpdateFromRealForce(quality, false);
                    RemoveThreatAt(*threats, threatIndexOf, threatIndexOf.Find(contact));
                } else if (threatIndex >= 0) {
                    if (quality > confidence ||
                        (contact->GetSightingAge(sunMemo) != 0 && contact->GetLastSeenTime() < now))
                        contact->UpdateFromRealForce(quality, false);
                } else {
                    contact->UpdateFromRealForce(quality, false);
                    ScenUnitThreat threat(unit, contact);
                    threat.SetPoint(contact->GetNextLocation());
                    threat.SetValue(strength);
                    threats->AddThreat(threat);
                    threatIndexOf.Changed();
                }
            } else if (candidate && threatIndex >= 0) {
                RemoveThreatAt(*threats, threatIndexOf, threatIndex);
            }
        }

        // Contacts that are not where they are thought to be are cleared. Both
        // tests need the unit near where the contact is placed; the others are
        // only asked then.
        const int32_t touch = ownRadius + contactRadius + 50;
        const bool placedInTouch = (p1 - here).IsShorterThan(touch);
        if (!placedInTouch && !here.IsWithin(p1, 500))
            continue;
        const ZRDateTime lastSeen = contact->GetLastSeenTime();
        if (lastSeen == now)
            continue;
        const bool heldOver = lastSeen < scenario->GetStartTime() && contact->IsOnMap() &&
                              real->GetStatus() == ScenBaseForce::kStatusInactive && confidence > CPodFloat();
        if (!heldOver && contact->GetSightingAge(sunMemo) == 2)
            continue;
        if (placedInTouch) {
            if (heldOver || (p3 - here).IsLongerThan(touch)) {
                contact->UpdateFromRealForce(CPodFloat(), false);
                continue;
            }
        }
        if ((!placedInTouch || here.IsWithin(p1, 500)) && (heldOver || p1.IsFartherThan(p3, 1000)) &&
            unit->CanSeePoint(p1))
            contact->UpdateFromRealForce(CPodFloat(), false);
    }
}
