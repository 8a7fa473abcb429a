/*
 * Keeps a list of live edit windows, joined in the constructor and left in the destructor, and
 * lets a save ask each in turn to write its edits.
 */
#include "editors/scenario/DataEditWindow.h"

#include <algorithm>

namespace {

std::vector<DataEditWindow*>& EditWindowRegistry()
{
    static std::vector<DataEditWindow*> registry;
    return registry;
}

} // namespace

DataEditWindow::DataEditWindow() { EditWindowRegistry().push_back(this); }

DataEditWindow::~DataEditWindow()
{
    std::vector<DataEditWindow*>& registry = EditWindowRegistry();
    const auto entry = std::find(registry.begin(), registry.end(), this);
    if (entry != registry.end())
        registry.erase(entry);
}

const std::vector<DataEditWindow*>& DataEditWindow::GetRegistry() { return EditWindowRegistry(); }

bool CommitAllDataEditWindows()
{
    // A copy: a window may close itself while it commits.
    const std::vector<DataEditWindow*> windows = EditWindowRegistry();
    for (DataEditWindow* window : windows) {
        const std::vector<DataEditWindow*>& live = EditWindowRegistry();
        // The copied pointer is only compared until it is found in the live list, so a window
        // destroyed by an earlier commit is skipped and not called.
        if (std::find(live.begin(), live.end(), window) == live.end())
            continue;
        if (!window->CommitEdits())
            return false;
    }
    return true;
}
