/*
 * Supplies the Win32 drawer of crossing points through the base class's factory. Install has to
 * run before the first crossing points are created, or they will not be of this class.
 */
#include "display/animation/win32/Win32GameAnimCrossingPoints.h"

#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/icons/Win32CrossingPointIcons.h"
#include "scenario/model/ScenCrossingPoint.h"

GameAnimCrossingPoints* Win32GameAnimCrossingPoints::Create(CPodDatabase* database)
{
    return new Win32GameAnimCrossingPoints(database);
}

void Win32GameAnimCrossingPoints::Install() { GameAnimCrossingPoints::SetFactory(&Win32GameAnimCrossingPoints::Create); }

void Win32GameAnimCrossingPoints::DrawSymbol(GameAnimRefreshContext& context, ScenCrossingPoint& crossing)
{
    // The base class passes the general context. One of another type fails the cast, and nothing
    // is drawn.
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (!win32)
        return;
    Win32CrossingPointIcons::GetInstance().DrawCrossingPoint(win32->GetDC(), win32->MapToScreen(crossing.GetLocation()),
                                                             crossing.GetKind(), IsShownPrimed(crossing),
                                                             crossing.IsSelected());
}
