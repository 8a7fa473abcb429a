/*
 * Keeps a stack of nested working displays and shows the top one in the single registered window.
 * A display pushes its entry when constructed and pops it when destroyed; the window then gets the
 * uncovered entry's texts again, or is hidden when none is left. The stack is kept up without a
 * window too, and pending messages are let through around the changes.
 */
#include "foundation/base/ZRWorkingWindow.h"

#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRProgramObjects.h"

#include <cstdio>
#include <vector>

namespace {

struct WorkingWindowEntry {
    std::string title = "Working";
    std::string text = "Please wait ...";
    std::string status = "Working...";
    // Tells which status call restores this entry; progress counts only while it is set.
    bool hasProgress = false;
    CPodFloat progress;
};

// Main thread only.
std::vector<WorkingWindowEntry> displayStack;

ZRWorkingWindow* Window() { return programwide::workingWindow; }

} // namespace

ZRWorkingWindow::~ZRWorkingWindow()
{
    if (programwide::workingWindow == this)
        programwide::workingWindow = nullptr;
}

void ZRWorkingWindow::SetStatusProgress(const std::string& text, CPodFloat fraction)
{
    // the whole part by arithmetic shift: rounds towards minus infinity
    int percent = CPodFloatToInt(fraction * CPodFloat(100.0));
    // Fits any 32-bit value: " (-2147483648%)" takes 15 characters and the terminator.
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, " (%d%%)", percent);
    SetStatus(text + suffix);
}

void ZRWorkingWindow::Register(ZRWorkingWindow* window) { programwide::workingWindow = window; }
ZRWorkingWindow* ZRWorkingWindow::GetRegistered() { return programwide::workingWindow; }

ZRWorkingWindowDisplay::ZRWorkingWindowDisplay(const std::string& title, const std::string& text)
{
    PushEntry();
    SetTitleAndText(title, text);
}

ZRWorkingWindowDisplay::~ZRWorkingWindowDisplay() { PopEntry(); }

int ZRWorkingWindowDisplay::GetDepth() { return static_cast<int>(displayStack.size()); }

void ZRWorkingWindowDisplay::PushEntry()
{
    ProcessPendingMessages();
    displayStack.emplace_back();
    // Nested displays find the window already shown.
    if (displayStack.size() == 1 && Window())
        Window()->Show();
}

void ZRWorkingWindowDisplay::SetTitleAndText(const std::string& title, const std::string& text)
{
    // Needs an entry on the stack, which the constructor pushes just before.
    WorkingWindowEntry& top = displayStack.back();
    top.title = title;
    top.text = text;
    if (Window())
        Window()->SetTitleAndText(title, text);
    // Comes after the last use of top: a message handler that opens a display can reallocate the
    // stack.
    ProcessPendingMessages();
}

void ZRWorkingWindowDisplay::SetStatus(const std::string& text)
{
    // a status without a display has nowhere to go
    if (displayStack.empty())
        return;
    WorkingWindowEntry& top = displayStack.back();
    top.hasProgress = false;
    top.status = text;
    if (Window())
        Window()->SetStatus(text);
    ProcessPendingMessages();
}

void ZRWorkingWindowDisplay::SetStatusProgress(const std::string& text, CPodFloat fraction)
{
    if (displayStack.empty())
        return;
    WorkingWindowEntry& top = displayStack.back();
    top.hasProgress = true;
    top.status = text;
    top.progress = fraction;
    if (Window())
        Window()->SetStatusProgress(text, fraction);
    ProcessPendingMessages();
}

void ZRWorkingWindowDisplay::PopEntry()
{
    if (displayStack.empty())
        return;
    displayStack.pop_back();
    if (ZRWorkingWindow* window = Window()) {
        if (displayStack.empty()) {
            window->Hide();
        } else {
            // With B opened inside A, the end of B brings back A's title, text and last status.
            const WorkingWindowEntry& top = displayStack.back();
            window->SetTitleAndText(top.title, top.text);
            if (top.hasProgress)
                window->SetStatusProgress(top.status, top.progress);
            else
                window->SetStatus(top.status);
        }
    }
    ProcessPendingMessages();
}
