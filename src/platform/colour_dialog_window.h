#pragma once
// The colour dialog of a display: 48 basic colours, the 16 custom colours of
// the request, the colour being chosen, and its red, green and blue as fields
// that take typed digits. A click on a swatch chooses its colour (a custom
// swatch also becomes the slot that "Add to Custom Colours" fills); Tab moves
// between the fields, Enter confirms and Escape cancels.
#include "platform/dialog_window.h"

#include <array>
#include <optional>
#include <string>

namespace platform {

class ColourDialogWindow : public DialogWindow {
public:
    static constexpr int kBasicColourCount = 48;
    static constexpr int kAddCustom = 100; // the button's id beside IDOK and IDCANCEL

    explicit ColourDialogWindow(ColourDialogRequest& request);
    ~ColourDialogWindow() override;

    // Shows the dialog and runs its loop; true when the colour was confirmed.
    // The request's custom colours are as the user left them either way.
    bool RunModal();

    static Color BasicColour(int index);
    // Client coordinates (inside the frame and caption).
    static Rect BasicSwatchRect(int index);
    static Rect CustomSwatchRect(int index);
    static Rect FieldRect(int channel); // 0 red, 1 green, 2 blue
    static Rect ButtonRect(int id);
    static Rect PreviewRect();
    // Where the client area starts in the window.
    static Point ClientOrigin() { return {kFrameBorder, kFrameBorder + kCaptionHeight}; }

    Color GetColour() const { return colour; }
    int GetCustomSlot() const { return customSlot; }
    int GetFocusedField() const { return field; }
    const std::optional<bool>& Result() const { return result; }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override;
    void Paint(DeviceContext& dc) override;

private:
    void SetColour(Color c);
    void FieldChanged();
    int ButtonAt(Point p) const;
    void End(bool confirmed);

    ColourDialogRequest& request;
    std::array<Color, kCustomColourCount> custom{};
    Color colour = 0;
    int customSlot = 0;
    int basicChosen = -1;
    int field = -1; // the field being typed into
    std::array<std::string, 3> fields;
    int pressed = 0;
    std::optional<bool> result;
};

// The colour dialog being run on the calling thread, or null.
ColourDialogWindow* GetActiveColourDialog();

} // namespace platform
