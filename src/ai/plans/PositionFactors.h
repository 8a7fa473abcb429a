#pragma once
// Score factors of a position near a point: height against the ground around
// it, crowding by friendly men and the cover with open ground in front. The
// position choices and the side's location scoring weigh cells with them.
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenBaseForce;

// 0.8 when the reference lies lower than the candidate, 1.2 when higher, else 1.0.
CPodFloat GetHeightFactor(const ZRPoint<int32_t>& reference, const ZRPoint<int32_t>& candidate);
// The mean height factor of the point against the terrain cells within the
// radius; 1.0 when there are none.
CPodFloat GetMeanHeightFactor(const ZRPoint<int32_t>& point, int radius);
// 1.25 to 2.0 by the friendly men in the point's intelligence cell.
CPodFloat GetFriendlyCrowdingFactor(const ZRPoint<int32_t>& point, const ScenBaseForce& unit);
// 1 + the open share of the ring at the ring distance, for a unit other than a
// headquarters or base standing in cover with a reach above 500; else 1.0.
CPodFloat GetCoverFactor(const ZRPoint<int32_t>& point, const ScenBaseForce& unit, int ringDistance, int reach);
