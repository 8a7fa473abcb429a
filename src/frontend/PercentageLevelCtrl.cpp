#include "frontend/PercentageLevelCtrl.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "scenario/model/RatingBandTable.h"

#include <cmath>
#include <cstdio>
#include <memory>

bool PercentageLevelCtrl::RegisterWindowClass()
{
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<PercentageLevelCtrl>(); });
}

void PercentageLevelCtrl::SetValue(CPodFloat value)
{
    m_value = value;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void PercentageLevelCtrl::GetBoxes(const platform::Rect& client, platform::Rect& band, platform::Rect& value) const
{
    band = client;
    value = client;
    if (Style() & kValueAtLeft) {
        band.left += 35;
        value.right = value.left + 30;
    } else {
        band.right -= 35;
        value.left = value.right - 30;
    }
}

void PercentageLevelCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    dc.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
    if (!m_bands)
        return;
    platform::Rect band, value;
    GetBoxes(client, band, value);
    const platform::Color fill =
        IsReadOnly() ? platform::RGB(192, 192, 192) : platform::GetSysColor(platform::COLOR_WINDOW);
    for (platform::Rect box : {band, value}) {
        dc.Draw3dRect(box, platform::GetSysColor(platform::COLOR_3DSHADOW),
                      platform::GetSysColor(platform::COLOR_3DHIGHLIGHT));
        dc.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, fill);
    }
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(platform::GetSysColor(platform::COLOR_WINDOWTEXT));
    dc.TextOut(band.left, band.top, m_bands->GetLabelFor(m_value));
    if (!IsReadOnly()) {
        // The drop-down arrow in a square as high as the box.
        const int side = band.Height() - 2;
        const platform::Rect arrow{band.right - 1 - side, band.top + 1, band.right - 1, band.bottom - 1};
        dc.FillRect(arrow, platform::GetSysColor(platform::COLOR_3DFACE));
        const int cx = arrow.left + arrow.Width() / 2, cy = arrow.top + arrow.Height() / 2;
        dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
        dc.SelectBrush({platform::BrushStyle::Solid, platform::RGB(0, 0, 0)});
        dc.Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
    }
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(std::floor(m_value.ToFloat() * 100.0 + 0.5)));
    dc.TextOut(value.left, value.top, text);
}
