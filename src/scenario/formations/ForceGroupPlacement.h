#pragma once
// What the laying out of a formation knows of one force group while a task's
// formation is built: the record of the whole force, the role, which groups
// may be given to it, its order of service, its share of the force in seven
// categories, what it has received so far and where it should stand. A plain
// value, never stored.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

enum ShareCategory : int32_t {
    kSharePersonnel = 0,
    kShareAntiPersonnel = 1,
    kShareAntiArmour = 2,
    kShareBombardment = 3,
    kShareArmour = 4,
    kShareRecon = 5,
    kShareInfantry = 6,
};

inline constexpr int kShareCategoryCount = 7;

class ForceGroupPlacement {
public:
    struct ShareEntry {
        int32_t code = 0;
        CPodFloat share;
    };
    struct CountEntry {
        int32_t code = 0;
        int32_t count = 0;
    };

    ForceGroupPlacement();

    // Every count entry becomes (i, 0); the shares stay.
    void ResetCounts();
    // The value of the last entry with that code; 0 when none has it.
    CPodFloat GetShare(int code) const;
    int GetCount(int code) const;
    // The seven shares' raw sum over 7, toward zero.
    CPodFloat GetMeanShare() const;
    // 1 + |share - mean| / mean; the mean must not be 0.
    CPodFloat GetShareDeviationFactor(int code) const;
    // The parent's count times the share, as the whole part of a 32-bit raw
    // product (0.29 of 10 is 2); 0 without a parent.
    int GetTargetCount(int code) const;
    // The group taken as a formation sub-group (0 or the zero offset when it is
    // not one).
    int GetFrontage() const;
    int GetDepth() const;
    ZRPolarCoord<int32_t> GetOffset() const;
    void SetOffset(const ZRPolarCoord<int32_t>& offset);

    ForceGroupPlacement* parent = nullptr;
    CPodPtr<ScenForceGroup> group;
    int32_t role = 0;
    bool restrictSupport = false;
    bool artilleryOnly = false;
    bool admitClassZero = true;
    CPodFloat priority{1};
    ShareEntry shares[kShareCategoryCount];
    CountEntry counts[kShareCategoryCount];
    ZRPoint<int32_t> position = ZRPoint<int32_t>::Null();
};
