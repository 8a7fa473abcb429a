#pragma once
// A player of a command: a human or the computer.
#include "foundation/pod/PodPersistent.h"

class ScenPlayer : public CPodPersistent {
    POD_DECLARE_CLASS(ScenPlayer)

public:
    ScenPlayer();
    ~ScenPlayer() override;

    void Serialise(CPodArchive& archive) override;
};
