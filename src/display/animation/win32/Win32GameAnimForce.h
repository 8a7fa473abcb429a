#pragma once
// The animated unit of the map views: draws through the view's device context.
// The unit's symbol is a box in its command's colours with the unit's name,
// until the symbol drawer draws the unit's own symbol.
#include "display/animation/GameAnimForce.h"

class Win32GameAnimForce : public GameAnimForce {
public:
    Win32GameAnimForce(ScenBaseForce* unit, GameAnimManager* manager) : GameAnimForce(unit, manager) {}

    // The factory that the unit handlers use.
    static GameAnimForce* Create(ScenBaseForce* unit, GameAnimManager* manager);
    // Makes Create the factory of GameAnimForce::Create.
    static void Install();

    void DrawSymbol(GameAnimRefreshContext& context, bool colourFilter) override;
};
