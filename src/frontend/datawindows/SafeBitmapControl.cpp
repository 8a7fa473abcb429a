#include "frontend/datawindows/SafeBitmapControl.h"

SafeBitmapControl::~SafeBitmapControl() { FreeTemplateBitmap(); }

void SafeBitmapControl::FreeTemplateBitmap()
{
    // given back by the static control, it is no one else's
    if (m_replaced && m_templateBitmap && !OwnsBitmap(m_templateBitmap)) {
        if (GetBitmap() == m_templateBitmap)
            platform::StaticControl::SetBitmap(nullptr);
        delete m_templateBitmap;
    }
    m_templateBitmap = nullptr;
}

void SafeBitmapControl::PreSubclassWindow()
{
    // a window made again brings a template bitmap of its own
    FreeTemplateBitmap();
    m_replaced = false;
    m_templateBitmap = GetBitmap();
}

platform::Image* SafeBitmapControl::SetBitmap(platform::Image* bitmap)
{
    m_replaced = true;
    platform::Image* before = platform::StaticControl::SetBitmap(bitmap);
    return before == m_templateBitmap ? nullptr : before;
}
