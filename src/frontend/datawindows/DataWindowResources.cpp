#include "frontend/datawindows/DataWindowResources.h"

#include <cstdlib>
#include <string>

namespace datawindows {

namespace {

enum class ButtonState { Up, Down, Disabled };

// A raised (or, pressed, sunken) button face of 20 x 16 pixels.
void DrawButtonFace(platform::Image& image, ButtonState state)
{
    const platform::Color light = platform::RGB(255, 255, 255), dark = platform::RGB(128, 128, 128),
                          black = platform::RGB(0, 0, 0);
    const int w = image.Width(), h = image.Height();
    image.Fill(kButtonFace);
    const bool down = state == ButtonState::Down;
    image.Fill({0, 0, w, 1}, down ? black : light);
    image.Fill({0, 0, 1, h}, down ? black : light);
    image.Fill({0, h - 1, w, h}, down ? light : black);
    image.Fill({w - 1, 0, w, h}, down ? light : black);
    image.Fill({1, h - 2, w - 1, h - 1}, down ? kButtonFace : dark);
    image.Fill({w - 2, 1, w - 1, h - 1}, down ? kButtonFace : dark);
}

// A tick: down from (6, 7) to (9, 10), then up to (14, 5); pressed a pixel lower right.
void DrawTick(platform::Image& image, ButtonState state)
{
    DrawButtonFace(image, state);
    const int d = state == ButtonState::Down ? 1 : 0;
    const platform::Color c = state == ButtonState::Disabled ? kDisabledMark : kOkMark;
    for (int i = 0; i <= 3; ++i)
        image.Fill({6 + i + d, 7 + i + d, 7 + i + d, 9 + i + d}, c);
    for (int i = 1; i <= 5; ++i)
        image.Fill({9 + i + d, 10 - i + d, 10 + i + d, 12 - i + d}, c);
}

// A cross from (6, 4) to (13, 11).
void DrawCross(platform::Image& image, ButtonState state)
{
    DrawButtonFace(image, state);
    const int d = state == ButtonState::Down ? 1 : 0;
    const platform::Color c = state == ButtonState::Disabled ? kDisabledMark : kCancelMark;
    for (int i = 0; i < 8; ++i) {
        image.Fill({6 + i + d, 4 + i + d, 8 + i + d, 5 + i + d}, c);
        image.Fill({12 - i + d, 4 + i + d, 14 - i + d, 5 + i + d}, c);
    }
}

platform::BitmapResource ButtonPicture(void (*draw)(platform::Image&, ButtonState), ButtonState state)
{
    return {kToolButtonWidth, kToolButtonHeight, 24, [draw, state](platform::Image& image) { draw(image, state); }};
}

} // namespace

void AddDataWindowResources(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate sheet;
    sheet.id = kForceDataTemplate;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    sheet.caption = "Force Data";
    sheet.box = {0, 0, 300, 194};
    sheet.fontName = "Small Fonts";
    sheet.pointSize = 7;
    sheet.items.push_back({"COMBOBOX", "", 1573, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0,
                           {1, 1, 1 + 80, 1 + 67}});
    sheet.items.push_back({"STATIC", "Navigation Controls", kNavigationPlaceholder, WS_CHILD | SS_LEFT, 0,
                           {83, 1, 83 + 161, 1 + 12}});
    sheet.items.push_back({"STATIC", "Property Page", 1574, WS_CHILD | SS_LEFT, 0, {1, 16, 1 + 299, 16 + 178}});
    m.dialogs.emplace(sheet.id, sheet);

    const struct {
        const char* base;
        void (*draw)(platform::Image&, ButtonState);
    } buttons[] = {{"_CANCEL_", DrawCross}, {"_OK_", DrawTick}};
    for (const auto& b : buttons) {
        m.namedBitmaps[std::string(b.base) + "U"] = ButtonPicture(b.draw, ButtonState::Up);
        m.namedBitmaps[std::string(b.base) + "D"] = ButtonPicture(b.draw, ButtonState::Down);
        m.namedBitmaps[std::string(b.base) + "X"] = ButtonPicture(b.draw, ButtonState::Disabled);
    }
}

} // namespace datawindows
