#pragma once
// The commander of a unit.
#include "foundation/pod/PodPersistent.h"

class ScenCommander : public CPodPersistent {
    POD_DECLARE_CLASS(ScenCommander)

public:
    ScenCommander();
    ~ScenCommander() override;

    void Serialise(CPodArchive& archive) override;
};
