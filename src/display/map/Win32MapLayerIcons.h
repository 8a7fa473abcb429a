#pragma once
// The map key's icons: one 27 x 27 cell per layer code, eight to a row of the
// sheet ("MapKey.bmp" of the map's graphics and ground condition).
#include <cstdint>
#include <string>

#include "display/media/BetterBitmap.h"
#include "platform/geom.h"

namespace platform {
class DeviceContext;
}

class Win32MapLayerIcons {
public:
    static constexpr int32_t kIconSize = 27;
    static constexpr int32_t kIconsPerRow = 8;

    // The sheet of the bitmap file; without a readable file no icon draws.
    explicit Win32MapLayerIcons(const std::string& path);
    bool IsLoaded() const { return !m_sheet.IsEmpty(); }

    static platform::Rect GetIconRect(int code)
    {
        const int32_t x = (code % kIconsPerRow) * kIconSize, y = (code / kIconsPerRow) * kIconSize;
        return {x, y, x + kIconSize, y + kIconSize};
    }
    // The icon of the code at (left, top), as it is in the sheet.
    void DrawIcon(platform::DeviceContext& dc, int code, int32_t left, int32_t top) const;

private:
    BetterBitmap m_sheet;
};
