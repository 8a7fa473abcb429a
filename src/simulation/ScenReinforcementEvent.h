#pragma once
// The arrival of a reinforcement: due at a minute drawn within its window, it
// holds the arriving force and the subordinates that come with it in a force
// group of its own until they have joined the side.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenForceGroup;
class ScenReinforcement;

class ScenReinforcementEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenReinforcementEvent)

public:
    ScenReinforcementEvent();
    ~ScenReinforcementEvent() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the event's force group, then leaves as every event does.
    void Cancel() override;
    int GetTypeCode() const override { return 30; }
    // The arriving units join the side's on-map group and the side's tasks take
    // the new group; placing them on the ground, planning and supply are not
    // done here yet.
    void Process() override;
    // After every other event of its minute.
    CPodFloat GetOrderingValue() const override { return CPodFloat(2.0); }

    // Binds the event to the reinforcement, draws its minute within the window
    // and builds its force group in the event's database.
    void Initialise(ScenReinforcement* reinforcement);
    ScenReinforcement* GetReinforcement() const;
    ScenForceGroup* GetForceGroup() const;

private:
    CPodIDPtr<ScenReinforcement> m_reinforcement;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
};
