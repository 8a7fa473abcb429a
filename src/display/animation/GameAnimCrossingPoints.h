#pragma once
// Draws the bridges, ferries and fords of the scenario under everything
// else, read again from its database at every redraw.
#include <cstdint>

#include "display/animation/GameAnimObject.h"

class CPodDatabase;
class ScenCrossingPoint;

class GameAnimCrossingPoints : public GameAnimObject {
public:
    static constexpr int32_t kLayer = -512;

    explicit GameAnimCrossingPoints(CPodDatabase* database) : m_database(database) {}

    using Factory = GameAnimCrossingPoints* (*)(CPodDatabase* database);
    static void SetFactory(Factory factory);
    // Null without an installed form.
    static GameAnimCrossingPoints* Create(CPodDatabase* database);

    // A crossing is shown primed once more than half its capacity is prepared
    // for demolition; a plain crossing, of no capacity, at its first point.
    static bool IsShownPrimed(const ScenCrossingPoint& crossing);

    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    bool StepsBesideInterface() const override { return true; }
    void MinuteUpdate() override {}
    virtual void DrawSymbol(GameAnimRefreshContext& context, ScenCrossingPoint& crossing)
    {
        (void)context;
        (void)crossing;
    }

private:
    CPodDatabase* m_database;
};
