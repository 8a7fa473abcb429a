#pragma once
// A scheduled event of the simulation.
#include "foundation/pod/PodPersistent.h"

class ScenEvent : public CPodPersistent {
    POD_DECLARE_CLASS(ScenEvent)

public:
    ScenEvent();
    ~ScenEvent() override;

    void Serialise(CPodArchive& archive) override;
};
