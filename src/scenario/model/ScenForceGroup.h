#pragma once
// A tree of units by chain of command.
#include "foundation/pod/PodPersistent.h"

class ScenForceGroup : public CPodPersistent {
    POD_DECLARE_CLASS(ScenForceGroup)

public:
    ScenForceGroup();
    ~ScenForceGroup() override;

    void Serialise(CPodArchive& archive) override;
};
