/*
 * Draws a crossing point icon from a cell found by arithmetic: the kind gives the column, red
 * moves it 85 pixels right and selected 16 pixels down. Kind 2, red and selected, gives the cell
 * (119, 16) to (135, 32).
 */
#include "display/icons/Win32CrossingPointIcons.h"

#include "display/icons/IconSheets.h"

Win32CrossingPointIcons::Win32CrossingPointIcons() : GameIcons(icon_sheets::kCrossingPointsBitmap) {}

Win32CrossingPointIcons& Win32CrossingPointIcons::GetInstance()
{
    static Win32CrossingPointIcons icons;
    return icons;
}

platform::Rect Win32CrossingPointIcons::GetCell(int32_t kind, bool red, bool selected)
{
    const int32_t left = kColumnStep * kind + (red ? kRedOffset : 0);
    const int32_t top = selected ? kIconSize : 0;
    return {left, top, left + kIconSize, top + kIconSize};
}

void Win32CrossingPointIcons::DrawCrossingPoint(platform::DeviceContext& dc, platform::Point at, int32_t kind,
                                                bool red, bool selected)
{
    GameIconsDC icons(*this);
    icons.DrawTransparent(dc, at, GetCell(kind, red, selected));
}
