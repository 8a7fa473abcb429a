#pragma once
// A colour swatch that dialog templates place by its class name: one colour
// inside a white border, pressed like a button, and on release the colour
// dialog, after which the parent hears of a new colour.
#include <cstdint>

#include "display/media/CustomCtrl.h"
#include "platform/dialogs.h"

class ColourPickCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "FPColourPickCtrl";
    // The command notification sent when the user has chosen a colour.
    static constexpr int kNotifyColourChanged = 1;
    // WM_USER with the colour in lParam sets it; WM_USER + 1 answers it.
    static constexpr uint32_t kSetColourMessage = platform::msg::User;
    static constexpr uint32_t kGetColourMessage = platform::msg::User + 1;

    // The start-up call of the game and both editors; true when the class was registered.
    static bool RegisterWindowClass();
    // The 16 custom colours that every picker hands the colour dialog.
    static platform::Color* GetCustomColours();

    ColourPickCtrl();
    // Stores the colour and redraws at once.
    void SetColour(platform::Color colour);
    platform::Color GetColour() const { return m_colour; }
    bool IsPressed() const { return m_pressed; }

    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // Everything is drawn when the background is erased.
    void Paint(platform::DeviceContext&, const platform::Rect&) override {}

private:
    void DrawSwatch();
    void RedrawNow();
    void ChooseColour();

    platform::Color m_colour = 0;
    bool m_pressed = false;
};
