#pragma once
// Draws what the player has selected over every other animated object: the
// selected units (their handlers leave them out), shifted while they are
// dragged, with yellow corners round each, and the selected way-points'
// icons with their drag frames. It reads the tool selection at every drawing
// and keeps nothing of its own.
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"

class GameAnimForce;
class GameAnimWayPoint;

class GameAnimSelections : public GameAnimObject {
public:
    // Above units, orders and entry points.
    static constexpr int32_t kLayer = 383;

    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    void MinuteUpdate() override {}

    // The animated units of the selected units, in selection order, on the
    // map or arriving.
    static std::vector<GameAnimForce*> CollectSelectedUnits();
    static std::vector<GameAnimWayPoint*> CollectSelectedWayPoints();
    // While the threat tool is active and one real unit is selected: a line
    // from each enemy that threatens it, black under the threat's colour.
    static void DrawThreatLines(GameAnimRefreshContext& context);
    // Yellow for the least threat to red for the greatest.
    static ZRColor ThreatColour(CPodFloat intensity);
};
