#pragma once
// The root of a loaded scenario or saved game: one object per scenario database.
#include "foundation/pod/PodPersistent.h"

class ScenScenario : public CPodPersistent {
    POD_DECLARE_CLASS(ScenScenario)

public:
    ScenScenario();
    ~ScenScenario() override;

    void Serialise(CPodArchive& archive) override;
};
