#pragma once
// A crossing's own minute-by-minute event: it serves the plans that deny,
// secure or bridge the crossing while any of them remains. Engineers prime
// and remove the charges, a threatened defender blows the crossing, bridging
// engineers add work. The two respond events hand a demolition or a finished
// construction back to the crossing a minute later.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenCrossingPoint;
class ScenMissionPlan;
class ScenRealForce;

class ScenCrossingEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenCrossingEvent)

public:
    ScenCrossingEvent();
    ~ScenCrossingEvent() override;

    void Serialise(CPodArchive& archive) override;
    // The crossing forgets it when it is the crossing's pending event.
    void Cancel() override;
    int GetTypeCode() const override { return kEventCrossing; }
    void Process() override;

    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);

    // Whether a threatened denying plan blew the crossing.
    bool CheckDemolition();
    bool AttemptDemolition(ScenMissionPlan* plan, ScenRealForce* unit);
    void UpdatePriming();
    void UpdateConstruction();
    // 0.33 in darkness up to 1.0 in full visibility.
    static CPodFloat GetVisibilityWeight();
    // The primed level after a minute's priming gain and unpriming loss: the net
    // change held to [-10 x max rate, max rate], the level to [0, capacity].
    static int32_t GetNextPrimedLevel(CPodFloat primed, CPodFloat capacity, CPodFloat gain, CPodFloat loss,
                                      CPodFloat maxPrime);

private:
    CPodIDPtr<ScenCrossingPoint> crossingPoint;
};

// The stored form of both respond events carries the kind before from this
// data version on.
inline constexpr int32_t kCrossingKindBeforeVersion = 115;

class ScenRespondToBlownCrossingEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenRespondToBlownCrossingEvent)

public:
    ScenRespondToBlownCrossingEvent();
    ~ScenRespondToBlownCrossingEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventRespondToBlownCrossing; }
    void Process() override;

    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    int32_t GetKindBefore() const { return kindBefore; }
    void SetKindBefore(int32_t kind);
    // The kind passed on: the stored one, else (a file of 114 or less) the
    // crossing's current kind.
    int32_t GetEffectiveKindBefore() const;

private:
    CPodIDPtr<ScenCrossingPoint> crossingPoint;
    int32_t kindBefore = -1;
};

class ScenRespondToUpgradedCrossingEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenRespondToUpgradedCrossingEvent)

public:
    ScenRespondToUpgradedCrossingEvent();
    ~ScenRespondToUpgradedCrossingEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventRespondToConstructedCrossing; }
    void Process() override;

    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    int32_t GetKindBefore() const { return kindBefore; }
    void SetKindBefore(int32_t kind);
    int32_t GetEffectiveKindBefore() const;

private:
    CPodIDPtr<ScenCrossingPoint> crossingPoint;
    int32_t kindBefore = -1;
};
