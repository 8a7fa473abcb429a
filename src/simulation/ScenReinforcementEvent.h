#pragma once
// The arrival of a reinforcement: due at a minute drawn within its window, it
// holds the arriving force and the subordinates that come with it in a force
// group of its own until they have joined the side.
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "simulation/ScenEvent.h"

class ScenForceGroup;
class ScenReinforcement;

class ScenReinforcementEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenReinforcementEvent)

public:
    // What the game document tells its observers after an arrival.
    static constexpr int kReinforcementArrivedNotice = 558001;

    ScenReinforcementEvent();
    ~ScenReinforcementEvent() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the event's force group, then leaves as every event does.
    void Cancel() override;
    int GetTypeCode() const override { return 30; }
    // The arrival: the units land, join the side's on-map force and chain of
    // command and its planning, bases get their stocks, the side's supply
    // requirement grows and the player hears of it. A no-show, or an arrival
    // due at or after the end of the scenario, only lapses.
    void Process() override;
    // After every other event of its minute.
    CPodFloat GetOrderingValue() const override { return CPodFloat(2.0); }

    // Binds the event to the reinforcement, draws its minute within the window
    // and builds its force group in the event's database.
    void Initialise(ScenReinforcement* reinforcement);
    ScenReinforcement* GetReinforcement() const;
    ScenForceGroup* GetForceGroup() const;
    // Puts every unit of the group on the map.
    void PlaceUnits();
    // Every base of the group gets its initial stocks.
    void SeedBases();

private:
    CPodIDPtr<ScenReinforcement> m_reinforcement;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
};

// The depot of every base it visits starts from its initial stocks.
class SeedReinforcementBasesFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
};
