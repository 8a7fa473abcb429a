/*
 * Keeps the state of one sub-group and answers questions about its place on the march. The setters
 * store a value and mark the object changed, while deletion first removes the references that
 * tasks and unit schedules hold to it. The march queries start from the root unit's current task
 * and count only if that task names this sub-group; from there they pass into the formation below.
 * Two comparison objects at the end order sub-groups by role or for the march.
 */
#include "scenario/formations/ScenFormationSubGroup.h"

#include <typeinfo>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenFormationSubGroup, ScenForceGroup)

const char* GetSubGroupRoleText(int role)
{
    // Indexed by role code, so the texts must stay in the order of the SubGroupRole values. An
    // entry left out would leave a null pointer at the end of the table.
    static const char* const kTexts[kSubGroupRoleCount] = {
        "Advance Guard", "Main Guard",    "Rear Guard",     "Left Guard",     "Centre Guard",
        "Right Guard",   "In Situ Guard", "Line Filler",    "Support Filler", "In Situ Filler",
    };
    if (role < 0 || role >= kSubGroupRoleCount)
        return "";
    return kTexts[role];
}

ScenFormationSubGroup::ScenFormationSubGroup() = default;

ScenFormationSubGroup::~ScenFormationSubGroup() = default;

// The order of the transfers is the saved layout, with the base class first. Role and formation
// type go as single bytes, which the codes 0 to 9 and 11 fit.
void ScenFormationSubGroup::Serialise(CPodArchive& archive)
{
    ScenForceGroup::Serialise(archive);
    archive.TransferObject(m_owner);
    archive.TransferAsByte(m_role);
    archive.TransferObject(m_offset);
    archive.Transfer(m_frontage);
    archive.Transfer(m_depth);
    archive.Transfer(m_facing);
    archive.Transfer(m_openOrder);
    archive.TransferAsByte(m_formationType);
}

void ScenFormationSubGroup::Delete()
{
    // The map is seeded with this sub-group and an empty list, so begin() is valid below even when
    // the object is in no database.
    ScenTask::NamersBySubGroup namedBy{{this, {}}};
    if (CPodDatabase* database = GetDatabase())
        ScenTask::FindNamersOfSubGroups(*database, namedBy);
    DeleteNamedBy(namedBy.begin()->second);
}

void ScenFormationSubGroup::DeleteNamedBy(const std::vector<ScenTask*>& tasks)
{
    // The link is checked again before it is cleared, so a task in the list that names another
    // sub-group keeps its link.
    for (ScenTask* task : tasks)
        if (task->GetFormationSubGroup() == this)
            task->SetFormationSubGroup(nullptr);
    // A unit's record of the sub-group that holds it is not saved: it goes with the
    // sub-group, or its reference would keep the deleted entry in the database.
    const auto release = [this](ScenRealForce* unit) {
        if (ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
            scheduling && scheduling->GetFormationSubGroup() == this)
            scheduling->SetFormationSubGroup(nullptr);
    };
    // The root and the nodes are released before the base class deletes the group, because both
    // are reached through the group's own tree.
    release(GetRootForce());
    for (const ScenForceNode* node : GetNodeIndex())
        release(node ? node->GetObject() : nullptr);
    ScenForceGroup::Delete();
}

ScenForceFormation* ScenFormationSubGroup::GetOwnerFormation() const
{
    return m_owner.Get();
}

namespace {
// The setters share this so that none stores a value without marking the object changed. It marks
// even when the new value equals the old.
template <class T, class V>
void FormationSubGroupAssign(ScenFormationSubGroup& group, T& member, const V& value)
{
    member = value;
    group.SetChanged();
}
} // namespace

void ScenFormationSubGroup::SetFormation(ScenForceFormation* formation) { FormationSubGroupAssign(*this, m_owner, formation); }
void ScenFormationSubGroup::SetRole(int role) { FormationSubGroupAssign(*this, m_role, role); }
void ScenFormationSubGroup::SetOffset(const ZRPolarCoord<int32_t>& offset) { FormationSubGroupAssign(*this, m_offset, offset); }
void ScenFormationSubGroup::SetFrontage(int frontage) { FormationSubGroupAssign(*this, m_frontage, frontage); }
void ScenFormationSubGroup::SetDepth(int depth) { FormationSubGroupAssign(*this, m_depth, depth); }
void ScenFormationSubGroup::SetFacing(CPodFloat facing) { FormationSubGroupAssign(*this, m_facing, facing); }
void ScenFormationSubGroup::SetOpenOrder(bool openOrder) { FormationSubGroupAssign(*this, m_openOrder, openOrder); }
void ScenFormationSubGroup::SetFormationType(int formationType) { FormationSubGroupAssign(*this, m_formationType, formationType); }

void ScenFormationSubGroup::SetOffsetDistance(int distance)
{
    // Alters part of the offset in place, so it has to mark the change itself.
    m_offset.SetDistance(distance);
    SetChanged();
}

// Multiplying before dividing keeps precision: 60 x 12868 / 180 gives raw 4289, while dividing
// first would give raw 1365 and then 4288.
CPodFloat DegreesToRadians(int degrees) { return CPodFloat(degrees) * ZRPi / CPodFloat(180); }

void ScenFormationSubGroup::SetOffsetAngleDegrees(int degrees)
{
    m_offset.SetAngle(DegreesToRadians(degrees));
    SetChanged();
}

int ScenFormationSubGroup::GetEffectiveFormationType() const
{
    if (m_formationType != 11)
        return m_formationType;
    ScenForceFormation* owner = GetOwnerFormation();
    return owner ? owner->GetType() : 11;
}

// The range test relies on the guard roles being numbered without a gap from Advance Guard to
// Right Guard.
bool ScenFormationSubGroup::IsGuard(bool excludeInSitu) const
{
    if (m_role >= kRoleAdvanceGuard && m_role <= kRoleRightGuard)
        return true;
    return m_role == kRoleInSituGuard && !excludeInSitu;
}

void ScenFormationSubGroup::Reset()
{
    ScenForceGroup::Clear();
    m_owner.Set(nullptr);
    m_role = kRoleAdvanceGuard;
    m_frontage = 0;
    m_depth = 0;
    m_facing = CPodFloat();
    m_openOrder = true;
    m_formationType = 11;
    SetChanged();
}

// The destination must be another object, since it is emptied before anything is read from this
// one. The owner is copied too, so the copy names the same formation.
void ScenFormationSubGroup::CopyTo(ScenFormationSubGroup& destination) const
{
    destination.Reset();
    ScenForceGroup::CopyTo(destination);
    destination.m_owner = m_owner;
    destination.m_role = m_role;
    destination.m_offset = m_offset;
    destination.m_frontage = m_frontage;
    destination.m_depth = m_depth;
    destination.m_facing = m_facing;
    destination.m_openOrder = m_openOrder;
    destination.m_formationType = m_formationType;
    destination.SetChanged();
}

bool ScenFormationSubGroup::IsEquivalent(const ScenFormationSubGroup& other) const
{
    return IsSameTree(other) && m_role == other.m_role && m_frontage == other.m_frontage &&
           m_depth == other.m_depth && m_facing == other.m_facing && m_openOrder == other.m_openOrder &&
           m_formationType == other.m_formationType;
}

// The link has to hold both ways. Once the root unit's current task names another sub-group or
// none, this gives null, and the sub-formation, column order and column tail are unavailable.
ScenTask* ScenFormationSubGroup::GetOwnTask() const
{
    ScenRealForce* root = GetRootForce();
    ScenTask* task = root ? root->GetCurrentTask() : nullptr;
    return task && task->GetFormationSubGroup() == this ? task : nullptr;
}

ScenForceFormation* ScenFormationSubGroup::GetSubFormation() const
{
    ScenTask* task = GetOwnTask();
    return task && !IsSingleUnit() ? task->GetFormation() : nullptr;
}

bool ScenFormationSubGroup::HasColumnOrder() const
{
    ScenTask* task = GetOwnTask();
    if (!task)
        return false;
    // One unit is its own march order, but it still needs the task checked above.
    if (IsSingleUnit())
        return true;
    ScenForceFormation* formation = task->GetFormation();
    return formation && formation->IsColumnOrderComplete();
}

ScenRealForce* ScenFormationSubGroup::GetColumnTail() const
{
    // Starts at 1, which counts the owner's formation as already walked.
    return GetColumnTail(1);
}

ScenRealForce* ScenFormationSubGroup::GetColumnTail(int depth) const
{
    ScenTask* task = GetOwnTask();
    if (!task)
        return nullptr;
    ScenForceFormation* owner = GetOwnerFormation();
    ScenTask* ownerTask = owner ? owner->GetTask() : nullptr;
    // The tail is given only while the sub-group's task has the same type as the owner formation's
    // task.
    if (!ownerTask || task->GetType() != ownerTask->GetType())
        return nullptr;
    ScenMissionPlan* plan = task->GetMissionPlan();
    if (!plan || !plan->GetBossTask())
        return nullptr;
    // Comes before the chain limit, so a single unit is still given at the deepest level.
    if (IsSingleUnit())
        return GetRootForce();
    ScenForceFormation* formation = task->GetFormation();
    if (!formation || depth >= ScenForceFormation::kMaxChain)
        return nullptr;
    // Passes the raised count on, so that a walk through nested formations, or a loop of them,
    // comes to an end at the limit.
    return formation->GetLastColumnUnit(depth + 1);
}

bool SubGroupRoleLess::operator()(const ScenFormationSubGroup* a, const ScenFormationSubGroup* b) const
{
    return a->GetRole() < b->GetRole();
}

// Ranks Advance Guard, Main Guard, Left Guard, the other guards, the fillers and last the Rear
// Guard. Each test settles one rank for both sides, so the later ones can assume that neither
// sub-group has it; changing their order changes the march order.
bool MarchOrderLess::operator()(const ScenFormationSubGroup* a, const ScenFormationSubGroup* b) const
{
    const int ra = a->GetRole();
    const int rb = b->GetRole();
    // Two sub-groups of one leading role (a damaged file or a promotion can
    // bring them) go before each other neither way, so the stable sort keeps
    // their stored order.
    for (int leading : {kRoleAdvanceGuard, kRoleMainGuard}) {
        if (ra == leading)
            return rb != leading;
        if (rb == leading)
            return false;
    }
    if (ra == kRoleRearGuard)
        return false;
    if (rb == kRoleRearGuard)
        return true;
    if (ra == kRoleLeftGuard)
        return rb != kRoleLeftGuard;
    if (rb == kRoleLeftGuard)
        return false;
    const bool guardA = a->IsGuard(false);
    const bool guardB = b->IsGuard(false);
    if (guardA != guardB)
        return guardA;
    // Types 8 and 4 bring the Right Guard forward, type 2 the Centre Guard, and the rest,
    // including no formation, put the In Situ Guard last. Other pairs tie: in type 2 the Right and
    // In Situ Guards keep their stored order behind the Centre Guard.
    if (guardA) {
        const int type = formation ? formation->GetType() : 11;
        if (type == 8 || type == 4)
            return ra == kRoleRightGuard && rb != kRoleRightGuard;
        if (type == 2)
            return ra == kRoleCentreGuard && rb != kRoleCentreGuard;
        return ra != kRoleInSituGuard && rb == kRoleInSituGuard;
    }
    // Only fillers get this far. The nearer goes first, so 300 precedes 500, and the object ID
    // settles equal distances.
    if (a->GetOffsetDistance() != b->GetOffsetDistance())
        return a->GetOffsetDistance() < b->GetOffsetDistance();
    return a->GetObjectID() < b->GetObjectID();
}
