#pragma once
// The crossing points of the map views, drawn with the crossing icons: red
// when primed for demolition, framed when selected.
#include "display/animation/GameAnimCrossingPoints.h"

class Win32GameAnimCrossingPoints : public GameAnimCrossingPoints {
public:
    explicit Win32GameAnimCrossingPoints(CPodDatabase* database) : GameAnimCrossingPoints(database) {}

    static GameAnimCrossingPoints* Create(CPodDatabase* database);
    // Makes Create the factory of GameAnimCrossingPoints::Create.
    static void Install();

    void DrawSymbol(GameAnimRefreshContext& context, ScenCrossingPoint& crossing) override;
};
