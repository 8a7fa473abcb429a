/*
 * Runs a unit's data window from opening to destruction. OpenForceDataWindow reuses a registered
 * window or makes one, registers it and opens it; OnInitDialog then adds the buttons and calls
 * Refresh. Data goes from the unit into m_record and on to the active page's controls, and in an
 * editable window back again through OnPageChanged and OnOK. Notices from the unit and from a game
 * document arrive in Update. Destroying the window normally deletes the object through
 * PostNcDestroy, and the destructor takes it out of the registry.
 */
#include "frontend/datawindows/ForceDataWindow.h"

#include <algorithm>
#include <string>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// The window pointers are plain ones: a window leaves the list in its own destructor, so no entry
// outlives its object.
struct ForceDataRegistry {
    std::vector<ForceDataWindow*> windows;
    bool closeCallbackRegistered = false;
    ForceDataWindowFactory factory = nullptr;
};

ForceDataRegistry& ForceWindowRegistry()
{
    static ForceDataRegistry registry;
    return registry;
}

void UnregisterForceWindow(ForceDataWindow* window)
{
    auto& windows = ForceWindowRegistry().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// Shown, on top and given the focus.
void ActivateForceWindow(platform::Window& window)
{
    platform::ShowWindow(window, platform::ShowState::Shown);
    platform::BringWindowToTop(window);
    platform::SetFocus(&window);
}

} // namespace

// The unit is observed from here on, before any window exists, so Close and RefreshActivePage both
// check for creation first. A null unit is not observed.
ForceDataWindow::ForceDataWindow(ScenBaseForce* unit, platform::Window* parent)
    : FPPropertySheet(datawindows::kForceDataTemplate, parent), m_unit(unit)
{
    if (unit)
        unit->Attach(this);
    m_record.Load(unit);
    m_record.TakeSnapshot();
    m_toolBar = std::make_unique<DataToolBar>();
}

ForceDataWindow::~ForceDataWindow()
{
    // Set before DestroyWindow, which leads to PostNcDestroy: with the flag still false the object
    // would be deleted a second time.
    m_destructing = true;
    UnregisterForceWindow(this);
    // the buttons and pages go with the window, while this object is whole
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool ForceDataWindow::Open(platform::Window* parent)
{
    if (!Create(datawindows::kForceDataTemplate, parent))
        return false;
    SetOwner(parent);
    ActivateForceWindow(*this);
    SetExStyle(ExStyle() & ~platform::styles::WS_EX_TOPMOST);
    return true;
}

bool ForceDataWindow::OnInitDialog()
{
    if (!FPPropertySheet::OnInitDialog())
        return false;
    if (!m_toolBar->Init(this, datawindows::kNavigationPlaceholder, datawindows::kToolButtonWidth,
                         datawindows::kToolButtonHeight))
        return false;
    m_toolBar->AddButton(platform::IDCANCEL, "_CANCEL_");
    m_toolBar->AddButton(platform::IDOK, "_OK_");
    // A game document is observed besides the unit; its completed-minute notice makes Update
    // reload the whole window.
    if (ScenarioDocument::CurrentIsGame())
        ScenarioDocument::GetCurrent()->Attach(this);
    Refresh();
    return true;
}

void ForceDataWindow::Refresh()
{
    ScenBaseForce* unit = m_unit.Get();
    if (!unit)
        return;
    SetText(std::string(unit->GetName()) + (unit->IsIntelCopy() ? " - Enemy Unit" : " - Unit Data"));
    if (IsCreated())
        platform::RedrawFrame(*this);
    m_record.Load(unit);
    RefreshActivePage();
}

void ForceDataWindow::RefreshActivePage()
{
    if (auto* page = dynamic_cast<ForceDataPage*>(GetActivePage()); page && page->IsCreated())
        page->RefreshControls();
}

bool ForceDataWindow::SaveActivePage()
{
    // With no page, or one whose controls were not made, there is nothing to read and the result
    // is true.
    auto* page = dynamic_cast<ForceDataPage*>(GetActivePage());
    return !page || !page->IsCreated() || page->UpdateData(true);
}

void ForceDataWindow::OnPageChanged(FPPropertyPage* previous)
{
    // The viewer never reads its pages back. In an editable window the page being left goes into
    // the record, not the unit; only OnOK stores the record.
    if (IsEditable() && previous && previous->IsCreated()) {
        m_record.TakeSnapshot();
        // what did read goes on, though a bad field kept its old value
        previous->UpdateData(true);
        m_record.ApplyChanges();
    }
    RefreshActivePage();
}

void ForceDataWindow::OnOK()
{
    if (!IsEditable()) {
        Close();
        return;
    }
    // Taken before the page is read, so the snapshot holds the values from before this page's
    // typing.
    m_record.TakeSnapshot();
    // a field that did not read was shown its message: the window stays for it
    if (!SaveActivePage())
        return;
    const CPodFloat strength = m_record.strength;
    // Strength is a fraction: 200 typed as a percentage is 2.0 and passes, 201 is 2.01 and is
    // refused, and so is 0. The window stays open after the warning and the unit is untouched.
    if (!(strength > CPodFloat(0.0)) || strength > CPodFloat(2.0)) {
        platform::MessageBoxRequest box;
        box.text = kStrengthWarning;
        box.caption = kStrengthWarningTitle;
        box.flags = platform::MB_OK | platform::MB_ICONWARNING;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        return;
    }
    m_record.ApplyChanges();
    // The earlier state is put back after the store, so a window that was already disabled does
    // not come out enabled.
    const bool enabled = IsEnabled();
    SetEnabled(false);
    m_record.Store();
    SetEnabled(enabled);
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (GameAnimGameTaskHandler* handler = document->GetGameTaskHandler())
            handler->RefreshGameTasks();
    ToolView::UpdateAllViews();
    Close();
}

void ForceDataWindow::OnCancel() { Close(); }

void ForceDataWindow::Close()
{
    if (!IsCreated())
        return;
    if (platform::Window* owner = Owner(); owner && owner->IsCreated())
        ActivateForceWindow(*owner);
    // Has to stay the last step: PostNcDestroy may delete this object during the call, so no
    // member can be used after it. The same holds for callers of Close.
    platform::DestroyWindow(*this);
}

void ForceDataWindow::PostNcDestroy()
{
    // The window owns itself when it is destroyed from outside the destructor, so such objects
    // must come from new.
    if (!m_destructing)
        delete this;
}

void ForceDataWindow::Update(int code, void* argument)
{
    switch (code) {
    case GameDocument::kMinuteCompletedAfter:
        Refresh();
        break;
    case kNotifyUnitDeleted:
        Close();
        break;
    // Only the status is taken over; the record's other fields keep what they hold, where Refresh
    // would load them all again.
    case kNotifyUnitStatusSet:
        if (ScenBaseForce* unit = m_unit.Get()) {
            m_record.status = unit->GetStatus();
            RefreshActivePage();
        }
        break;
    default:
        ZRObserver::Update(code, argument);
        break;
    }
}

ForceDataViewWindow::ForceDataViewWindow(ScenBaseForce* unit, platform::Window* parent)
    : ForceDataWindow(unit, parent)
{
    AddPage(new ForceDataPageSummary(*this));
    AddPage(new ForceDataPageStrength(*this));
    AddPage(new ForceDataPageSupply(*this));
    AddPage(new ForceDataPageCommander(*this));
}

// ---- the registry ----

ForceDataWindow* CreateForceDataWindow(ScenBaseForce* unit, platform::Window* parent)
{
    return new ForceDataViewWindow(unit, parent);
}

void SetForceDataWindowFactory(ForceDataWindowFactory factory) { ForceWindowRegistry().factory = factory; }

const std::vector<ForceDataWindow*>& GetOpenForceDataWindows() { return ForceWindowRegistry().windows; }

ForceDataWindow* FindForceDataWindow(const ScenBaseForce* unit)
{
    // Null would match a window that has lost its unit, which is why OpenForceDataWindow turns a
    // null unit away before it searches.
    for (ForceDataWindow* window : ForceWindowRegistry().windows)
        if (window->GetUnit() == unit)
            return window;
    return nullptr;
}

void CloseAllUnitDataViews(ScenarioDocument&)
{
    auto& windows = ForceWindowRegistry().windows;
    // Each pass must shorten the list, and it does so through the destructor: Close reaches it by
    // way of PostNcDestroy, while a window never created is deleted directly.
    while (!windows.empty()) {
        ForceDataWindow* oldest = windows.front();
        if (oldest->IsCreated())
            oldest->Close();
        else
            delete oldest;
    }
}

bool OpenForceDataWindow(ScenBaseForce* unit, platform::Window* parent)
{
    // the templates live in the front end's module, which the game registers as it needs it
    platform::RegisterResourceModule(&FrontEndResources());
    ForceDataRegistry& registry = ForceWindowRegistry();
    // The flag is never cleared, so the callback is added once per program run, however many
    // documents follow.
    if (!registry.closeCallbackRegistered) {
        ScenarioDocument::AddCloseCallback(CloseAllUnitDataViews);
        registry.closeCallbackRegistered = true;
    }
    if (!unit)
        return false;
    if (ForceDataWindow* open = FindForceDataWindow(unit)) {
        ActivateForceWindow(*open);
        return true;
    }
    ForceDataWindow* window = (registry.factory ? registry.factory : CreateForceDataWindow)(unit, parent);
    if (!window)
        return false;
    // Registered before Open, because a failed Open may already have deleted the object. The
    // search below then tells by pointer whether it is still there, without touching the window
    // itself.
    registry.windows.push_back(window);
    if (window->Open(parent))
        return true;
    // a window that was never made cannot be reactivated: it goes
    if (FindForceDataWindow(unit) == window)
        delete window;
    return false;
}
