#pragma once
// The progress window for long work, and the scoped displays that drive it.
// Displays nest: the innermost one is shown, and when it ends the one around it
// is shown again; the window is up exactly while a display exists.
#include "foundation/base/PodFloat.h"

#include <string>

class ZRWorkingWindow {
public:
    ZRWorkingWindow() = default;
    ZRWorkingWindow(const ZRWorkingWindow&) = delete;
    ZRWorkingWindow& operator=(const ZRWorkingWindow&) = delete;
    virtual ~ZRWorkingWindow();

    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetTitleAndText(const std::string& title, const std::string& text) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // The status followed by " (n%)", n the whole percentage of the fraction.
    virtual void SetStatusProgress(const std::string& text, CPodFloat fraction);

    // The program's working window; a later registration replaces an earlier one.
    static void Register(ZRWorkingWindow* window);
    static ZRWorkingWindow* GetRegistered();
};

class ZRWorkingWindowDisplay {
public:
    ZRWorkingWindowDisplay(const std::string& title, const std::string& text);
    ZRWorkingWindowDisplay(const ZRWorkingWindowDisplay&) = delete;
    ZRWorkingWindowDisplay& operator=(const ZRWorkingWindowDisplay&) = delete;
    virtual ~ZRWorkingWindowDisplay();

    // Change the status of the innermost display.
    static void SetStatus(const std::string& text);
    static void SetStatusProgress(const std::string& text, CPodFloat fraction);

    static int GetDepth();

private:
    static void PushEntry();
    static void SetTitleAndText(const std::string& title, const std::string& text);
    static void PopEntry();
};
