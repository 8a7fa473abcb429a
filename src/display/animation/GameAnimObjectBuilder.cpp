#include "display/animation/GameAnimObjectBuilder.h"

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimEliminatedUnitsHandler.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimSelections.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

GameAnimObjectBuilder::GameAnimObjectBuilder(ScenScenario* scenario) : m_scenario(scenario) {}

GameAnimObjectBuilder::GameAnimObjectBuilder(ScenSide* side) : m_side(side) {}

void GameAnimObjectBuilder::BuildForSide()
{
    AddCommonObjects();
    if (!m_side)
        return;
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
            AddRealForceHandler(side.Get(), 0, 0);
            AddEnemyForceHandler(side.Get(), -128, 2);
        }
}

void GameAnimObjectBuilder::AddCommonObjects()
{
    // The document owns the markers' handler: its tasks' markers leave it as
    // the plan goes, before the manager does.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (!document->GetGameTaskHandler())
            document->SetGameTaskHandler(new GameAnimGameTaskHandler());
    GameAnimManager::GetInstance().AddObject(new GameAnimSelections(), GameAnimSelections::kLayer);
}

void GameAnimObjectBuilder::AddRealForceHandler(ScenSide* side, int32_t layer, int32_t viewValue)
{
    auto* handler = new GameAnimRealForceHandler(side, viewValue);
    GameAnimManager::GetInstance().AddObject(handler, layer);
    side->SetRealForceAnimHandler(handler);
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
