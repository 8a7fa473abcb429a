#include "display/animation/GameAnimObjectVisitor.h"

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimRefreshContext.h"

bool GameAnimObjectVisitor::EnterContainer(GameAnimObject&) { return true; }

void GameAnimRefreshVisitor::Visit(GameAnimObject& object)
{
    if (object.IsShown())
        object.Refresh(m_context);
}

bool GameAnimRefreshVisitor::EnterContainer(GameAnimObject& container)
{
    const ZRMapViewOptions& options = m_context.GetViewOptions();
    // The side view 1 shows every side's real units.
    if (const auto* units = dynamic_cast<const GameAnimRealForceHandler*>(&container))
        return options.GetUnits() && (options.GetPerspective() == 1 || options.GetPerspective() == units->GetViewValue());
    // Contacts only in their own side's view: the side view 1 shows the truth.
    if (const auto* contacts = dynamic_cast<const GameAnimEnemyForceHandler*>(&container))
        return options.GetUnits() && options.GetPerspective() == contacts->GetViewValue();
    // In a game the map view draws the player's tasks itself.
    if (dynamic_cast<const GameAnimGameTaskHandler*>(&container))
        return options.GetTasks() && !ScenarioDocument::CurrentIsGame();
    return true;
}
