// The force group's values cache.
#include "ai/plans/DetermineForceGroupValues.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

ZRDateTime CurrentTime()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

} // namespace

ForceGroupValues* ScenForceGroup::GetValues(bool recompute)
{
    const ZRDateTime now = CurrentTime();
    bool created = false;
    if (!m_valuesCache) {
        m_valuesCache = std::make_unique<ForceGroupValues>();
        created = true;
    }
    if (recompute || created || now > m_valuesCache->date) {
        DetermineForceGroupValues(*this, *m_valuesCache);
        m_valuesCache->ComputeAverages();
        m_valuesCache->date = now;
    }
    return m_valuesCache.get();
}

bool ScenForceGroup::IsValuesStale() const
{
    return !m_valuesCache || CurrentTime() > m_valuesCache->date;
}

ForceGroupValues* ScenForceGroup::CreateValuesCache()
{
    m_valuesCache = std::make_unique<ForceGroupValues>();
    return m_valuesCache.get();
}
