#include "ai/intel/FPRouteOutput.h"

#include "ai/intel/RouteCalculation.h"
#include "map/MapMovementTable.h"

void FPRouteOutput::AppendPoints(const FPRouteOutput& other, bool allButLast)
{
    size_t count = other.m_points.size();
    if (allButLast && count > 0) {
        --count;
    }
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.begin() + ptrdiff_t(count));
}

bool FPRouteOutput::Evaluate(const RouteCalculation& calculation, MapMovementTable* overrideGrid)
{
    // The legs meet at the join points; the first occurrence of each marks
    // where a leg ends.
    const size_t count = m_points.size();
    size_t startJoin = 0;
    size_t endJoin = count;
    if (calculation.GetStartPoint() != calculation.GetStartJoinPoint()) {
        for (size_t i = 0; i < count; ++i) {
            if (m_points[i] == calculation.GetStartJoinPoint()) {
                startJoin = i;
                break;
            }
        }
    }
    if (calculation.GetEndPoint() != calculation.GetEndJoinPoint()) {
        for (size_t i = startJoin; i < count; ++i) {
            if (m_points[i] == calculation.GetEndJoinPoint()) {
                endJoin = i;
                break;
            }
        }
    }

    int64_t length = 0;
    for (size_t i = 0; i < count; ++i) {
        MapMovementTable* grid;
        if (i < startJoin) {
            grid = calculation.GetStartLegGrid();
        } else if (overrideGrid) {
            grid = overrideGrid;
        } else if (i > endJoin) {
            grid = calculation.GetEndLegGrid();
        } else {
            grid = calculation.GetMainLegGrid();
        }
        if (!grid || !grid->IsPassableAt(m_points[i])) {
            m_points.clear();
            m_length = 0;
            m_status = kNoRoute;
            return false;
        }
        if (i > 0) {
            length += m_points[i - 1].DistanceTo(m_points[i]);
        }
    }
    m_length = int32_t(length > INT32_MAX ? INT32_MAX : length);
    return true;
}
