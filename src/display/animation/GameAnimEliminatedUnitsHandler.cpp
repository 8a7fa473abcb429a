/*
 * Passes the redraw on to whichever of its two handlers is set, and returns true even when neither
 * had a destroyed unit to mark.
 */
#include "display/animation/GameAnimEliminatedUnitsHandler.h"

#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimRefreshContext.h"

bool GameAnimEliminatedUnitsHandler::Refresh(GameAnimRefreshContext& context)
{
    if (!context.GetViewOptions().GetEliminatedUnits())
        return false;
    if (m_units)
        m_units->DrawEliminated(context);
    if (m_contacts)
        m_contacts->DrawEliminated(context);
    return true;
}
