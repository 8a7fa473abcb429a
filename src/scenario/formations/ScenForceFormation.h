#pragma once
// The layout of a task's force on the ground: a few sub-groups at offsets
// from the task's location, the extent they cover and the order of march.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenFormationSubGroup;
class ScenRealForce;
class ScenTask;

class ScenForceFormation : public CPodPersistent {
    POD_DECLARE_CLASS(ScenForceFormation)

public:
    using SubGroupList = CPodVector<CPodIDPtr<ScenFormationSubGroup>>;

    ScenForceFormation();
    ~ScenForceFormation() override;

    void Serialise(CPodArchive& archive) override;
    // Takes the formation out of its database.
    virtual void Delete();

    int GetType() const { return m_formationType; }
    void SetType(int formationType);
    const SubGroupList& GetSubGroups() const { return m_subGroups; }
    void AddSubGroup(ScenFormationSubGroup* subGroup);
    int GetFrontage() const { return m_frontage; }
    void SetFrontage(int frontage);
    int GetForwardExtent() const { return m_forwardExtent; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth);
    CPodFloat GetFrontageMod() const { return m_frontageMod; }
    CPodFloat GetDepthMod() const { return m_depthMod; }
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);
    // (frontage + depth) / 4.
    int GetAreaRadius() const { return (m_frontage + m_depth) / 4; }
    const CPodVector<CPodIDPtr<ScenRealForce>>& GetColumnOrder() const { return m_columnOrder; }
    bool IsColumnOrderComplete() const { return m_columnOrderComplete; }
    // Does not mark the formation changed.
    void ClearColumnOrder() { m_columnOrder.clear(); }
    // Sorts the sub-groups into march order and lists their units head first.
    void BuildColumnOrder();

private:
    int32_t m_formationType = 11;
    SubGroupList m_subGroups;
    int32_t m_frontage = 0;
    int32_t m_forwardExtent = 0;
    int32_t m_depth = 0;
    CPodFloat m_slowestSpeed[2];
    CPodIDPtr<ScenTask> m_task;
    CPodVector<CPodIDPtr<ScenRealForce>> m_columnOrder;
    bool m_columnOrderComplete = false;
    CPodFloat m_frontageMod{1};
    CPodFloat m_depthMod{1};
};
