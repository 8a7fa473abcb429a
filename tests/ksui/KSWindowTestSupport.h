/*
 * These helpers run a scripted desktop: input is injected, the message queue is emptied straight
 * away, and what the controls were told is read back as lines of text. The input helpers of Desk
 * end in Pump, so a test can check results right after the call. A Probe appends to a log it only
 * refers to, so several probes given the same log also show the order of calls between them. That
 * log has to outlive the probes.
 */
#pragma once
// What the window tests share: a manual clock, the fixed text engine, a
// top-level window to put child windows in, a loop pumped until it is idle, and
// a control that records what it is told.
#include "KSTestSupport.h"

#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControl.h"

#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/message.h"

#include <functional>
#include <string>
#include <vector>

namespace kstest {

// A control that writes each call into a shared log, prefixed with its name.
class Probe : public KSControl {
public:
    Probe(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Draw(platform::DeviceContext& dc) override
    {
        // Draws are counted, not logged, so a repaint at an unforeseen moment does not upset an
        // expected log.
        ++draws;
        fontFace = dc.GetFont().faceName;
    }
    void OnLButtonDown(platform::Point p) override { Note("ldown", p); }
    void OnLButtonDblClick(platform::Point p) override { Note("ldbl", p); }
    void OnLButtonUp(platform::Point p) override
    {
        // The line is logged before the callback runs, so whatever the callback causes comes after
        // it in the log.
        Note("lup", p);
        if (onLeftUp)
            onLeftUp();
    }
    void OnLButtonMove(platform::Point p) override { Note("lmove", p); }
    void OnLButtonCaptureLost() override { log.push_back(name + " lost"); }
    void OnRButtonDown(platform::Point p) override { Note("rdown", p); }
    void OnRButtonUp(platform::Point p) override { Note("rup", p); }
    void OnMouseMove(platform::Point p) override { Note("move", p); }
    void OnMouseLeave() override { log.push_back(name + " leave"); }
    void OnMouseWheel(platform::Point, MouseWheelDirectionType d) override
    {
        // The position is dropped and the direction is logged as its number.
        log.push_back(name + " wheel " + std::to_string(static_cast<int>(d)));
    }
    void OnKey(int key) override { log.push_back(name + " key " + std::to_string(key)); }
    void OnLoseFocus() override { log.push_back(name + " losefocus"); }

    int draws = 0;
    std::string fontFace;
    std::function<void()> onLeftUp;

private:
    void Note(const char* what, platform::Point p)
    {
        // For a probe named "a", a press at (3, 4) gives "a ldown 3,4".
        log.push_back(name + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::vector<std::string>& log;
    std::string name;
};

// A window that runs an action when it receives the first private message.
struct Helper : platform::Window {
    std::function<void()> action;
    Helper() : platform::Window("Helper") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam w, platform::LParam l) override
    {
        // The action stays set, so it runs again for each further User message, and the message
        // still goes on to the base class.
        if (message == platform::msg::User && action)
            action();
        return platform::Window::WindowProc(message, w, l);
    }
};

class Desk : public FixedText {
protected:
    void SetUp() override
    {
        FixedText::SetUp();
        // Leftover messages are handled before the frame exists, so they cannot mix with the
        // test's own.
        Pump();
        // A failure here ends SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(platform::CreateWindowEx(frame, 0, "Frame", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                             {0, 0, 640, 480}, nullptr, 0));
        Pump();
    }
    void TearDown() override
    {
        // The frame goes and its last messages are handled while the fixed text engine is still
        // set.
        platform::DestroyWindow(frame);
        Pump();
        FixedText::TearDown();
    }
    // Every waiting message, timers that are due included.
    static void Pump()
    {
        // The limit ends the loop even if handling a message keeps producing another.
        for (int i = 0; i < 10000 && platform::PumpOneMessage(); ++i) {
        }
    }
    void Advance(std::uint32_t ms)
    {
        // The clock moves in one step before any message is handled, so handlers see the end time
        // and not the moments between.
        clock.Advance(ms);
        Pump();
    }
    static void Move(platform::Point p)
    {
        platform::InjectMouseMove(p);
        Pump();
    }
    static void Button(platform::MouseButton b, bool down, platform::Point p)
    {
        platform::InjectMouseButton(b, down, p);
        Pump();
    }
    static void Click(platform::Point p)
    {
        // Button pumps, so the press is fully handled before the release is injected.
        Button(platform::MouseButton::Left, true, p);
        Button(platform::MouseButton::Left, false, p);
    }

    // The clock must stay declared before scoped, which is built from it and must be destroyed
    // first.
    platform::ManualClock clock{1000000};
    platform::ScopedClock scoped{clock};
    Helper helper;
    platform::Window frame{"Frame"};
    std::vector<std::string> log;
};

// A style passed in replaces the default, so a visible item then has to name WS_VISIBLE again.
inline platform::DialogItemTemplate Item(const char* className, const char* text, std::int32_t id, platform::Rect box,
                                        std::uint32_t style = platform::styles::WS_VISIBLE, std::uint32_t exStyle = 0)
{
    platform::DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = style;
    item.exStyle = exStyle;
    item.box = box;
    return item;
}

// A dialog template in a program module of the test's own, for as long as it lives.
class TestTemplates {
public:
    TestTemplates() { platform::RegisterResourceModule(&module); }
    ~TestTemplates() { platform::UnregisterResourceModule(&module); }
    platform::DialogTemplate& Add(std::int32_t id, std::uint32_t style, const std::string& caption,
                                  platform::Rect box)
    {
        // The entry is filled in place and returned by reference, so the test can go on changing
        // the registered template.
        platform::DialogTemplate& t = module.dialogs[id];
        t.id = id;
        t.style = style;
        t.caption = caption;
        t.box = box;
        t.fontName = "MS Sans Serif";
        return t;
    }

private:
    // This initialiser runs before the constructor's body, so the module has its name by the time
    // it is registered.
    platform::ResourceModule module = [] {
        platform::ResourceModule m;
        m.name = "tests";
        return m;
    }();
};

} // namespace kstest
