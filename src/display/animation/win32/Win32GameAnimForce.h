#pragma once
// The animated unit of the map views: draws the unit's symbol through the
// view's device context with the one symbol drawer.
#include "display/animation/GameAnimForce.h"

class Win32GameAnimForce : public GameAnimForce {
public:
    Win32GameAnimForce(ScenBaseForce* unit, GameAnimManager* manager) : GameAnimForce(unit, manager) {}

    // The factory that the unit handlers use.
    static GameAnimForce* Create(ScenBaseForce* unit, GameAnimManager* manager);
    // Makes Create the factory of GameAnimForce::Create.
    static void Install();

    void DrawSymbol(GameAnimRefreshContext& context, bool colourFilter) override;
    void DrawSymbolAtUnit(GameAnimRefreshContext& context, bool selected) override;
    void DrawMarker(GameAnimRefreshContext& context) override;
};
