#include "display/animation/win32/Win32GameAnimForce.h"

#include <string>

#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/icons/Win32ForceIcons.h"
#include "platform/dc.h"
#include "scenario/units/ScenBaseForce.h"

GameAnimForce* Win32GameAnimForce::Create(ScenBaseForce* unit, GameAnimManager* manager)
{
    return new Win32GameAnimForce(unit, manager);
}

void Win32GameAnimForce::Install() { GameAnimForce::SetFactory(&Win32GameAnimForce::Create); }

void Win32GameAnimForce::DrawSymbol(GameAnimRefreshContext& context, bool)
{
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    ScenBaseForce* unit = GetForce();
    if (!win32 || !unit)
        return;
    const bool small = context.GetViewOptions().GetIconSizeChoice() != 0;
    const int32_t width = small ? kSmallSymbolSize : kSymbolWidth;
    const int32_t height = small ? kSmallSymbolSize : kSymbolHeight;
    const platform::Point at = win32->MapToScreen(GetDisplayPosition());
    const platform::Rect box{at.x, at.y, at.x + width, at.y + height};

    const platform::Color fill = unit->GetCommandBackgroundColour().GetColor();
    const platform::Color text = unit->GetCommandTextColour().GetColor();
    platform::DeviceContext& dc = win32->GetDC();
    dc.FillRect(box, fill);
    dc.FrameRect(box, platform::RGB(0, 0, 0));

    const char* name = unit->GetName();
    const std::string label = name ? name : "";
    if (label.empty())
        return;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    const int32_t textWidth = Win32ForceIcons::GetTextWidth(label);
    const int32_t x = textWidth < width - 2 ? box.left + (width - textWidth) / 2 : box.left + 2;
    const int32_t y = box.top + (height - Win32ForceIcons::kGlyphHeight) / 2;
    Win32ForceIcons::GetInstance().DrawText(dc, {x, y}, label, text);
    dc.RestoreDC(saved);
}
