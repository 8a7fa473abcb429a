/*
 * Swaps the application's main window and remembers the one it replaced for a later restore.
 */
#include "scenario/model/DialogParent.h"

#include "foundation/base/ZRApplication.h"
#include "platform/window.h"

void DialogParent::MakeMainWindow(platform::Window* window)
{
    // Only the first call saves, so repeated calls cannot overwrite the original window.
    if (!taken) {
        savedMainWindow = ZRApplication::GetMainWindow();
        taken = true;
    }
    ZRApplication::SetMainWindow(window);
}

void DialogParent::MakeMainWindow() { MakeMainWindow(dynamic_cast<platform::Window*>(this)); }

void DialogParent::RestoreMainWindow()
{
    if (taken) {
        ZRApplication::SetMainWindow(savedMainWindow);
        taken = false;
    }
}
