#pragma once
// The task icons (sheet 1073): 15 x 16 icons on a 16 x 17 grid, the column the
// task type (or the way-point icons 19 and 27), the row chosen by the caller's
// state flags. Bit 4 of the flags asks for a green and black frame around the icon.
#include <cstdint>
#include <memory>

#include "display/icons/GameIcons.h"

class BetterBitmap;

class Win32TaskIcons : public GameIcons {
public:
    static constexpr int32_t kIconWidth = 15;
    static constexpr int32_t kIconHeight = 16;
    // The state flag that asks for the frame.
    static constexpr int32_t kFrameFlag = 16;
    // The state flag of a selected way-point.
    static constexpr int32_t kSelectedFlag = 8;

    Win32TaskIcons();
    // The program's set.
    static Win32TaskIcons& GetInstance();

    // ((f x 2) mod 16) + (f div 8 mod 2): bit 0 adds 2, bit 1 adds 4, bit 2
    // adds 8, bit 3 adds 1; bit 4 chooses no row.
    static int32_t GetRow(int32_t flags);
    static platform::Rect GetCell(int32_t taskType, int32_t flags);

    // Transparent, top-left at the point; with the frame flag first the frames.
    void DrawTaskIcon(platform::DeviceContext& dc, platform::Point at, int32_t taskType, int32_t flags);
    // The 11 x 10 inside of the cell: 2 pixels off the left, top and right, 4 off the bottom.
    void DrawTaskIconInner(platform::DeviceContext& dc, platform::Point at, int32_t taskType, int32_t flags);
    // A cyan outline round the icon cell at the point; the pen is put back.
    static void DrawIconFrame(platform::DeviceContext& dc, platform::Point at);
    // A new 15 x 16 bitmap of the screen's depth holding the icon of row 0.
    std::unique_ptr<BetterBitmap> CreateTaskIconBitmap(int32_t taskType);
};
