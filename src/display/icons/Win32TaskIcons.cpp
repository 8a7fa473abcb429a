/*
 * Maps a task type and state flags to a cell on the shared icon sheet and draws that cell
 * transparently, whole, trimmed or into a new bitmap. Both draw methods take their source from
 * GetCell, which relies on GetRow, so a change to the sheet's layout belongs in those two.
 */
#include "display/icons/Win32TaskIcons.h"

#include "display/icons/IconSheets.h"
#include "display/media/BetterBitmap.h"

Win32TaskIcons::Win32TaskIcons() : GameIcons(icon_sheets::kTaskIconsBitmap) {}

Win32TaskIcons& Win32TaskIcons::GetInstance()
{
    static Win32TaskIcons icons;
    return icons;
}

// Flags 13 (8 + 4 + 1) give 26 mod 16 = 10, plus 1, so row 11.
int32_t Win32TaskIcons::GetRow(int32_t flags) { return ((flags * 2) % 16) + ((flags / 8) % 2); }

platform::Rect Win32TaskIcons::GetCell(int32_t taskType, int32_t flags)
{
    const int32_t left = 16 * taskType, top = 17 * GetRow(flags);
    return {left, top, left + kIconWidth, top + kIconHeight};
}

void Win32TaskIcons::DrawTaskIcon(platform::DeviceContext& dc, platform::Point at, int32_t taskType, int32_t flags)
{
    // Both rings lie outside the icon, so a framed icon covers 19 x 20 pixels starting 2 above and
    // left of the point.
    if (flags & kFrameFlag) {
        const platform::Rect icon{at.x, at.y, at.x + kIconWidth, at.y + kIconHeight};
        dc.FrameRect(icon.Inflate(1, 1), platform::RGB(0, 255, 0));
        dc.FrameRect(icon.Inflate(2, 2), platform::RGB(0, 0, 0));
    }
    GameIconsDC icons(*this);
    icons.DrawTransparent(dc, at, GetCell(taskType, flags));
}

void Win32TaskIcons::DrawTaskIconInner(platform::DeviceContext& dc, platform::Point at, int32_t taskType,
                                       int32_t flags)
{
    const platform::Rect cell = GetCell(taskType, flags);
    GameIconsDC icons(*this);
    // The trimmed corner itself lands on the point, so callers add any inset; the frame flag has
    // no effect here.
    icons.DrawTransparent(dc, at, {cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 4});
}

void Win32TaskIcons::DrawIconFrame(platform::DeviceContext& dc, platform::Point at)
{
    const platform::Pen previous = dc.GetPen();
    dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(0, 255, 255)});
    dc.MoveTo(at.x, at.y);
    dc.LineTo(at.x + kIconWidth, at.y);
    dc.LineTo(at.x + kIconWidth, at.y + kIconHeight);
    dc.LineTo(at.x, at.y + kIconHeight);
    dc.LineTo(at.x, at.y);
    dc.SelectPen(previous);
}

std::unique_ptr<BetterBitmap> Win32TaskIcons::CreateTaskIconBitmap(int32_t taskType)
{
    auto bitmap = std::make_unique<BetterBitmap>();
    platform::DeviceContext screen;
    // On failure the caller still receives a non-null object, so a null test won't detect it.
    if (!CreateScreenCompatibleBitmap(*bitmap, screen, kIconWidth, kIconHeight))
        return bitmap;
    platform::DeviceContext memory;
    const platform::DrawSurface before = memory.Select(*bitmap);
    DrawTaskIcon(memory, {0, 0}, taskType, 0);
    // Deselects the bitmap before it is handed to the caller and the memory context ends.
    memory.Select(before);
    return bitmap;
}
