// Building a task's formation from scratch: the route, the sub-forces, the
// guards and fillers, their placement and the column orders up the chain.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/SubForceDistribution.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kBuildRoadColumn = 1;
constexpr int kInSitu = 10;

// Gives -1 when the group has no root or the root has no establishment record, so callers can
// compare categories without null checks.
int CategoryOfRoot(const ScenForceGroup& group)
{
    const ScenRealForce* root = group.GetRootForce();
    const EstabForce* estab = root ? root->GetEstabForce() : nullptr;
    return estab ? estab->GetCombatClass() : -1;
}

int FormationBuildPersonnelOf(ScenForceGroup& group)
{
    const ForceGroupValues* values = group.GetValues(false);
    return values ? values->personnel : 0;
}

} // namespace

// Rebuilds the formation in a fixed order: type and route first, then sub-forces, layout, sizes,
// places and facings, then the measured extent, and last the column order. Each stage works on
// what the earlier ones left, so they can't be swapped freely.
void ScenForceFormation::Build(ScenTask& task)
{
    ScenRealForce* force = task.GetForce();
    const ZRPoint<int32_t> location = task.GetLocation();
    SetType(task.GetFormationType());
    // A formation that already has a task keeps it; the argument is adopted only when none is set.
    if (!GetTask())
        SetTask(&task);
    CPodFloat slowest[2];
    // The two speeds are read before the sub-groups are replaced and stored once the new layout
    // stands. Without group values they keep their default value.
    if (const ForceGroupValues* values = task.GetForceGroupValues(true)) {
        slowest[0] = values->slowestSpeed[0];
        slowest[1] = values->slowestSpeed[1];
    }

    // Both branches below add new sub-groups, so the old ones must go first or a second build
    // would double them.
    DeleteSubGroups();

    // Nothing is laid out in this type: units are recorded where they stand, so the formation has
    // no extent of its own.
    if (m_formationType == kInSitu) {
        BuildInSitu(task);
        SetFrontage(0);
        SetDepth(0);
        SetForwardExtent(0);
    } else {
        // A force already standing on the task location has no way to go, so its route is dropped,
        // whatever the task type.
        if (force && force->GetLocation() == location) {
            task.ClearRoute();
        } else if (task.GetType() == kTaskMove || task.GetType() == kTaskAssault) {
            const FPRouteOutput& route = task.GetRoute().GetRouteOutput();
            // An existing route is reused only if its last point is the task location; otherwise
            // it is computed again. HasPoints must be tested first, because back() on an empty
            // list is undefined.
            const bool endsThere = route.HasPoints() && route.GetPoints().back() == location;
            if (!endsThere) {
                task.ClearRoute();
                task.ComputeRoute();
            }
        }

        ForceGroupPlacement forceRecord;
        SubForceList subForces;
        std::vector<ForceGroupPlacement> records;
        // Without a force group the records stay empty, and the sizing, placing and measuring
        // below run on an empty list.
        if (ScenForceGroup* group = task.GetForceGroup()) {
            InitialiseSubGroupSlot(forceRecord, *group);
            CollectSubForces(*group, subForces);
            MarkHoldingSubForces(subForces, task);
            SetSubForceRadii(subForces, task);
            // LayOut also sorts subForces in place, so the assignment that follows meets them in
            // size order and not in the order of collection.
            LayOut(records, subForces, forceRecord, task);
            AssignGroupsToSubGroups(records, subForces, forceRecord, *this, task);
        }

        SizeSubGroups(records, task);
        PlaceSubGroups(records, task);
        SetSubGroupFacings(task);
        int32_t frontage = 0;
        int32_t depth = 0;
        MeasureExtent(records, frontage, depth);
        // The measured extent passes through FitToTask before it is stored, and the same two
        // values go to both formation and task so that they agree.
        FitToTask(task, frontage, depth);
        SetFrontage(frontage);
        SetDepth(depth);
        task.SetFrontage(frontage);
        task.SetDepth(depth);
    }

    SetSlowestSpeeds(slowest[0], slowest[1]);
    BuildColumnOrder();

    // A damaged file may chain the formations in a circle.
    ScenFormationSubGroup* link = task.GetFormationSubGroup();
    // A superior's order may borrow the order of the formations below it, so this formation's
    // order is built first and the walk then goes upwards one level at a time. It ends at the
    // first sub-group without an owner formation, or after kMaxChain steps.
    for (int walked = 0; link && walked < kMaxChain; ++walked) {
        ScenForceFormation* superior = link->GetOwnerFormation();
        if (!superior)
            break;
        superior->BuildColumnOrder();
        ScenTask* superiorTask = superior->GetTask();
        link = superiorTask ? superiorTask->GetFormationSubGroup() : nullptr;
    }
}

// Gives each sub-force its own sub-group, with an offset and facing taken from where its root unit
// is now, so the formation describes the present positions instead of asking for new ones.
void ScenForceFormation::BuildInSitu(ScenTask& task)
{
    ScenForceGroup* group = task.GetForceGroup();
    if (!group)
        return;
    const ZRPoint<int32_t> location = task.GetLocation();
    SubForceList subForces;
    CollectSubForces(*group, subForces);
    for (CPodPtr<ScenSubForceGroup>& subForce : subForces) {
        const ScenRealForce* unit = subForce->GetRootForce();
        const int category = CategoryOfRoot(*subForce);
        // Line and headquarters units become line fillers. Everything else, including a sub-force
        // whose category is unknown, becomes a support filler.
        const bool line = category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryHQ;
        ScenFormationSubGroup* subGroup = NewSubGroup(line ? kRoleLineFiller : kRoleSupportFiller, task);
        AddSubGroup(subGroup);
        subForce->CopyTo(*subGroup);
        // A sub-force without a root unit has no location to measure from, so its offset is not
        // set here.
        if (unit)
            subGroup->SetOffset(ZRPolarCoord<int32_t>(unit->GetLocation() - location));
        subGroup->SetFrontage(0);
        subGroup->SetDepth(0);
        subGroup->SetFacing(unit ? unit->GetFacing() : CPodFloat());
    }
}

// Marks a sub-force as holding only if three things are true together: the force is outside a
// player plan, its average deployment is at least 3, and the task is not a move, assault or
// reorganisation. A sub-force without values never holds.
void ScenForceFormation::MarkHoldingSubForces(SubForceList& subForces, const ScenTask& task)
{
    const int type = task.GetType();
    const ScenRealForce* force = task.GetForce();
    const bool inPlayerPlan = force && force->IsInPlayerPlan();
    const bool moving = type == kTaskMove || type == kTaskAssault || type == kTaskReorg;
    for (CPodPtr<ScenSubForceGroup>& subForce : subForces) {
        const ForceGroupValues* values = subForce->GetValues(false);
        const bool dugIn = values && values->averageDeployment >= 3;
        subForce->SetHoldsPosition(!inPlayerPlan && dugIn && !moving);
    }
}

// Estimates how much ground each sub-force covers, as a radius derived from its personnel and the
// formation's effects.
void ScenForceFormation::SetSubForceRadii(SubForceList& subForces, const ScenTask& task)
{
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(m_formationType) : nullptr;
    const bool openOrder = task.IsAutoExtent();
    for (CPodPtr<ScenSubForceGroup>& subForce : subForces) {
        const int men = FormationBuildPersonnelOf(*subForce);
        int32_t frontage = 0;
        int32_t depth = 0;
        // Without effects for this formation type both extents stay zero, and so does the radius.
        if (effects) {
            frontage = effects->GetFrontage(men, openOrder);
            depth = effects->GetDepth(men, openOrder);
        }
        // A road column is judged by its depth alone; other types use half the average of frontage
        // and depth. For a frontage of 100 and a depth of 600, the column gets 200 and the others
        // 700 / 4 = 175. The divisions drop fractions.
        if (m_formationType == kBuildRoadColumn)
            subForce->SetFootprintRadius(depth / 3);
        else
            subForce->SetFootprintRadius((frontage + depth) / 4);
    }
}

// Sorts the sub-forces by size and then runs the layout builder for the formation type, provided
// there is something to build around.
void ScenForceFormation::LayOut(std::vector<ForceGroupPlacement>& records, SubForceList& subForces,
                                ForceGroupPlacement& forceRecord, const ScenTask& task)
{
    // The sort is stable, so sub-forces that compare equal keep the order in which they were
    // collected.
    if (subForces.size() > 1)
        std::stable_sort(subForces.begin(), subForces.end(),
                         [](const CPodPtr<ScenSubForceGroup>& a, const CPodPtr<ScenSubForceGroup>& b) {
                             return CompareSubForcesBySize()(a.Get(), b.Get());
                         });
    int count = 0;
    for (const CPodPtr<ScenSubForceGroup>& subForce : subForces) {
        const int category = CategoryOfRoot(*subForce);
        count += category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryHQ;
    }
    // Line support counts only when there is no line or headquarters sub-force at all, so a force
    // made up solely of support can still be laid out.
    if (count == 0)
        for (const CPodPtr<ScenSubForceGroup>& subForce : subForces)
            count += CategoryOfRoot(*subForce) == ScenBaseForce::kCategoryLineSupport;
    // With none of these categories present the records stay empty and the builder is not run;
    // Build goes on with no placements.
    if (count == 0)
        return;
    RunLayoutBuilder(m_formationType, records, forceRecord, task);
}
