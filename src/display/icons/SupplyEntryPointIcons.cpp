/*
 * Draws the supply entry point icon in its plain or highlighted form: the flag picks the cell's
 * top row, 0 or 17, and the shared instance draws that 15 x 15 cell transparently at the point.
 */
#include "display/icons/SupplyEntryPointIcons.h"

#include "display/icons/IconSheets.h"

SupplyEntryPointIcons::SupplyEntryPointIcons() : GameIcons(icon_sheets::kSupplyEntryPointsBitmap) {}

SupplyEntryPointIcons& SupplyEntryPointIcons::GetInstance()
{
    static SupplyEntryPointIcons icons;
    return icons;
}

platform::Rect SupplyEntryPointIcons::GetCell(bool highlight)
{
    const int32_t top = highlight ? kHighlightRow : 0;
    return {0, top, kIconSize, top + kIconSize};
}

void SupplyEntryPointIcons::DrawSupplyEntryPoint(platform::DeviceContext& dc, platform::Point at, bool highlight)
{
    GameIconsDC icons(*this);
    icons.DrawTransparent(dc, at, GetCell(highlight));
}
