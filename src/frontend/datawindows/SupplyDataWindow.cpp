/*
 * Opens, fills and saves the windows for supply entry points, keeping them all in one static list.
 * OpenSupplyDataWindow locks the entry point, lists the new window, creates it and attaches it as
 * an observer. LoadFields copies the entry point into members, UpdateData moves them to and from
 * the controls, and Save writes them back. However a created window closes, DestroyWindow leads to
 * PostNcDestroy, which takes it off the list, lets go of the entry point and deletes it, so
 * nothing may use a window after that.
 */
#include "frontend/datawindows/SupplyDataWindow.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/GameObjectLocks.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"

const EnumComboItem SupplyArrivalTypeComboBox::kItems[kItemCount] = {
    {ScenSupplyEntryPoint::kGround, "Ground"},
    {ScenSupplyEntryPoint::kAirDrop, "Air Drop"},
    {ScenSupplyEntryPoint::kAirLanding, "Air Landing"},
};

const EnumComboItem SupplyRoadTypeComboBox::kItems[kItemCount] = {
    {ScenSupplyEntryPoint::kNoRoad, "NULL"},    {ScenSupplyEntryPoint::kTrack, "Track"},
    {ScenSupplyEntryPoint::kMinorRoad, "Minor Road"}, {ScenSupplyEntryPoint::kRoad, "Road"},
    {ScenSupplyEntryPoint::kHighway, "Highway"},
};

const EnumComboItem SupplyOffMapMoveTypeComboBox::kItems[kItemCount] = {
    {ScenSupplyEntryPoint::kFoot, "Foot"},
    {ScenSupplyEntryPoint::kWheeled, "Wheeled"},
    {ScenSupplyEntryPoint::kAir, "Air"},
};

namespace {

struct SupplyWindowList {
    std::vector<SupplyDataWindow*> windows;
    bool closeCallbackRegistered = false;
};

SupplyWindowList& SupplyWindows()
{
    static SupplyWindowList list;
    return list;
}

void RemoveSupplyWindow(SupplyDataWindow* window)
{
    auto& windows = SupplyWindows().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

void ActivateSupplyWindow(platform::Window& window)
{
    platform::ShowWindow(window, platform::ShowState::Shown);
    window.SetExStyle(window.ExStyle() & ~platform::styles::WS_EX_TOPMOST);
    platform::BringWindowToTop(window);
    platform::SetFocus(&window);
}

void ExchangeSupplyLabel(platform::DataExchange& exchange, int controlId, const std::string& text)
{
    // Labels are written only when the window is being filled; on a save pass the strings keep
    // what LoadFields read.
    if (platform::Window* label = exchange.GetControl(controlId); label && !exchange.saveAndValidate) {
        label->SetText(text);
        platform::InvalidateRect(*label, nullptr, true);
    }
}

} // namespace

SupplyDataWindow::SupplyDataWindow(ScenSupplyEntryPoint* point) : m_point(point)
{
    AttachItem(kArrival, m_arrivalBox);
    AttachItem(kRoad, m_roadBox);
    AttachItem(kMove, m_moveBox);
    LoadFields();
}

// PostNcDestroy has removed a destroyed window already, and then this finds nothing; a window
// deleted without ever being created is removed here.
SupplyDataWindow::~SupplyDataWindow() { RemoveSupplyWindow(this); }

platform::Window* SupplyDataWindow::GetItem(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

void SupplyDataWindow::LoadFields()
{
    const ScenSupplyEntryPoint* point = m_point;
    if (!point)
        return;
    m_side = point->GetSide();
    m_sideName = m_side && m_side->GetName() ? m_side->GetName() : "";
    m_arrivalType = point->GetArrivalType();
    m_roadType = point->GetRoadType();
    m_supplyShare = point->GetSupplyShare();
    m_moveType = point->GetMoveType();
    m_name = point->GetName();
}

bool SupplyDataWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    if (platform::Window* name = GetItem(kName)) {
        const int32_t height = platform::GetClientRect(*name).Height();
        m_arrivalBox.SetSelectionFieldHeight(height);
        m_roadBox.SetSelectionFieldHeight(height);
        m_moveBox.SetSelectionFieldHeight(height);
    }
    UpdateData(false);
    // Runs after the controls are filled, as it may change the move type and sets the move box
    // itself.
    ApplyArrivalRule();
    return true;
}

void SupplyDataWindow::DoDataExchange(platform::DataExchange& exchange)
{
    DDX_EnumCombo(exchange, kArrival, m_arrivalType);
    DDX_EnumCombo(exchange, kRoad, m_roadType);
    DDX_EnumCombo(exchange, kMove, m_moveType);
    ExchangeSupplyLabel(exchange, kName, m_name);
    ExchangeSupplyLabel(exchange, kSide, m_sideName);
}

// Limits the move types to those the arrival type allows and moves m_moveType along when its
// choice becomes hidden. With Wheeled chosen, a change to Air Drop hides Foot and Wheeled and
// gives Air; going back to Ground hides Air and gives Foot, not the earlier Wheeled. An arrival
// type outside the three leaves the box and the member as they are.
void SupplyDataWindow::ApplyArrivalRule()
{
    const bool ground = m_arrivalType == ScenSupplyEntryPoint::kGround;
    const bool air = m_arrivalType == ScenSupplyEntryPoint::kAirDrop || m_arrivalType == ScenSupplyEntryPoint::kAirLanding;
    if (!ground && !air)
        return;
    m_moveBox.SetItemHidden(ScenSupplyEntryPoint::kFoot, air);
    m_moveBox.SetItemHidden(ScenSupplyEntryPoint::kWheeled, air);
    m_moveBox.SetItemHidden(ScenSupplyEntryPoint::kAir, ground);
    if (ground && m_moveType == ScenSupplyEntryPoint::kAir)
        m_moveType = ScenSupplyEntryPoint::kFoot;
    if (air && m_moveType != ScenSupplyEntryPoint::kAir)
        m_moveType = ScenSupplyEntryPoint::kAir;
    m_moveBox.SetValue(m_moveType);
}

void SupplyDataWindow::Revert()
{
    LoadFields();
    UpdateData(false);
    for (const EnumComboItem& item : SupplyOffMapMoveTypeComboBox::kItems)
        m_moveBox.SetItemHidden(item.value, false);
    m_moveType = ScenSupplyEntryPoint::kFoot;
    ApplyArrivalRule();
    m_moveBox.SetValue(m_moveType);
}

// Writes the controls through the members to the entry point. False when the entry point is gone
// or UpdateData fails, and OnOK then leaves the window open.
bool SupplyDataWindow::Save()
{
    ScenSupplyEntryPoint* point = m_point;
    if (!point || !UpdateData(true))
        return false;
    point->SetArrivalType(m_arrivalType);
    point->SetRoadType(m_roadType);
    point->SetMoveType(m_moveType);
    // DoDataExchange does not touch the share, so this writes back what LoadFields read.
    point->SetSupplyShare(m_supplyShare);
    if (Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent())
        document->InvalidateAllViews();
    return true;
}

void SupplyDataWindow::OnOK()
{
    if (Save())
        Close();
}

void SupplyDataWindow::OnCancel()
{
    LoadFields();
    Close();
}

// Destroying the window ends in PostNcDestroy, which deletes this object, so callers must return
// without touching a member.
void SupplyDataWindow::Close()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

void SupplyDataWindow::ForgetEntryPoint()
{
    // A deleted entry point was let go in Update already; PostNcDestroy then calls this again and
    // must find nothing to do.
    if (!m_point)
        return;
    datawindows::UnlockObject(m_point);
    m_point->Detach(this);
    m_point = nullptr;
}

void SupplyDataWindow::PostNcDestroy()
{
    RemoveSupplyWindow(this);
    ForgetEntryPoint();
    datawindows::SetNoDataWindowOpen(true);
    delete this;
}

void SupplyDataWindow::Update(int code, void* argument)
{
    if (code != ScenSupplyEntryPoint::kDeleted) {
        ZRObserver::Update(code, argument);
        return;
    }
    // Forgotten at once, so that nothing reads it before the close arrives.
    ForgetEntryPoint();
    // The close is posted because calling Close here would delete the window while the entry
    // point's notification is still running through it.
    if (IsCreated())
        platform::PostMessage(Handle(), platform::msg::Close, 0, 0);
}

platform::LResult SupplyDataWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Close) {
        Close();
        return 0;
    }
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam), code = platform::HighWord(wParam);
        if (id == kArrival && code == platform::CBN_SELCHANGE) {
            // The base class handles the message before the boxes are read. The move type is read
            // too, since a choice not yet saved may be only in its box, and ApplyArrivalRule would
            // otherwise overwrite it with the older member.
            const platform::LResult result = platform::Dialog::WindowProc(message, wParam, lParam);
            m_arrivalType = m_arrivalBox.GetValue();
            m_moveType = m_moveBox.GetValue();
            ApplyArrivalRule();
            return result;
        }
        if (code == platform::BN_CLICKED) {
            switch (id) {
            case kOkButton:
                // The window may be deleted when this returns, so the message goes no further.
                OnOK();
                return 0;
            case kSaveButton:
                Save();
                return 0;
            case kRevertButton:
                Revert();
                return 0;
            case kCancelButton:
                OnCancel();
                return 0;
            default:
                break;
            }
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

const std::vector<SupplyDataWindow*>& GetOpenSupplyDataWindows() { return SupplyWindows().windows; }

void CloseAllSupplyDataWindows(ScenarioDocument&)
{
    auto& windows = SupplyWindows().windows;
    // Each pass removes the front window from this same list, through PostNcDestroy or the
    // destructor, so the loop takes the front anew instead of iterating.
    while (!windows.empty()) {
        SupplyDataWindow* oldest = windows.front();
        if (oldest->IsCreated())
            platform::DestroyWindow(*oldest);
        else
            delete oldest;
    }
    datawindows::SetNoDataWindowOpen(true);
}

bool OpenSupplyDataWindow(ScenSupplyEntryPoint* point, platform::Window* parent)
{
    // the templates live in the front end's module, which the game registers as it needs it
    platform::RegisterResourceModule(&FrontEndResources());
    SupplyWindowList& list = SupplyWindows();
    if (!list.closeCallbackRegistered) {
        ScenarioDocument::AddCloseCallback(CloseAllSupplyDataWindows);
        list.closeCallbackRegistered = true;
    }
    if (!point)
        return false;
    // An entry point that has a window gets no second one, and its lock and the flag stay as they
    // are.
    for (SupplyDataWindow* open : list.windows)
        if (open->GetEntryPoint() == point) {
            ActivateSupplyWindow(*open);
            return true;
        }
    datawindows::SetNoDataWindowOpen(false);
    datawindows::LockObject(point);
    auto* window = new SupplyDataWindow(point);
    // Listed before it is created, so that after a failure the list tells whether the window still
    // exists. Only the pointer is compared there, as the object may already be deleted.
    list.windows.push_back(window);
    if (!window->CreateFromTemplate(SupplyDataWindow::kTemplateId, parent)) {
        // a window that was made and destroyed has cleaned up after itself
        if (std::find(list.windows.begin(), list.windows.end(), window) != list.windows.end()) {
            datawindows::UnlockObject(point);
            datawindows::SetNoDataWindowOpen(true);
            delete window;
        }
        return false;
    }
    window->SetOwner(parent);
    point->Attach(window);
    ActivateSupplyWindow(*window);
    return true;
}
