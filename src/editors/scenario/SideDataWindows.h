#pragma once
// The windows that edit one side's data, one kind per command of the side
// menus. Each kind keeps one window per side: asking again for the side brings
// its window forward. Closing the scenario closes them all without applying.
#include <cstdint>
#include <vector>

#include "foundation/pod/PodPointers.h"
#include "platform/desktop.h"
#include "platform/window.h"

class ScenSide;

enum class SideWindowKind { AirAvailability, Reinforcements, VictoryConditions, SupplySchedule, Briefing, InitialOrdersDelay };

class SideWindowRegistry {
public:
    static SideWindowRegistry& Of(SideWindowKind kind);

    // Shows and activates the side's window; false when there is none.
    bool ShowExisting(ScenSide* side);
    void Add(platform::Window* window, ScenSide* side);
    void Remove(platform::Window* window);
    // Destroys the windows one by one until none is left; nothing is applied.
    void CloseAll();

    platform::Window* Find(const ScenSide* side) const;
    std::size_t GetCount() const { return entries.size(); }
    bool IsCloseHookRegistered() const { return closeHookRegistered; }
    void SetCloseHookRegistered() { closeHookRegistered = true; }

private:
    struct Entry {
        platform::Window* window = nullptr;
        // asked before the window is touched: an entry may outlive its window
        platform::WindowHandle handle = 0;
        CPodPtr<ScenSide> side;
    };
    std::vector<Entry> entries;
    bool closeHookRegistered = false;
};

// The kind a menu command opens; false for another command.
bool SideWindowKindOfCommand(int id, SideWindowKind& kind);
// The command behind each side window: the side's window of the kind, shown
// or made; for the victory kind the side also becomes the selected side and the
// game plan is rebuilt from it.
void OpenSideWindow(SideWindowKind kind, ScenSide* side);
// The side becomes the selected side and the game plan is made again from it.
void SelectSideAndRebuildPlan(ScenSide* side);

// Makes a side window from its template and shows it; null when the template
// fails (a window the failure already destroyed is not deleted again).
template <class SideWindow>
SideWindow* ShowSideWindowFromTemplate(SideWindow* window, platform::Window* parent)
{
    if (!window->CreateFromTemplate(SideWindow::kTemplate, parent)) {
        if (!window->IsCreated())
            delete window;
        return nullptr;
    }
    platform::ShowWindow(*window, platform::ShowState::Shown);
    return window;
}
