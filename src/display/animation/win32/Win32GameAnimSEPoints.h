#pragma once
// The supply entry points of the map views, drawn with the entry point icons.
#include "display/animation/GameAnimSupplyEntryPoint.h"

class Win32GameAnimSEPoints : public GameAnimSupplyEntryPoint {
public:
    explicit Win32GameAnimSEPoints(CPodDatabase* database) : GameAnimSupplyEntryPoint(database) {}

    static GameAnimSupplyEntryPoint* Create(CPodDatabase* database);
    // Makes Create the factory of GameAnimSupplyEntryPoint::Create.
    static void Install();

    void DrawSymbol(GameAnimRefreshContext& context, ScenSupplyEntryPoint& entryPoint) override;
};
