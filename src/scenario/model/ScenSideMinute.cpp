// The side's per-minute update with its re-plan check, and the function objects
// that set up the on-map group's supply when a game is prepared.
#include <utility>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReplanAllEvent.h"

namespace {

// Appends every base of the walk.
class GetOnMapBasesFunction : public ForceGroupProcessFunction {
public:
    explicit GetOnMapBasesFunction(std::vector<CPodPtr<ScenRealForce>>& out) : m_out(out) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (force && force->IsBase())
            m_out.emplace_back(force);
        return false;
    }

private:
    std::vector<CPodPtr<ScenRealForce>>& m_out;
};

} // namespace

void ScenSide::GetOnMapBases(std::vector<CPodPtr<ScenRealForce>>& out) const
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    GetOnMapBasesFunction function(out);
    onMap->Apply(function);
}
