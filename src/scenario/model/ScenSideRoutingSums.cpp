// The men of breaking units around a point, as a unit's morale sees them.
#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int32_t kArmourType = 1;

bool IsBreaking(const ScenBaseForce& force)
{
    return force.GetRoutStatus() >= 2;
}

// An armoured unit is seen from farther away and its men weigh five times.
int64_t MenWithin(const ScenBaseForce& force, const ZRPoint<int32_t>& point, int32_t armourRange, int32_t range)
{
    const EstabForce* estab = force.GetEstabForce();
    const bool armour = estab && estab->GetType() == kArmourType;
    if (point.IsFartherThan(force.GetLocation(), armour ? armourRange : range))
        return 0;
    return int64_t(force.GetPersonnel()) * (armour ? 5 : 1);
}

int32_t Clamp32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t ScenSide::SumRoutingEnemyPersonnelNear(const ZRPoint<int32_t>& point, int32_t armourRange,
                                               int32_t range) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    int64_t sum = 0;
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces) {
        const ScenIntelEnemyForce* contact = reference.Get();
        if (!contact || contact->GetSightingAge() != 0 || !IsBreaking(*contact))
            continue;
        const ScenRealForce* real = contact->GetRealForce();
        if (!real || real->GetStatus() != ScenBaseForce::kStatusOnMap)
            continue;
        if (now > contact->GetLastSeenTime() + ZRDuration(5))
            continue;
        sum += MenWithin(*contact, point, armourRange, range);
    }
    return Clamp32(sum);
}

int32_t ScenSide::SumRoutingOwnPersonnelNear(const ZRPoint<int32_t>& point, int32_t armourRange, int32_t range,
                                             const ScenBaseForce* excluded) const
{
    // Few forces break at a time: the list of those that do is kept until a
    // force's status or rout status, or the list itself, changes. Each is
    // tested again as the whole walk tests it, and the sum does not depend on
    // the order.
    const uint64_t revision = ScenBaseForce::GetBreakingRevision();
    if (revision != m_breakingForcesRevision) {
        m_breakingForces.clear();
        for (size_t i = 0; i < m_forces.size(); ++i) {
            const ScenRealForce* force = m_forces[i].Get();
            if (force && force->IsOnMap() && IsBreaking(*force))
                m_breakingForces.push_back(int32_t(i));
        }
        // Read after the walk: loading a force during it raises the revision.
        m_breakingForcesRevision = ScenBaseForce::GetBreakingRevision();
        if (m_breakingForcesRevision != revision)
            m_breakingForcesRevision = ~uint64_t(0);
    }
    int64_t sum = 0;
    for (const int32_t i : m_breakingForces) {
        if (size_t(i) >= m_forces.size())
            break;
        const ScenRealForce* force = m_forces[size_t(i)].Get();
        if (!force || force == excluded || !force->IsOnMap() || !IsBreaking(*force))
            continue;
        sum += MenWithin(*force, point, armourRange, range);
    }
    return Clamp32(sum);
}
