#pragma once
// The crossing point icons (sheet 1076): 16 x 16 on a 17-pixel column step,
// the column the crossing kind (0 crossing point, 1 ferry, 2 to 4 light,
// medium and heavy road bridges, 5 rail bridge), the red set 5 columns (85
// pixels) on, the selected icons 16 pixels down.
#include <cstdint>

#include "display/icons/GameIcons.h"

class Win32CrossingPointIcons : public GameIcons {
public:
    static constexpr int32_t kIconSize = 16;
    static constexpr int32_t kColumnStep = 17;
    static constexpr int32_t kRedOffset = 85;

    Win32CrossingPointIcons();
    static Win32CrossingPointIcons& GetInstance();

    static platform::Rect GetCell(int32_t kind, bool red, bool selected);
    // Transparent, top-left at the point.
    void DrawCrossingPoint(platform::DeviceContext& dc, platform::Point at, int32_t kind, bool red, bool selected);
};
