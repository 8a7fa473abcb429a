#include "display/animation/GameAnimForce.h"

#include "app/documents/ScenarioDocument.h"
#include "scenario/units/ScenBaseForce.h"

void GameAnimForce::UpdateFromUnit(ScenBaseForce& unit, bool force)
{
    if (unit.IsDisplayChanged() && (force || unit.IsOnMap() || !ScenarioDocument::CurrentIsGame()))
        m_data.Refresh(unit);
    unit.SetDisplayChanged(false);
}
