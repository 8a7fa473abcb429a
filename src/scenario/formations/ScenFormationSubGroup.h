#pragma once
// One sub-group of a formation: a force group with its role, offset, extent,
// facing and formation type.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "scenario/model/ScenForceGroup.h"

class ScenForceFormation;

enum ScenSubGroupRole : int32_t {
    kRoleAdvanceGuard = 0,
    kRoleMainGuard = 1,
    kRoleRearGuard = 2,
    kRoleLeftGuard = 3,
    kRoleCentreGuard = 4,
    kRoleRightGuard = 5,
    kRoleInSituGuard = 6,
    kRoleLineFiller = 7,
    kRoleSupportFiller = 8,
    kRoleInSituFiller = 9,
};

class ScenFormationSubGroup : public ScenForceGroup {
    POD_DECLARE_CLASS(ScenFormationSubGroup)

public:
    ScenFormationSubGroup();
    ~ScenFormationSubGroup() override;

    void Serialise(CPodArchive& archive) override;

    ScenForceFormation* GetOwnerFormation() const;
    void SetFormation(ScenForceFormation* formation);
    int GetRole() const { return m_role; }
    void SetRole(int role);
    const ZRPolarCoord<int32_t>& GetOffset() const { return m_offset; }
    void SetOffset(const ZRPolarCoord<int32_t>& offset);
    int GetFrontage() const { return m_frontage; }
    void SetFrontage(int frontage);
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth);
    CPodFloat GetFacing() const { return m_facing; }
    void SetFacing(CPodFloat facing);
    bool IsOpenOrder() const { return m_openOrder; }
    void SetOpenOrder(bool openOrder);
    // The sub-group's own formation type; 11 means the owner's.
    int GetFormationType() const { return m_formationType; }
    void SetFormationType(int formationType);
    bool HasOwnFormationType() const { return m_formationType != 11; }
    // The own type when not 11; else the owner's; else 11.
    int GetEffectiveFormationType() const;
    // Roles 0 to 5, and 6 unless In Situ Guards are left out.
    bool IsGuard(bool excludeInSitu) const;

private:
    CPodIDPtr<ScenForceFormation> m_owner;
    int32_t m_role = 0;
    ZRPolarCoord<int32_t> m_offset;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CPodFloat m_facing;
    bool m_openOrder = true;
    int32_t m_formationType = 11;
};
