#pragma once
// The supply entry point icon (sheet 2406): 15 x 15, plain at row 0 and
// highlighted at row 17.
#include "display/icons/GameIcons.h"

class SupplyEntryPointIcons : public GameIcons {
public:
    static constexpr int32_t kIconSize = 15;
    static constexpr int32_t kHighlightRow = 17;

    SupplyEntryPointIcons();
    static SupplyEntryPointIcons& GetInstance();

    static platform::Rect GetCell(bool highlight);
    // Transparent, top-left at the point.
    void DrawSupplyEntryPoint(platform::DeviceContext& dc, platform::Point at, bool highlight);
};
