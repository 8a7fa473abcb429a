/*
 * Keeps the open editing windows of each kind of side data, and raises, makes or closes them on
 * demand. A menu command is turned into a kind; OpenSideWindow then brings forward the window that
 * the kind's registry holds for the side, or builds one and records it. The registries are static
 * state shared by all callers and indexed by the kind's enum value, as is the table of close
 * hooks. An entry can outlast its window, so a stored handle is tested before the window pointer
 * is used.
 */
#include "editors/scenario/SideDataWindows.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/AirAvailabilityWindow.h"
#include "editors/scenario/InitialOrdersDelayWindow.h"
#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/ScenSideMsgsWindow.h"
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "editors/scenario/VictoryConditionsWindow.h"
#include "platform/desktop.h"
#include "scenario/model/ScenSide.h"

namespace {

// Must equal the number of SideWindowKind values, since the index is not checked. A new kind also
// needs an entry in the hook table and a case in MakeSideWindow.
constexpr int kSideWindowKinds = 6;

SideWindowRegistry& RegistryAt(int index)
{
    // Built on the first call and kept until the program ends, so references handed out stay
    // valid.
    static SideWindowRegistry registries[kSideWindowKinds];
    return registries[index];
}

// A close hook is a plain function; one for each kind.
template <int Index>
void CloseAllSideWindowsOf(ScenarioDocument&)
{
    RegistryAt(Index).CloseAll();
}

ScenarioDocument::CloseCallback SideWindowCloseHook(SideWindowKind kind)
{
    // Entry i closes registry i, in the order of the enum: AirAvailability is 0,
    // InitialOrdersDelay is 5.
    static const ScenarioDocument::CloseCallback hooks[kSideWindowKinds] = {
        &CloseAllSideWindowsOf<0>, &CloseAllSideWindowsOf<1>, &CloseAllSideWindowsOf<2>,
        &CloseAllSideWindowsOf<3>, &CloseAllSideWindowsOf<4>, &CloseAllSideWindowsOf<5>};
    return hooks[static_cast<int>(kind)];
}

// A new window of the kind, created for the side, or null when it could not be
// made (it is gone again then) or the kind has none yet.
platform::Window* MakeSideWindow(SideWindowKind kind, ScenSide* side)
{
    platform::Window* frame = ScenarioMainAppWindow::GetMainFrame();
    switch (kind) {
    case SideWindowKind::Reinforcements: {
        // Made in two steps, so a failed Create is cleaned up here; the other kinds do both in
        // their static Create.
        auto* window = new ReinforcementWindow();
        if (!window->Create(side, frame)) {
            delete window;
            return nullptr;
        }
        return window;
    }
    case SideWindowKind::AirAvailability:
        return AirAvailabilityWindow::Create(side, frame);
    case SideWindowKind::SupplySchedule:
        return SupplyPrioritiesWindow::Create(side, frame);
    case SideWindowKind::Briefing:
        return ScenSideMsgsWindow::Create(side, frame);
    case SideWindowKind::InitialOrdersDelay:
        return InitialOrdersDelayWindow::Create(side, frame);
    case SideWindowKind::VictoryConditions:
        return VictoryConditionsWindow::Create(side, frame);
    }
    return nullptr;
}

} // namespace

void SelectSideAndRebuildPlan(ScenSide* side)
{
    if (!side)
        return;
    // An already selected side is not selected again, but the plan below is refreshed either way.
    if (ToolSelections::GetInstance().GetSelectedSide() != side)
        ToolSelections::GetInstance().Select(ToolSelectedSide(side));
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (GamePlan* plan = document->GetGamePlan())
            plan->RefreshFromSide(*side);
}

SideWindowRegistry& SideWindowRegistry::Of(SideWindowKind kind) { return RegistryAt(static_cast<int>(kind)); }

platform::Window* SideWindowRegistry::Find(const ScenSide* side) const
{
    // An entry with a dead handle is passed over, so the side counts as having no window and a new
    // one can be made.
    for (const Entry& entry : entries)
        if (entry.side.Get() == side && platform::IsWindow(entry.handle))
            return entry.window;
    return nullptr;
}

bool SideWindowRegistry::ShowExisting(ScenSide* side)
{
    platform::Window* window = Find(side);
    if (!window)
        return false;
    platform::ShowWindow(*window, platform::ShowState::Shown);
    platform::BringWindowToTop(*window);
    platform::SetFocus(window);
    return true;
}

void SideWindowRegistry::Add(platform::Window* window, ScenSide* side)
{
    Entry entry;
    entry.window = window;
    // Read while the window is alive, so a window has to be created before it is added.
    entry.handle = window->Handle();
    entry.side = side;
    entries.push_back(std::move(entry));
}

void SideWindowRegistry::Remove(platform::Window* window)
{
    // Compares addresses without following them, and does nothing when the window has no entry.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [window](const Entry& e) { return e.window == window; }),
                  entries.end());
}

void SideWindowRegistry::CloseAll()
{
    while (!entries.empty()) {
        // A copy, because destroying the window can lead to Remove, which erases the entry and
        // would leave a reference dangling.
        const Entry first = entries.front();
        // a window already gone leaves only its entry, which goes here
        if (platform::IsWindow(first.handle))
            platform::DestroyWindow(*first.window);
        // Erases the entry only if Remove has not. With windows A and B, destroying A may already
        // leave B in front; the comparison then fails and B waits for the next pass.
        if (!entries.empty() && entries.front().window == first.window && entries.front().handle == first.handle)
            entries.erase(entries.begin());
    }
}

bool SideWindowKindOfCommand(int id, SideWindowKind& kind)
{
    using namespace plotwright;
    switch (id) {
    case kAirAvailability:
        kind = SideWindowKind::AirAvailability;
        return true;
    case kReinforcements:
        kind = SideWindowKind::Reinforcements;
        return true;
    case kVictoryConditions:
        kind = SideWindowKind::VictoryConditions;
        return true;
    case kSupplySchedule:
        kind = SideWindowKind::SupplySchedule;
        return true;
    case kBriefing:
        kind = SideWindowKind::Briefing;
        return true;
    case kInitialOrdersDelay:
        kind = SideWindowKind::InitialOrdersDelay;
        return true;
    default:
        // The output is left untouched here, so it means something only after a true result.
        return false;
    }
}

void OpenSideWindow(SideWindowKind kind, ScenSide* side)
{
    if (!side)
        return;
    SideWindowRegistry& registry = SideWindowRegistry::Of(kind);
    // The flag outlives CloseAll, so a kind adds its hook once however many scenarios are opened
    // and closed.
    if (!registry.IsCloseHookRegistered()) {
        ScenarioDocument::AddCloseCallback(SideWindowCloseHook(kind));
        registry.SetCloseHookRegistered();
    }
    if (!registry.ShowExisting(side))
        if (platform::Window* window = MakeSideWindow(kind, side))
            registry.Add(window, side);
    // Happens whether the window was raised, newly made or could not be made.
    if (kind == SideWindowKind::VictoryConditions)
        SelectSideAndRebuildPlan(side);
}
