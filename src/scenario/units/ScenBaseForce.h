#pragma once
// A unit as every subsystem sees it: real units and the other side's intelligence copies.
#include "foundation/pod/PodPersistent.h"

class ScenBaseForce : public CPodPersistent {
    POD_DECLARE_CLASS(ScenBaseForce)

public:
    ScenBaseForce();
    ~ScenBaseForce() override;

    void Serialise(CPodArchive& archive) override;
};
