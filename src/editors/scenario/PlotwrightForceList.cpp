/*
 * Ties the editor's force lists to the shared ToolSelections. The constructor attaches a list,
 * change notices reach ShowSelection only while the list is shown, and picks go back through the
 * static SelectSide and SelectUnit.
 */
#include "editors/scenario/PlotwrightForceList.h"

#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

PlotwrightForceList::PlotwrightForceList() { ToolSelections::GetInstance().Attach(this); }

void PlotwrightForceList::Update(int code, void* argument)
{
    (void)argument;
    if (code == ToolSelections::kChangeNotice && IsShown())
        ShowSelection();
}

void PlotwrightForceList::SelectSide(ScenSide* side)
{
    ToolSelections& selections = ToolSelections::GetInstance();
    if (!side || side == selections.GetSelectedSide())
        return;
    selections.Select(ToolSelectedSide(side));
    if (ToolSelections::Hooks().refreshPlanFromSide)
        ToolSelections::Hooks().refreshPlanFromSide(side);
}

void PlotwrightForceList::SelectUnit(ScenRealForce* unit)
{
    ToolSelections& selections = ToolSelections::GetInstance();
    if (!unit) {
        selections.Clear(ToolSelections::kClearUnits);
        return;
    }
    // The side goes first: SelectSide may rebuild the plan, and the unit is then selected on top
    // of that.
    if (unit->GetSide() != selections.GetSelectedSide())
        SelectSide(unit->GetSide());
    // a pick in a list is a pick of one unit, as a plain click on the map is
    selections.Clear(ToolSelections::kClearUnits);
    // A unit without a GameAnimForce leaves the unit selection empty.
    if (GameAnimForce* anim = unit->GetAnimForce())
        selections.Select(ToolSelectedForce(anim, 4));
}
