/*
 * Works out how far a group's shares lie from their mean and turns a share into a count measured
 * against the parent record. Entries are found by the code they carry, not by their index, and the
 * sums run over all seven. The frontage, depth and offset calls are passed on to the held group
 * when that is a formation sub-group.
 */
#include "scenario/formations/ForceGroupPlacement.h"

#include "scenario/formations/ScenFormationSubGroup.h"

ForceGroupPlacement::ForceGroupPlacement()
{
    for (int i = 0; i < kShareCategoryCount; ++i) {
        shares[i].code = i;
        counts[i].code = i;
    }
}

void ForceGroupPlacement::ResetCounts()
{
    for (int i = 0; i < kShareCategoryCount; ++i)
        counts[i] = CountEntry{i, 0};
}

CPodFloat ForceGroupPlacement::GetShare(int code) const
{
    CPodFloat share;
    for (const ShareEntry& entry : shares)
        if (entry.code == code)
            share = entry.share;
    return share;
}

int ForceGroupPlacement::GetCount(int code) const
{
    int count = 0;
    for (const CountEntry& entry : counts)
        if (entry.code == code)
            count = entry.count;
    return count;
}

CPodFloat ForceGroupPlacement::GetMeanShare() const
{
    CPodFloat sum;
    for (const ShareEntry& entry : shares)
        sum += entry.share;
    sum.DivideBy(kShareCategoryCount);
    return sum;
}

CPodFloat ForceGroupPlacement::GetShareDeviationFactor(int code) const
{
    const CPodFloat mean = GetMeanShare();
    // With a mean of 0.2, a share of 0.3 gives about 1 + 0.1 / 0.2 = 1.5, and so does a share of
    // 0.1.
    return CPodFloat(1) + Abs(GetShare(code) - mean) / mean;
}

int ForceGroupPlacement::GetTargetCount(int code) const
{
    // The parent's counts must be filled beforehand, as they start at 0.
    if (!parent)
        return 0;
    return CPodFloatToInt(GetShare(code) * parent->GetCount(code));
}

int ForceGroupPlacement::GetFrontage() const
{
    // The cast of a null group is null too, so an empty record also answers 0.
    const auto* subGroup = dynamic_cast<const ScenFormationSubGroup*>(group.Get());
    return subGroup ? subGroup->GetFrontage() : 0;
}

int ForceGroupPlacement::GetDepth() const
{
    const auto* subGroup = dynamic_cast<const ScenFormationSubGroup*>(group.Get());
    return subGroup ? subGroup->GetDepth() : 0;
}

ZRPolarCoord<int32_t> ForceGroupPlacement::GetOffset() const
{
    const auto* subGroup = dynamic_cast<const ScenFormationSubGroup*>(group.Get());
    return subGroup ? subGroup->GetOffset() : ZRPolarCoord<int32_t>();
}

void ForceGroupPlacement::SetOffset(const ZRPolarCoord<int32_t>& offset)
{
    if (auto* subGroup = dynamic_cast<ScenFormationSubGroup*>(group.Get()))
        subGroup->SetOffset(offset);
}
