#pragma once
// One minute of a unit's march along its task's route: the route has planned
// where the unit gets to; the event puts it there and commits the step.
#include "foundation/base/ZRGeometry.h"
#include "simulation/ScenTaskEvent.h"

class ScenMoveEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS(ScenMoveEvent)

public:
    ScenMoveEvent();
    ~ScenMoveEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventMove; }
    CPodFloat GetExertionFactor() const override;
    void ExecuteStep() override;

    const ZRPoint<int32_t>& GetDestination() const { return destination; }
    void SetDestination(const ZRPoint<int32_t>& point);
    // Cohesion drifts towards the level the formation holds on the move.
    void UpdateMovingCohesion(CPodFloat level);

protected:
    bool ReadUnitAheadItself(int32_t dataVersion) const override;

private:
    ZRPoint<int32_t> destination{0, 0};
};
