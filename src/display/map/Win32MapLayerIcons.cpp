/*
 * Copies single map key icons out of one sheet bitmap and draws nothing while that sheet is empty.
 */
#include "display/map/Win32MapLayerIcons.h"

#include "platform/dc.h"

Win32MapLayerIcons::Win32MapLayerIcons(const std::string& path)
{
    if (!path.empty())
        m_sheet.LoadFromFile(path);
}

void Win32MapLayerIcons::DrawIcon(platform::DeviceContext& dc, int code, int32_t left, int32_t top) const
{
    // A negative code would give a cell outside the sheet. Code 25 is column 1, row 3, so its cell
    // starts at (27, 81).
    if (m_sheet.IsEmpty() || code < 0)
        return;
    const platform::Rect cell = GetIconRect(code);
    dc.BitBlt(left, top, kIconSize, kIconSize, m_sheet, cell.left, cell.top, platform::RasterOp::Copy);
}
