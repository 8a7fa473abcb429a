#pragma once
// A window control in a plain child window ("Static") that the library creates;
// the host passes every message to the window hook first.
#include "ksui/frame/KSWindow.h"

#include "platform/window.h"

class KSWindowHook;

class KSChildWindowHost : public platform::Window {
public:
    explicit KSChildWindowHost(KSWindow* window);
    // Destroys the window if it still exists, then deletes the hook.
    ~KSChildWindowHost() override;
    KSWindowHook* GetHook() const { return hook; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    KSWindow* window;
    KSWindowHook* hook;
};

class KSChildWindow : public KSWindow {
public:
    KSChildWindow();
    ~KSChildWindow() override;

    // The child window at the rect (the parent's client coordinates), with the parent's font.
    bool Create(platform::Window* parent, const platform::Rect& rect);
    // Once, after the window exists; nothing in the base.
    virtual void OnInitChildWindow();
    // Nothing for a window never created.
    void Destroy();
    KSChildWindowHost* GetHost() const { return host; }

private:
    KSChildWindowHost* host = nullptr;
};
