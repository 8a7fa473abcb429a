#pragma once
// A picture control whose bitmap can be replaced at run time without leaking
// the one its dialog template loaded into it: once replaced, the template's
// bitmap is this control's to free.
#include "platform/controls.h"

class SafeBitmapControl : public platform::StaticControl {
public:
    SafeBitmapControl() = default;
    SafeBitmapControl(const SafeBitmapControl&) = delete;
    SafeBitmapControl& operator=(const SafeBitmapControl&) = delete;
    ~SafeBitmapControl() override;

    // Shows the bitmap, which stays the caller's, and answers the one shown
    // before for the caller to own, unless that is the template's, which this
    // control frees (then null).
    platform::Image* SetBitmap(platform::Image* bitmap) override;

    void PreSubclassWindow() override;

    bool IsReplaced() const { return m_replaced; }
    platform::Image* GetTemplateBitmap() const { return m_templateBitmap; }

private:
    void FreeTemplateBitmap();

    bool m_replaced = false;
    platform::Image* m_templateBitmap = nullptr;
};
