/*
 * Loads a resource bitmap, sizes the button from it and copies it inside the border, shifted by a
 * pixel to show selection.
 */
#include "frontend/game/FGIconRadioButton.h"

#include <algorithm>

#include "platform/dc.h"
#include "platform/resources.h"

void FGIconRadioButton::Create(platform::Rect& rect, KSContainerControl* parent, const char* groupName,
                               std::uint32_t id, std::int32_t bitmapId)
{
    // Loaded before the base Create because the size comes from the picture: 20 by 16 gives a
    // button of 24 by 20.
    SetBitmap(bitmapId);
    rect.right = rect.left + m_bitmap.Width() + 4;
    rect.bottom = rect.top + m_bitmap.Height() + 4;
    KSRadioButtonControl::Create(rect, parent, groupName, "", id);
    SetType(kKSRadioButton_ButtonFace);
}

void FGIconRadioButton::SetBitmap(std::int32_t bitmapId)
{
    m_bitmapId = bitmapId;
    m_bitmap = platform::Image();
    if (!platform::LoadBitmapResource(bitmapId, m_bitmap))
        m_bitmap = platform::Image();
    Invalidate();
}

void FGIconRadioButton::DrawContent(platform::DeviceContext& dc)
{
    if (m_bitmap.IsEmpty())
        return;
    // Sunken by one pixel less while selected. The copy reaches one or two
    // pixels beyond the picture; there the button's face stays.
    const int at = IsSelected() ? 1 : 2;
    const platform::Rect client = GetClientRect();
    // In a 24 pixel wide button a picture 40 wide is cut to 22 unselected and 23 selected.
    const int w = std::min(m_bitmap.Width(), client.Width() - at);
    const int h = std::min(m_bitmap.Height(), client.Height() - at);
    if (w > 0 && h > 0)
        dc.BitBlt(at, at, w, h, m_bitmap, 0, 0, platform::RasterOp::Copy);
}
