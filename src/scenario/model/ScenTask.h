#pragma once
// An order of a player or of the computer.
#include "foundation/pod/PodPersistent.h"

class ScenTask : public CPodPersistent {
    POD_DECLARE_CLASS(ScenTask)

public:
    ScenTask();
    ~ScenTask() override;

    void Serialise(CPodArchive& archive) override;
};
