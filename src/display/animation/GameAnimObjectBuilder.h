#pragma once
// The one pass that makes the long-lived animated objects of a scenario
// opened in the editor and ties each side to the handler of its units. A
// short-lived object: made, run once, destroyed; what it made stays with the
// manager and the document.
#include <cstdint>

class CPodDatabase;
class GameAnimEnemyForceHandler;
class GameAnimRealForceHandler;
class ScenScenario;
class ScenSide;

class GameAnimObjectBuilder {
public:
    // The editor's form.
    explicit GameAnimObjectBuilder(ScenScenario* scenario);
    // The game's form, for the player's side.
    explicit GameAnimObjectBuilder(ScenSide* side);
    virtual ~GameAnimObjectBuilder() = default;
    GameAnimObjectBuilder(const GameAnimObjectBuilder&) = delete;
    GameAnimObjectBuilder& operator=(const GameAnimObjectBuilder&) = delete;

    // The common objects, then for every side of the scenario in its order its
    // unit handler at layer 0.
    void BuildForScenario();
    // The common objects, the player's side's unit handler at layer 0 and the
    // opposing side's at layer -255, which only the opposing and the actual
    // views show.
    void BuildForSide();

    // The crossing points, the supply entry points, the order markers'
    // handler (kept by the current document) and the selection marks.
    void AddCommonObjects();
    // The database of the scenario, or else of the side.
    CPodDatabase* GetDatabase() const;
    // Made, handed to the manager at the layer, stored in the side, filled.
    void AddRealForceHandler(ScenSide* side, int32_t layer, int32_t viewValue);
    // The side's contacts' handler at the layer, stored in the side, with an
    // animated unit for each contact.
    void AddEnemyForceHandler(ScenSide* side, int32_t layer, int32_t viewValue);
    // The destroyed units' markers of the two handlers at the layer.
    void AddEliminatedUnitsHandler(GameAnimRealForceHandler* units, GameAnimEnemyForceHandler* contacts,
                                   int32_t layer);

private:
    ScenScenario* m_scenario = nullptr;
    ScenSide* m_side = nullptr;
};
