/*
 * Draws a unit through the Win32 context in three forms. The symbol and its outline marker stand
 * at the display position, while the eliminated marker stands at the unit's own location, so the
 * two places can differ. With any other kind of context the methods return without drawing.
 */
#include "display/animation/win32/Win32GameAnimForce.h"

#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/icons/Win32ForceIcons.h"
#include "scenario/units/ScenBaseForce.h"

GameAnimForce* Win32GameAnimForce::Create(ScenBaseForce* unit, GameAnimManager* manager)
{
    return new Win32GameAnimForce(unit, manager);
}

void Win32GameAnimForce::Install() { GameAnimForce::SetFactory(&Win32GameAnimForce::Create); }

void Win32GameAnimForce::DrawSymbol(GameAnimRefreshContext& context, bool colourFilter)
{
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (!win32)
        return;
    const ForceIconOptions options(context.GetViewOptions(), colourFilter);
    const platform::Point at = win32->MapToScreen(GetDisplayPosition());
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    // Choice 0 is the large icon and any other value the small one. DrawMarker makes the same
    // test, and the two must agree or the outline will not fit the symbol.
    if (context.GetViewOptions().GetIconSizeChoice() == 0)
        icons.DrawForceIcon(win32->GetDC(), at, GetData(), options);
    else
        icons.DrawSmallForceIcon(win32->GetDC(), at, GetData(), options);
}

void Win32GameAnimForce::DrawSymbolAtUnit(GameAnimRefreshContext& context, bool selected)
{
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    // The location is read from the unit itself, so without a unit there is no place to draw at.
    if (!win32 || !GetForce())
        return;
    Win32ForceIcons::DrawEliminatedMarker(win32->GetDC(), win32->MapToScreen(GetForce()->GetLocation()), GetData(),
                                          selected);
}

void Win32GameAnimForce::DrawMarker(GameAnimRefreshContext& context)
{
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (!win32)
        return;
    const platform::Point centre = win32->MapToScreen(GetDisplayPosition());
    if (context.GetViewOptions().GetIconSizeChoice() == 0)
        Win32ForceIcons::DrawOutlineMarker(win32->GetDC(), centre);
    else
        Win32ForceIcons::DrawSmallOutlineMarker(win32->GetDC(), centre);
}
