#include "ai/intel/FPRouteOutput.h"

#include "ai/intel/RouteCalculation.h"
#include "map/MapMovementTable.h"
#include "foundation/pod/PodArchive.h"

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

void FPRouteOutput::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();
    archive.TransferObject(m_points);
    archive.Transfer(m_length);
    archive.Transfer(m_weightedLength);
    archive.Transfer(m_exposureSum);
    archive.Transfer(m_weightedExposureSum);
    archive.Transfer(m_exposureMax);
    archive.Transfer(m_exposureMaxIndex);
    archive.Transfer(m_weightedExposureMax);
    archive.Transfer(m_weightedExposureMaxIndex);
    archive.Transfer(m_firstExposure);
    archive.Transfer(m_firstExposureIndex);
    if (version >= 74)
        archive.Transfer(m_firstBridgeIndex);
    else if (loading)
        m_firstBridgeIndex = 0;
    archive.Transfer(m_cellStepFactor);
    if (version >= 76)
        archive.TransferAsByte(m_status);
    else if (loading)
        m_status = 0;
    if (version >= 81) {
        archive.TransferAsByte(m_mainMovementClass);
        archive.TransferAsByte(m_startMovementClass);
        archive.TransferAsByte(m_endMovementClass);
    } else if (loading) {
        m_mainMovementClass = m_startMovementClass = m_endMovementClass = 1;
    }
    if (version >= 92) {
        archive.Transfer(m_opposingCoverSum);
        archive.Transfer(m_opposingCoverMax);
        archive.Transfer(m_opposingCoverMaxIndex);
        archive.Transfer(m_firstOpposingCover);
        archive.Transfer(m_firstOpposingCoverIndex);
    }
    if (version >= 128)
        archive.TransferObject(m_crossingPoints);
    if (version >= 132) {
        archive.Transfer(m_startJoinIndex);
        archive.Transfer(m_endJoinIndex);
    }
    if (version >= 133)
        archive.TransferObject(m_haltIndices);
}
