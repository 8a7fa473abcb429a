#pragma once
// One sub-group of a formation: a force group with its role, offset, extent,
// facing and formation type.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "scenario/model/ScenForceGroup.h"

class ScenForceFormation;
class ScenTask;

enum SubGroupRole : int32_t {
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

inline constexpr int kSubGroupRoleCount = 10;

// Whole degrees to radians in fixed point: degrees x pi (raw 12868) / 180;
// 60 gives raw 4289, 180 gives 12868, 300 gives 21446.
CPodFloat DegreesToRadians(int degrees);

// The text the game shows for a role; "" outside 0..9.
const char* GetSubGroupRoleText(int role);

class ScenFormationSubGroup : public ScenForceGroup {
    POD_DECLARE_CLASS(ScenFormationSubGroup)

public:
    ScenFormationSubGroup();
    ~ScenFormationSubGroup() override;

    void Serialise(CPodArchive& archive) override;
    // Clears the sub-group from every task of its database that names it, then
    // takes it out of the database.
    void Delete() override;
    // The same with the tasks that name it already found (the formation's
    // deletions walk the database once for all their sub-groups).
    void DeleteNamedBy(const std::vector<ScenTask*>& tasks);

    ScenForceFormation* GetOwnerFormation() const;
    void SetFormation(ScenForceFormation* formation);
    int GetRole() const { return m_role; }
    void SetRole(int role);
    const ZRPolarCoord<int32_t>& GetOffset() const { return m_offset; }
    void SetOffset(const ZRPolarCoord<int32_t>& offset);
    CPodFloat GetOffsetAngle() const { return m_offset.GetAngle(); }
    int GetOffsetDistance() const { return m_offset.GetDistance(); }
    void SetOffsetDistance(int distance);
    // The distance stays.
    void SetOffsetAngleDegrees(int degrees);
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
    // A guard that marches ahead of the headquarters (any guard but the Rear Guard).
    bool IsLeadingGuard() const { return IsGuard(false) && m_role != kRoleRearGuard; }
    bool IsSingleUnit() const { return GetChildCount() == 0; }

    // Clears the force tree and every field but the offset.
    void Reset();
    void CopyTo(ScenFormationSubGroup& destination) const;
    // Same tree, role, extent, facing, open order and own type; offset and owner
    // are not compared.
    bool IsEquivalent(const ScenFormationSubGroup& other) const;

    // The formation of the task that the root unit carries out in this
    // sub-group, when the group has subordinates.
    ScenForceFormation* GetSubFormation() const;
    // Whether the march order of the sub-group's units is known.
    bool HasColumnOrder() const;
    // The unit at the tail of the sub-group on the march, or null.
    ScenRealForce* GetColumnTail() const;
    // depth counts the formations walked so far; a chain that reaches
    // ScenForceFormation::kMaxChain answers null.
    ScenRealForce* GetColumnTail(int depth) const;

private:
    // The root unit's current task when it names this sub-group, or null.
    ScenTask* GetOwnTask() const;

    CPodIDPtr<ScenForceFormation> m_owner;
    int32_t m_role = kRoleAdvanceGuard;
    ZRPolarCoord<int32_t> m_offset;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CPodFloat m_facing;
    bool m_openOrder = true;
    int32_t m_formationType = 11;
};

// Role code ascending (for stable sorts).
struct SubGroupRoleLess {
    bool operator()(const ScenFormationSubGroup* a, const ScenFormationSubGroup* b) const;
};

// The march order of two sub-groups of a formation, whose type breaks ties
// between the side guards. Sub-groups that neither goes before keep their
// order under the formation's stable sort.
struct MarchOrderLess {
    const ScenForceFormation* formation = nullptr;
    bool operator()(const ScenFormationSubGroup* a, const ScenFormationSubGroup* b) const;
};
