// Sub-groups of their own for single sub-forces: the In Situ Guard that
// already stands where a guard should, and the fillers made of the
// sub-forces no guard took.
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenTask.h"

// Wraps a single sub-force in a new sub-group, adds that to the formation and appends a matching
// placement record. The four public-facing variants differ only in the role they pass on, and the
// role decides the starting angle and the support restriction. The sub-force is marked as assigned
// on the way, so a call changes the sub-force, the formation and the records together.
ScenFormationSubGroup* ScenForceFormation::AddFiller(int role, const ScenTask& task,
                                                     std::vector<ForceGroupPlacement>& records,
                                                     ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord)
{
    ForceGroupPlacement record;
    ScenFormationSubGroup* subGroup = NewSubGroup(role, task);
    AddSubGroup(subGroup);
    // Only these two roles start out behind the centre; the in situ roles get no offset here.
    if (role == kRoleLineFiller || role == kRoleSupportFiller)
        subGroup->SetOffsetAngleDegrees(180);

    // The record keeps the address of forceRecord, so that object must stay in place for as long
    // as the record's parent is used.
    record.parent = &forceRecord;
    record.group = subGroup;
    record.role = role;
    // A Support Filler is the one role whose record does not restrict support.
    record.restrictSupport = role != kRoleSupportFiller;
    record.artilleryOnly = false;
    // Lower than the 3.0 to 3.3 the layout builders give their guards, so a descending sort puts
    // fillers after them.
    record.priority = CPodFloat(1);
    // All shares are zero because the sub-group receives its one sub-force directly below, not by
    // a share of the force.
    for (int i = 0; i < kShareCategoryCount; ++i) {
        record.shares[i].code = i;
        record.shares[i].share = CPodFloat();
    }

    subGroup->AddGroup(subForce);
    subForce.SetAssigned(1);
    record.ResetCounts();
    // Appending may reallocate the vector, which invalidates pointers to records that a caller
    // still holds.
    records.push_back(record);
    return subGroup;
}

ScenFormationSubGroup* ScenForceFormation::AddInSituGuard(const ScenTask& task,
                                                          std::vector<ForceGroupPlacement>& records,
                                                          ScenSubForceGroup& subForce,
                                                          ForceGroupPlacement& forceRecord)
{
    return AddFiller(kRoleInSituGuard, task, records, subForce, forceRecord);
}

ScenFormationSubGroup* ScenForceFormation::AddLineFiller(const ScenTask& task,
                                                         std::vector<ForceGroupPlacement>& records,
                                                         ScenSubForceGroup& subForce, ForceGroupPlacement& forceRecord)
{
    return AddFiller(kRoleLineFiller, task, records, subForce, forceRecord);
}

ScenFormationSubGroup* ScenForceFormation::AddSupportFiller(const ScenTask& task,
                                                            std::vector<ForceGroupPlacement>& records,
                                                            ScenSubForceGroup& subForce,
                                                            ForceGroupPlacement& forceRecord)
{
    return AddFiller(kRoleSupportFiller, task, records, subForce, forceRecord);
}

ScenFormationSubGroup* ScenForceFormation::AddInSituFiller(const ScenTask& task,
                                                           std::vector<ForceGroupPlacement>& records,
                                                           ScenSubForceGroup& subForce,
                                                           ForceGroupPlacement& forceRecord)
{
    return AddFiller(kRoleInSituFiller, task, records, subForce, forceRecord);
}
