/*
 * Draws a supply entry point on a map view, turning its map location into device pixels and
 * handing it to the shared icon set. Install must run before the base class can create these
 * objects through Create.
 */
#include "display/animation/win32/Win32GameAnimSEPoints.h"

#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/icons/SupplyEntryPointIcons.h"
#include "scenario/model/ScenSupplyEntryPoint.h"

GameAnimSupplyEntryPoint* Win32GameAnimSEPoints::Create(CPodDatabase* database)
{
    return new Win32GameAnimSEPoints(database);
}

void Win32GameAnimSEPoints::Install() { GameAnimSupplyEntryPoint::SetFactory(&Win32GameAnimSEPoints::Create); }

void Win32GameAnimSEPoints::DrawSymbol(GameAnimRefreshContext& context, ScenSupplyEntryPoint& entryPoint)
{
    // GetDC and MapToScreen belong to the Win32 context, so with another kind of context nothing
    // is drawn.
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (!win32)
        return;
    SupplyEntryPointIcons::GetInstance().DrawSupplyEntryPoint(win32->GetDC(), win32->MapToScreen(entryPoint.GetLocation()),
                                                              entryPoint.GetToolFlag());
}
