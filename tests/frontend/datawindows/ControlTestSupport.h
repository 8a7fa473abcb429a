#pragma once
// A parent window for the data windows' controls that records what they tell
// it, and the pixel probes the control tests share.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dc.h"
#include "platform/dialog_host.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace dwtest {

namespace st = platform::styles;

class Parent : public platform::Window {
public:
    Parent() : platform::Window("TestParent") {}
    bool Open(platform::Rect place = {40, 40, 440, 340})
    {
        return platform::CreateWindowEx(*this, 0, "", st::WS_POPUP | st::WS_VISIBLE, place, nullptr, 0);
    }
    ~Parent() override
    {
        if (IsCreated())
            platform::DestroyWindow(*this);
    }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == platform::msg::Command)
            commands.push_back({wParam, lParam});
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    // The notification codes heard from the control of that id.
    std::vector<int> CodesFrom(int id) const
    {
        std::vector<int> codes;
        for (const auto& [wParam, lParam] : commands)
            if (static_cast<int>(platform::LowWord(wParam)) == id)
                codes.push_back(static_cast<int>(platform::HighWord(wParam)));
        return codes;
    }
    std::vector<std::pair<platform::WParam, platform::LParam>> commands;
};

inline void Pump()
{
    while (platform::PumpOneMessage()) {
    }
}

// The window painted afresh, as the screen shows it.
inline const platform::Image& Painted(platform::Window& window)
{
    platform::InvalidateRect(window, nullptr, true);
    platform::UpdateWindow(window);
    return *platform::GetWindowBuffer(window);
}

inline int CountColour(const platform::Image& image, const platform::Rect& area, platform::Color colour)
{
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            if (image.GetColor(x, y) == colour)
                ++count;
    return count;
}

// Pixels darker than the greys that greyed text and frames use: black text,
// smoothed at its edges.
inline int CountDark(const platform::Image& image, const platform::Rect& area)
{
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const platform::Color c = image.GetColor(x, y);
            if (platform::GetRValue(c) < 96 && platform::GetGValue(c) < 96 && platform::GetBValue(c) < 96)
                ++count;
        }
    return count;
}

// The screen's pixels under a top-level window (its children and the pop-ups
// over it included), written to test-output/ as a PNG.
inline bool SaveScreenOf(const platform::Window& window, const std::string& name)
{
    const platform::Image screen = platform::ComposeDesktop();
    const platform::Rect r = platform::GetWindowRect(window);
    platform::Image picture(r.Width(), r.Height());
    for (std::int32_t y = 0; y < r.Height(); ++y)
        for (std::int32_t x = 0; x < r.Width(); ++x)
            if (r.left + x >= 0 && r.top + y >= 0 && r.left + x < screen.Width() && r.top + y < screen.Height())
                picture.SetColor(x, y, screen.GetColor(r.left + x, r.top + y));
    std::filesystem::create_directories("test-output");
    return platform::WritePngFile(picture, "test-output/" + name);
}

inline platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

inline void ClickAt(platform::Point screen)
{
    platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
    Pump();
    platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
    Pump();
}

inline void PressKey(std::uint16_t key)
{
    platform::InjectKey(key, true);
    Pump();
    platform::InjectKey(key, false);
    Pump();
}

} // namespace dwtest
