#pragma once
// Draws what the player has selected over every other animated object: the
// selected units (their handlers leave them out), shifted while they are
// dragged, with yellow corners round each, and the selected way-points'
// icons with their drag frames. It reads the tool selection at every drawing
// and keeps nothing of its own.
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/ZRObserver.h"

class GameAnimForce;
class GameAnimWayPoint;

class GameAnimSelections : public GameAnimObject, public ZRObserver {
public:
    // Above units, orders and entry points.
    static constexpr int32_t kLayer = 383;

    // Watches the tool selections from now on.
    GameAnimSelections();

    // A drop of dragged units puts their symbols where the units now stand.
    void Update(int code, void* argument) override;

    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    bool StepsBesideInterface() const override { return true; }
    void MinuteUpdate() override {}

    // The animated units of the selected units, in selection order, on the
    // map or arriving.
    static std::vector<GameAnimForce*> CollectSelectedUnits();
    static std::vector<GameAnimWayPoint*> CollectSelectedWayPoints();
};
