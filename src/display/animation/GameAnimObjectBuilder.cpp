/*
 * Creates the long-lived animated objects and hands them to the manager, the common ones first and
 * then the handlers of each side. The layers given here set what covers what: in a game the
 * destroyed units at -384 lie lowest, then the opposing units at -255, the contacts at -128 and
 * the player's units at 0. The side handlers are also stored in their side, from where
 * BuildForSide reads them back for the destroyed units' handler, so that one has to come last.
 */
#include "display/animation/GameAnimObjectBuilder.h"

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimCrossingPoints.h"
#include "display/animation/GameAnimEliminatedUnitsHandler.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/GameAnimSupplyEntryPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

GameAnimObjectBuilder::GameAnimObjectBuilder(ScenScenario* scenario) : m_scenario(scenario) {}

GameAnimObjectBuilder::GameAnimObjectBuilder(ScenSide* side) : m_side(side) {}

void GameAnimObjectBuilder::BuildForSide()
{
    AddCommonObjects();
    // A builder made with a scenario has no side and stops here, with just the common objects
    // made.
    if (!m_side)
        return;
    // The last argument is compared with the view's perspective when drawing. With units switched
    // on, perspective 0 shows the player's units and contacts, 2 the opposing side's units and
    // contacts, and 1 the real units of both without contacts.
    AddRealForceHandler(m_side, 0, 0);
    AddEnemyForceHandler(m_side, -128, 0);
    if (ScenSide* opposing = m_side->GetOpposingSide()) {
        AddRealForceHandler(opposing, -255, 2);
        AddEnemyForceHandler(opposing, -128, 2);
    }
    AddEliminatedUnitsHandler(m_side->GetRealForceAnimHandler(), m_side->GetEnemyForceAnimHandler(), -384);
}

void GameAnimObjectBuilder::BuildForScenario()
{
    AddCommonObjects();
    if (!m_scenario)
        return;
    for (const auto& side : m_scenario->GetSides())
        if (side.Get()) {
            // All sides share the values, so perspectives 0 and 1 both show every side's real
            // units, while 2 shows only the contacts.
            AddRealForceHandler(side.Get(), 0, 0);
            AddEnemyForceHandler(side.Get(), -128, 2);
        }
}

CPodDatabase* GameAnimObjectBuilder::GetDatabase() const
{
    if (m_scenario)
        return m_scenario->GetDatabase();
    return m_side ? m_side->GetDatabase() : nullptr;
}

void GameAnimObjectBuilder::AddCommonObjects()
{
    GameAnimManager& manager = GameAnimManager::GetInstance();
    // Without the platform's forms (a model-only program) there is nothing to draw them.
    if (GameAnimCrossingPoints* crossings = GameAnimCrossingPoints::Create(GetDatabase()))
        manager.AddObject(crossings, GameAnimCrossingPoints::kLayer);
    if (GameAnimSupplyEntryPoint* entryPoints = GameAnimSupplyEntryPoint::Create(GetDatabase()))
        manager.AddObject(entryPoints, GameAnimSupplyEntryPoint::kLayer);
    // A handler the document already has keeps the markers of the plan's
    // tasks; the manager holds it from now on.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GameAnimGameTaskHandler* handler = document ? document->GetGameTaskHandler() : nullptr;
    if (!handler) {
        handler = new GameAnimGameTaskHandler();
        if (document)
            document->SetGameTaskHandler(handler);
    }
    // A handler that has a manager is already in its map. A second entry would have it stepped
    // twice in each walk and deleted twice at the end.
    if (!handler->GetManager())
        manager.AddObject(handler, GameAnimGameTaskHandler::kLayer);
    manager.AddObject(new GameAnimSelections(), GameAnimSelections::kLayer);
}

void GameAnimObjectBuilder::AddRealForceHandler(ScenSide* side, int32_t layer, int32_t viewValue)
{
    auto* handler = new GameAnimRealForceHandler(side, viewValue);
    GameAnimManager::GetInstance().AddObject(handler, layer);
    side->SetRealForceAnimHandler(handler);
    // Filled last, when the handler has its manager, serial and layer and can be reached through
    // the side.
    handler->AddAllUnits();
}

void GameAnimObjectBuilder::AddEnemyForceHandler(ScenSide* side, int32_t layer, int32_t viewValue)
{
    auto* handler = new GameAnimEnemyForceHandler(side, viewValue);
    GameAnimManager::GetInstance().AddObject(handler, layer);
    side->SetEnemyForceAnimHandler(handler);
    handler->AddAllUnits();
}

void GameAnimObjectBuilder::AddEliminatedUnitsHandler(GameAnimRealForceHandler* units,
                                                      GameAnimEnemyForceHandler* contacts, int32_t layer)
{
    GameAnimManager::GetInstance().AddObject(new GameAnimEliminatedUnitsHandler(units, contacts), layer);
}
