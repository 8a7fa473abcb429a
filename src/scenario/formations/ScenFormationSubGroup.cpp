#include "scenario/formations/ScenFormationSubGroup.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/formations/ScenForceFormation.h"

POD_IMPLEMENT_CLASS(ScenFormationSubGroup, ScenForceGroup)

ScenFormationSubGroup::ScenFormationSubGroup() = default;

ScenFormationSubGroup::~ScenFormationSubGroup() = default;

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

ScenForceFormation* ScenFormationSubGroup::GetOwnerFormation() const
{
    return m_owner.Get();
}

namespace {
template <class T, class V>
void Assign(ScenFormationSubGroup& group, T& member, const V& value)
{
    member = value;
    group.SetChanged();
}
} // namespace

void ScenFormationSubGroup::SetFormation(ScenForceFormation* formation) { Assign(*this, m_owner, formation); }
void ScenFormationSubGroup::SetRole(int role) { Assign(*this, m_role, role); }
void ScenFormationSubGroup::SetOffset(const ZRPolarCoord<int32_t>& offset) { Assign(*this, m_offset, offset); }
void ScenFormationSubGroup::SetFrontage(int frontage) { Assign(*this, m_frontage, frontage); }
void ScenFormationSubGroup::SetDepth(int depth) { Assign(*this, m_depth, depth); }
void ScenFormationSubGroup::SetFacing(CPodFloat facing) { Assign(*this, m_facing, facing); }
void ScenFormationSubGroup::SetOpenOrder(bool openOrder) { Assign(*this, m_openOrder, openOrder); }
void ScenFormationSubGroup::SetFormationType(int formationType) { Assign(*this, m_formationType, formationType); }

int ScenFormationSubGroup::GetEffectiveFormationType() const
{
    if (m_formationType != 11)
        return m_formationType;
    ScenForceFormation* owner = GetOwnerFormation();
    return owner ? owner->GetType() : 11;
}

bool ScenFormationSubGroup::IsGuard(bool excludeInSitu) const
{
    if (m_role >= kRoleAdvanceGuard && m_role <= kRoleRightGuard)
        return true;
    return m_role == kRoleInSituGuard && !excludeInSitu;
}
