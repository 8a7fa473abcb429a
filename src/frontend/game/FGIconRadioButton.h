#pragma once
// A radio button of the push-button look that shows a bitmap of the program's
// resources instead of text; the button is the bitmap's size plus 4.
#include <cstdint>

#include "ksui/controls/KSStaticControls.h"
#include "platform/image.h"

class FGIconRadioButton : public KSRadioButtonControl {
public:
    // The rect's right and bottom become left + width + 4 and top + height + 4
    // of the bitmap; the caller's rect receives them.
    void Create(platform::Rect& rect, KSContainerControl* parent, const char* groupName, std::uint32_t id,
                std::int32_t bitmapId);
    // The picture changes; the button keeps its size, and a larger picture is clipped to it.
    void SetBitmap(std::int32_t bitmapId);
    void DrawContent(platform::DeviceContext& dc) override;

    std::int32_t GetBitmapId() const { return m_bitmapId; }
    const platform::Image& GetBitmap() const { return m_bitmap; }

private:
    platform::Image m_bitmap;
    std::int32_t m_bitmapId = 0;
};
