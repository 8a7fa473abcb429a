#pragma once
// A tree of units by chain of command.
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenRealForce;

class ScenForceGroup : public CPodPersistent {
    POD_DECLARE_CLASS(ScenForceGroup)

public:
    ScenForceGroup();
    ~ScenForceGroup() override;

    void Serialise(CPodArchive& archive) override;

    bool HasRootForce() const { return !rootForce.IsNull(); }
    ScenRealForce* GetRootForce() const;
    void SetRootForce(ScenRealForce* unit);

private:
    CPodIDPtr<ScenRealForce> rootForce;
};
