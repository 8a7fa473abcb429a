#pragma once
// A mixin of dialogs: while such a dialog is up its window is the application's
// main window (the owner of message boxes and the parent of further dialogs);
// the window that was main before comes back when the dialog goes.
namespace platform {
class Window;
}

class DialogParent {
public:
    DialogParent() = default;
    DialogParent(const DialogParent&) = delete;
    DialogParent& operator=(const DialogParent&) = delete;
    virtual ~DialogParent() {}

    void MakeMainWindow(platform::Window* window);
    // The same with this object seen as a window (null when it is none).
    void MakeMainWindow();
    void RestoreMainWindow();

private:
    platform::Window* savedMainWindow = nullptr;
    bool taken = false;
};
