#pragma once
// Draws the supply entry points of the scenario, read again from its
// database at every redraw. In a game only the player's side's entry points
// of its current reinforcement schedule show, with the lines to the units a
// selected one supplies; in the editor every entry point of the document's
// side shows, with a frame where a dragged one will land.
#include <cstdint>

#include "display/animation/GameAnimObject.h"

class CPodDatabase;
class ScenSupplyEntryPoint;

class GameAnimSupplyEntryPoint : public GameAnimObject {
public:
    // Over units and orders.
    static constexpr int32_t kLayer = 255;

    explicit GameAnimSupplyEntryPoint(CPodDatabase* database) : m_database(database) {}

    // The platform's form, which draws; the game library installs it.
    using Factory = GameAnimSupplyEntryPoint* (*)(CPodDatabase* database);
    static void SetFactory(Factory factory);
    // Null without an installed form.
    static GameAnimSupplyEntryPoint* Create(CPodDatabase* database);

    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    bool StepsBesideInterface() const override { return true; }
    void MinuteUpdate() override {}
    // The icon with its top-left at the context's offset from the point.
    virtual void DrawSymbol(GameAnimRefreshContext& context, ScenSupplyEntryPoint& entryPoint)
    {
        (void)context;
        (void)entryPoint;
    }

private:
    void RefreshGame(GameAnimRefreshContext& context);
    void RefreshEditor(GameAnimRefreshContext& context);

    CPodDatabase* m_database;
    bool m_firstRefresh = true;
};
