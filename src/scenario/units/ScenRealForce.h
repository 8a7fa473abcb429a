#pragma once
// A unit of the order of battle as the simulation runs it.
#include "scenario/units/ScenBaseForce.h"

class ScenRealForce : public ScenBaseForce {
    POD_DECLARE_CLASS(ScenRealForce)

public:
    ScenRealForce();
    ~ScenRealForce() override;

    void Serialise(CPodArchive& archive) override;
};
