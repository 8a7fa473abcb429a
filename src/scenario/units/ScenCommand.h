#pragma once
// A command: units under one HQ, belonging to a side and a player.
#include "foundation/pod/PodPersistent.h"

class ScenCommand : public CPodPersistent {
    POD_DECLARE_CLASS(ScenCommand)

public:
    ScenCommand();
    ~ScenCommand() override;

    void Serialise(CPodArchive& archive) override;
};
