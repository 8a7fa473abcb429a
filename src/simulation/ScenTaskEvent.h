#pragma once
// An event that carries out a step of a unit's task.
#include "simulation/ScenEvent.h"

class ScenTaskEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenTaskEvent)

public:
    ScenTaskEvent();
    ~ScenTaskEvent() override;

    void Serialise(CPodArchive& archive) override;
};
