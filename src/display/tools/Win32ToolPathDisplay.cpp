/*
 * Draws the route first and the reached cells after it, so the red pixels lie on top of the line.
 * To avoid walking the whole grid, the clip box is converted back into a range of cells.
 */
#include "display/tools/Win32ToolPathDisplay.h"

#include <algorithm>

#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "platform/dc.h"

void Win32ToolPathDisplay::Draw(Win32GameAnimRefreshContext& context) const
{
    if (!GetPoints().empty())
        context.DrawRouteGreen(GetPoints());
    const ToolReachedCells& grid = GetReachedCells();
    // A display without reached cells ends here with its route drawn; this also keeps a cell size
    // of 0 out of the division below.
    if (grid.cellSize <= 0 || grid.columns <= 0)
        return;
    platform::DeviceContext& dc = context.GetDC();
    const platform::Rect clip = dc.GetClipBox();
    const int32_t c = grid.cellSize;
    const int32_t scale = int32_t(1) << (context.GetViewOptions().GetScaleStep() & 31);
    // The screen position of map point (0, 0): the conversion is a shift and
    // an offset, so the cells that can fall in the clip box are a range.
    const platform::Point zero = context.MapToScreen(0, 0);
    const auto range = [&](int32_t low, int32_t high, int32_t origin, int count, int& first, int& last) {
        // With the origin at 100, scale 4 and cells of 50, a clip edge at 300 gives 200 * 4 / 50 =
        // 16, widened to 15. The spare cell on each side makes up for rounding, and the 64-bit
        // product cannot overflow.
        first = std::max(0, int((int64_t(low - origin) * scale) / c) - 1);
        last = std::min(count - 1, int((int64_t(high - origin) * scale) / c) + 1);
    };
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    range(clip.left, clip.right, zero.x, grid.columns, firstColumn, lastColumn);
    range(clip.top, clip.bottom, zero.y, grid.rows, firstRow, lastRow);
    const platform::Color red = platform::RGB(255, 0, 0);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (grid.IsReached(column, row)) {
                const platform::Point at = context.MapToScreen(column * c + c / 2, row * c + c / 2);
                // Drops the spare cells that fall outside the clip box.
                if (at.x >= clip.left && at.x < clip.right && at.y >= clip.top && at.y < clip.bottom)
                    dc.SetPixel(at.x, at.y, red);
            }
}
