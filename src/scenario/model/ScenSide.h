#pragma once
// One side of a scenario: its force trees, tasks, pictures and supply.
#include "foundation/pod/PodPersistent.h"

class ScenSide : public CPodPersistent {
    POD_DECLARE_CLASS(ScenSide)

public:
    ScenSide();
    ~ScenSide() override;

    void Serialise(CPodArchive& archive) override;
};
