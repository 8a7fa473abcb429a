#pragma once
// An order of a player or of the computer.
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenRealForce;

class ScenTask : public CPodPersistent {
    POD_DECLARE_CLASS(ScenTask)

public:
    ScenTask();
    ~ScenTask() override;

    void Serialise(CPodArchive& archive) override;

    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    // The unit that carries out the task: the root force of its force group.
    ScenRealForce* GetForce() const;

private:
    CPodIDPtr<ScenForceGroup> forceGroup;
};
