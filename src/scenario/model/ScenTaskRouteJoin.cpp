// The point at which a force falling in with a formation joins the task's
// route.
#include <algorithm>
#include <cstdint>

#include "ai/intel/ScenRoute.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"

namespace {

// Rear guards, in-situ guards and fillers keep their own place and join no route.
bool KeepsItsOwnPlace(int role) { return role == 2 || role == 6 || role == 7 || role == 8 || role == 9; }

} // namespace

void ScenTask::SetRouteJoinIndex(const ScenTask* other, const ZRPoint<int32_t>& point)
{
    const ScenFormationSubGroup* subGroup = other ? other->GetFormationSubGroup() : nullptr;
    if (subGroup && KeepsItsOwnPlace(subGroup->GetRole())) {
        m_route->SetJoinIndex(-1);
        return;
    }
    const auto& points = GetRoutePoints();
    if (points.empty()) {
        m_route->SetJoinIndex(0);
        return;
    }
    const int32_t count = int32_t(points.size());
    int32_t best = std::clamp(m_route->GetCurrentIndex(), int32_t(0), count - 1);
    int64_t bestDistance = INT64_MAX;
    for (int32_t i = best; i < count; ++i) {
        const int64_t dx = int64_t(points[size_t(i)].GetX()) - point.GetX();
        const int64_t dy = int64_t(points[size_t(i)].GetY()) - point.GetY();
        const int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    m_route->SetJoinIndex(best);
}
