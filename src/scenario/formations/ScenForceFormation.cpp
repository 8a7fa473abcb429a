#include "scenario/formations/ScenForceFormation.h"

#include <algorithm>
#include <vector>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenForceFormation, CPodPersistent)

namespace {

constexpr int32_t kVersionColumnOrder = 149;
constexpr int32_t kVersionColumnComplete = 152;
constexpr int32_t kVersionScaleFactors = 154;

// The march order of two sub-groups within a formation of the given type.
bool MarchOrderLess(const ScenFormationSubGroup* a, const ScenFormationSubGroup* b, int formationType)
{
    const int ra = a->GetRole();
    const int rb = b->GetRole();
    for (int leading : {kRoleAdvanceGuard, kRoleMainGuard}) {
        if (ra == leading)
            return true;
        if (rb == leading)
            return false;
    }
    if (ra == kRoleRearGuard)
        return false;
    if (rb == kRoleRearGuard)
        return true;
    if (ra == kRoleLeftGuard)
        return true;
    if (rb == kRoleLeftGuard)
        return false;
    const bool guardA = a->IsGuard(false);
    const bool guardB = b->IsGuard(false);
    if (guardA != guardB)
        return guardA;
    if (guardA) {
        if (formationType == 8 || formationType == 4)
            return ra == kRoleRightGuard && rb != kRoleRightGuard;
        if (formationType == 2)
            return ra == kRoleCentreGuard && rb != kRoleCentreGuard;
        return ra != kRoleInSituGuard && rb == kRoleInSituGuard;
    }
    if (a->GetOffset().GetDistance() != b->GetOffset().GetDistance())
        return a->GetOffset().GetDistance() < b->GetOffset().GetDistance();
    return a->GetObjectID() < b->GetObjectID();
}

} // namespace

ScenForceFormation::ScenForceFormation() = default;

ScenForceFormation::~ScenForceFormation() = default;

void ScenForceFormation::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferAsByte(m_formationType);
    archive.TransferObject(m_subGroups);
    archive.Transfer(m_frontage);
    archive.Transfer(m_forwardExtent);
    archive.Transfer(m_depth);
    archive.Transfer(m_slowestSpeed[0]);
    archive.Transfer(m_slowestSpeed[1]);
    if (version >= kVersionColumnOrder) {
        archive.TransferObject(m_columnOrder);
        archive.TransferObject(m_task);
    }
    if (version >= kVersionColumnComplete)
        archive.Transfer(m_columnOrderComplete);
    if (version >= kVersionScaleFactors) {
        archive.Transfer(m_frontageMod);
        archive.Transfer(m_depthMod);
    }
}

void ScenForceFormation::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenTask* ScenForceFormation::GetTask() const
{
    return m_task.Get();
}

void ScenForceFormation::SetType(int formationType)
{
    m_formationType = formationType;
    SetChanged();
}

void ScenForceFormation::AddSubGroup(ScenFormationSubGroup* subGroup)
{
    m_subGroups.push_back(CPodIDPtr<ScenFormationSubGroup>(subGroup));
    SetChanged();
}

void ScenForceFormation::SetFrontage(int frontage)
{
    m_frontage = frontage;
    SetChanged();
}

void ScenForceFormation::SetDepth(int depth)
{
    m_depth = depth;
    SetChanged();
}

void ScenForceFormation::SetTask(ScenTask* task)
{
    m_task = task;
    SetChanged();
}

// The sub-groups' units are listed in force-tree order, so the order is not
// marked complete.
void ScenForceFormation::BuildColumnOrder()
{
    std::vector<ScenFormationSubGroup*> groups;
    for (const CPodIDPtr<ScenFormationSubGroup>& entry : m_subGroups)
        if (ScenFormationSubGroup* group = entry.Get())
            groups.push_back(group);
    const int type = m_formationType;
    std::stable_sort(groups.begin(), groups.end(),
                     [type](const ScenFormationSubGroup* a, const ScenFormationSubGroup* b) {
                         return MarchOrderLess(a, b, type);
                     });
    m_columnOrder.clear();
    for (ScenFormationSubGroup* group : groups) {
        std::vector<CPodPtr<ScenRealForce>> units;
        CollectForceGroupUnits(*group, units);
        for (const CPodPtr<ScenRealForce>& unit : units)
            m_columnOrder.push_back(CPodIDPtr<ScenRealForce>(unit.Get()));
    }
    m_columnOrderComplete = false;
    SetChanged();
}
