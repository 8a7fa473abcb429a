/*
 * Builds the buttons of the bars under the map and carries changes both ways between them and the
 * front map view. The display and view bars turn clicks into calls on that view and reread its
 * options when a notice says they changed. The game bar sends its clicks to the host's parent
 * window as command messages and follows the document and both sides for the state of its
 * surrender button. Buttons are made in OnInitChildWindow, so a lookup by id gives null before
 * that.
 */
#include "frontend/game/FGToolBars.h"

#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapViewNotifier.h"
#include "display/tools/MapTools.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGIconRadioButton.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

namespace {

// The sender must not be null; both callers test that first. These are the ids Windows dialogs use
// for Enter and Escape, so they go to the base class instead of being treated as bar commands.
bool IsOkOrCancel(const KSControl* sender)
{
    return sender->GetControlID() == platform::IDOK || sender->GetControlID() == platform::IDCANCEL;
}

bool ShiftHeld() { return platform::IsKeyDown(platform::vk::Shift); }

// One step of a value of count values, forwards or back, wrapping round.
int StepWrapped(int value, int count, bool back)
{
    // With 15 values, 14 steps forward to 0 and 0 steps back to 14. A negative value also steps
    // back to the last one.
    return back ? (value <= 0 ? count - 1 : value - 1) : (value + 1) % count;
}

std::string LabelOf(const char* const* labels, int count, int value)
{
    // A value out of range gives an empty string, which RefreshLabels takes as a sign to leave the
    // button's text alone.
    return value >= 0 && value < count ? labels[value] : "";
}

// Rows pair with FGDisplayToolBar::m_buttons by index, six of each. OnInitChildWindow and
// GetButton loop over the array's size and read this table at the same index, so a new button
// needs both enlarged. The rectangles leave two pixels between neighbours, for example from 111 to
// 113.
const struct {
    std::uint32_t id;
    platform::Rect rect;
    const char* tip;
} kDisplayButtons[] = {
    {FGDisplayToolBar::kUnitInfo, {2, 1, 111, 24}, "Unit Info"},
    {FGDisplayToolBar::kUnitFilter, {113, 1, 222, 24}, "Unit Filter"},
    {FGDisplayToolBar::kIntelFilter, {224, 1, 273, 24}, "I - Intel Filter"},
    {FGDisplayToolBar::kMessageFilter, {275, 1, 324, 24}, "Message Filter"},
    {FGDisplayToolBar::kDisplayLines, {326, 1, 375, 24}, "Display Lines"},
    {FGDisplayToolBar::kRangeRings, {377, 1, 426, 24}, "Range Rings"},
};

// Paired by index with FGViewToolBar::m_buttons. The order-of-battle row has to stay last, because
// OnInitChildWindow reaches its button with back(). Its tip is empty here because SetOBModeButton
// supplies it.
const struct {
    std::uint32_t id;
    int x;
    std::int32_t bitmap;
    const char* tip;
} kViewButtons[] = {
    {FGViewToolBar::kGrid, 2, kFGBitmap_Grid, "G - 1km grid"},
    {FGViewToolBar::kUnits, 27, kFGBitmap_Units, "U - Show units"},
    {FGViewToolBar::kEliminated, 52, kFGBitmap_EliminatedUnits, "Show eliminated units"},
    {FGViewToolBar::kObjectives, 77, kFGBitmap_Objectives, "J - Show objectives"},
    {FGViewToolBar::kTasks, 102, kFGBitmap_Tasks, "Show tasks"},
    {FGViewToolBar::kOrderOfBattle, 127, kFGBitmap_PlayerStructure, ""},
};

} // namespace

// ------------------------------------------------------------------ common

bool FGToolBarBase::CreateBar(platform::Window* parent)
{
    // The height comes from the parent's client area, or is 30 without a parent; the width is cut
    // to 10 either way.
    platform::Rect rect = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, 10, 30};
    rect.right = rect.left + 10;
    return KSChildWindow::Create(parent, rect);
}

void FGToolBarBase::InitialiseBar(bool withFont)
{
    if (withFont && GetHost()) {
        // In a Windows font description a negative height asks for a character height, not a cell
        // height.
        m_font.height = -11;
        m_font.weight = 400;
        m_font.faceName = "Microsoft Sans Serif";
        // The message carries the address of m_font, not a font handle, so its receiver must
        // understand that form. The final 1 asks for a redraw.
        platform::SendMessage(GetHost()->Handle(), platform::msg::SetFont,
                              reinterpret_cast<platform::WParam>(&m_font), 1);
    }
    ModifyNonClientFlags(kKSNonClient_Frame, 0);
}

// ------------------------------------------------------------------ display bar

FGDisplayToolBar::FGDisplayToolBar(Win32GameDocument& document) : m_document(document) {}

// Both notifiers hold the bar as an observer, and a notice sent after its destruction would reach
// a dead object.
FGDisplayToolBar::~FGDisplayToolBar()
{
    MapViewNotifier::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
}

bool FGDisplayToolBar::Create(platform::Window* parent)
{
    // Attached before the host is made, so a notice may come while the button array is still all
    // null. RefreshLabels copes with that, since it skips null buttons.
    MapViewNotifier::GetInstance().Attach(this);
    return CreateBar(parent);
}

void FGDisplayToolBar::OnInitChildWindow()
{
    InitialiseBar(true);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new KSLeftRightClickButtonControl();
        // Created without text; RefreshLabels fills it in from the current settings.
        button->Create(kDisplayButtons[i].rect, this, "", kDisplayButtons[i].id);
        button->SetToolTipText(kDisplayButtons[i].tip);
        m_buttons[i] = button;
    }
    KSChildWindow::OnInitChildWindow();
    maptools::ToolNotices().Attach(this);
}

KSLeftRightClickButtonControl* FGDisplayToolBar::GetButton(std::uint32_t id) const
{
    // The result is null both for an id outside the table and for a button not made yet; OnButton
    // treats the two alike.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (kDisplayButtons[i].id == id)
            return m_buttons[i];
    return nullptr;
}

// The view serves as its own options object through a base class. With no front view the result is
// null, so callers have to test it.
ZRMapViewOptions* FGDisplayToolBar::GetOptions() const { return m_document.GetFrontView(); }

void FGDisplayToolBar::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kKSNotify_Command && sender && !IsOkOrCancel(sender)) {
        OnButton(sender->GetControlID());
        return;
    }
    KSWindow::ReceiveNotification(code, sender);
}

void FGDisplayToolBar::Update(int code, void*)
{
    // Either code leads to a reread of all the labels, which costs little because an unchanged
    // label is not redrawn.
    if (code == MapViewNotifier::kOptionsChanged || code == 819902)
        RefreshLabels();
}

void FGDisplayToolBar::OnButton(std::uint32_t id)
{
    KSLeftRightClickButtonControl* button = GetButton(id);
    if (!button) {
        // An id without a button here goes up to the host's parent as a command. The low word of a
        // command message holds the id, and the mask keeps the high word, the notification code,
        // at zero.
        if (KSChildWindowHost* host = GetHost(); host && host->Parent())
            platform::SendMessage(host->Parent()->Handle(), platform::msg::Command, id & 0xFFFF, 0);
        return;
    }
    const bool back = button->IsRightClicked() || ShiftHeld();
    // Handled before the view is fetched: the report level is static in Win32GameView and can
    // change with no map view.
    if (id == kMessageFilter) {
        // Forward shows more: the level rises with a right click or Shift.
        const int level = Win32GameView::GetReportLevel();
        // From level 1 a plain click gives 0 and a right click gives 2. At the ends, 0 goes to 3
        // on a plain click and 3 goes to 0 on a right click.
        Win32GameView::SetReportLevel(back ? (level + 1) % 4 : (level <= 0 ? 3 : level - 1));
        RefreshLabels();
        return;
    }
    Win32ScenarioView* view = m_document.GetFrontView();
    if (!view)
        return;
    switch (id) {
    case kUnitInfo:
        // The step starts from the value RefreshLabels last read out of the options, so a change
        // made elsewhere is carried on from and not overwritten by an old count.
        m_unitInfo = StepWrapped(m_unitInfo, kUnitInfoCount, back);
        view->SetSymbolType(m_unitInfo);
        view->Redraw();
        break;
    case kUnitFilter:
        m_unitFilter = StepWrapped(m_unitFilter, kUnitFilterCount, back);
        view->SetUnitFilter(m_unitFilter);
        view->Redraw();
        break;
    case kIntelFilter:
        // For this setting and the two below, the view keeps the position itself; the bar only
        // says which way to go.
        back ? view->PreviousEnemyDisplay() : view->NextEnemyDisplay();
        break;
    case kDisplayLines:
        back ? view->PreviousLinkDisplay() : view->NextLinkDisplay();
        break;
    case kRangeRings:
        back ? view->PreviousRangeDisplay() : view->NextRangeDisplay();
        break;
    default:
        break;
    }
    // The options' own change notice does not reach the bars from every setter.
    RefreshLabels();
}

// Stepping wraps at kUnitInfoCount, so from 0 to 13 it stays within those values. The last two
// labels, 14 and 15, serve options that were given such a value in another way.
std::string FGDisplayToolBar::GetUnitInfoLabel(int value)
{
    static const char* const labels[] = {"F1 - Task",       "F2 - Rout Status",   "F3 - Strength",
                                         "F4 - Combat Power", "F5 - Deployment",  "F5 - Facing",
                                         "F6 - Morale",     "F6 - Cohesion",      "F6 - Fatigue",
                                         "F7 - Ammo",       "F7 - Arty Ammo",     "F7 - Basic Supply",
                                         "F7 - Fuel",       "F7 - Supply Line",   "Intelligence Level",
                                         "None"};
    return LabelOf(labels, 16, value);
}

std::string FGDisplayToolBar::GetUnitFilterLabel(int value)
{
    static const char* const labels[] = {"1 - All units",      "2 - HQ units",       "3 - Line units",
                                         "4 - Support units",  "4 - Bases",          "5 - Armour units",
                                         "6 - Mech Inf units", "7 - Soft units",     "8 - Gun units",
                                         "8 - Guns - bombard", "9 - Engineer units", "0 - Bridge units",
                                         "- - With No Orders", "= - With Orders",    "\\ - Recent logs"};
    return LabelOf(labels, 15, value);
}

std::string FGDisplayToolBar::GetIntelFilterLabel(int value)
{
    static const char* const labels[] = {"None", "Cur", "Rec", "All"};
    return LabelOf(labels, 4, value);
}

std::string FGDisplayToolBar::GetDisplayLinesLabel(int value)
{
    static const char* const labels[] = {"Cmd", "Sup", "None"};
    return LabelOf(labels, 3, value);
}

std::string FGDisplayToolBar::GetRangeRingsLabel(int value)
{
    static const char* const labels[] = {"All", "APer", "AArm", "Bombard", "None"};
    return LabelOf(labels, 5, value);
}

// Indexed by the report level, so the order counts: 0 is None and 3 is Routine.
std::string FGDisplayToolBar::GetMessageFilterLabel(int value)
{
    static const char* const labels[] = {"None", "Flash", "Urgent", "Routine"};
    return LabelOf(labels, 4, value);
}

void FGDisplayToolBar::RefreshLabels()
{
    // Text is set only where it differs, which spares a redraw on each notice. An empty label
    // leaves the old text standing.
    auto show = [this](std::uint32_t id, const std::string& label) {
        if (KSControl* button = GetButton(id); button && !label.empty() && button->GetControlText() != label) {
            button->SetControlText(label.c_str());
            button->Invalidate();
        }
    };
    // Comes first because it needs no view; after the return below it would go stale whenever
    // there is none.
    show(kMessageFilter, GetMessageFilterLabel(Win32GameView::GetReportLevel()));
    const ZRMapViewOptions* options = GetOptions();
    if (!options)
        return;
    show(kRangeRings, GetRangeRingsLabel(options->GetRangeDisplay()));
    show(kDisplayLines, GetDisplayLinesLabel(options->GetLinkDisplay()));
    show(kIntelFilter, GetIntelFilterLabel(options->GetEnemyDisplay()));
    // Copied into the member so that the next click steps from the front view's present filter,
    // even if another view has come to the front since.
    m_unitFilter = options->GetUnitFilter();
    if (m_unitFilter < kUnitFilterCount)
        show(kUnitFilter, GetUnitFilterLabel(m_unitFilter));
    m_unitInfo = options->GetSymbolType();
    show(kUnitInfo, GetUnitInfoLabel(m_unitInfo));
}

// ------------------------------------------------------------------ view bar

FGViewToolBar::FGViewToolBar(Win32GameDocument& document) : m_document(document) {}

FGViewToolBar::~FGViewToolBar() { MapViewNotifier::GetInstance().Detach(this); }

bool FGViewToolBar::Create(platform::Window* parent) { return CreateBar(parent); }

void FGViewToolBar::OnInitChildWindow()
{
    InitialiseBar(true);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new FGIconRadioButton();
        // Only the top left corner is given: left equals right and top equals bottom, so the
        // rectangle carries no size.
        platform::Rect rect{kViewButtons[i].x, 1, kViewButtons[i].x, 1};
        // Each toggle is a group of its own, so that a click also switches it off.
        button->Create(rect, this, "", kViewButtons[i].id, kViewButtons[i].bitmap);
        button->SetToolTipText(kViewButtons[i].tip);
        m_buttons[i] = button;
    }
    // The button starts at the player's structure whatever the options hold.
    SetOBModeButton(1, m_buttons.back());
    KSChildWindow::OnInitChildWindow();
    // Attached last, so that a notice finds all the buttons in place.
    MapViewNotifier::GetInstance().Attach(this);
}

FGIconRadioButton* FGViewToolBar::GetButton(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (kViewButtons[i].id == id)
            return m_buttons[i];
    return nullptr;
}

ZRMapViewOptions* FGViewToolBar::GetOptions() const { return m_document.GetFrontView(); }

void FGViewToolBar::ReceiveNotification(int code, KSControl* sender)
{
    // A null sender or one that is not in this bar gives null here, and the notification then goes
    // to the base class just like one with another code.
    FGIconRadioButton* button = sender ? GetButton(sender->GetControlID()) : nullptr;
    if (code != kKSNotify_RadioButtonClicked || !button) {
        KSWindow::ReceiveNotification(code, sender);
        return;
    }
    // The layer is set to the button's state, not flipped, so a click brings the two into line
    // even if they differed before.
    const bool on = button->IsSelected();
    Win32ScenarioView* view = m_document.GetFrontView();
    switch (button->GetControlID()) {
    case kGrid:
        if (view)
            view->SetGridShown(on);
        break;
    case kUnits:
        if (view)
            view->SetUnits(on);
        break;
    case kEliminated:
        if (view)
            view->SetEliminatedUnits(on);
        break;
    case kObjectives:
        if (view)
            view->SetObjectives(on);
        break;
    case kTasks:
        if (view)
            view->SetTasks(on);
        break;
    case kOrderOfBattle:
        // The selected state plays no part here: each click moves on to the next mode.
        CycleOBMode(button);
        break;
    default:
        break;
    }
}

void FGViewToolBar::Update(int code, void*)
{
    if (code == MapViewNotifier::kOptionsChanged)
        SyncToggles();
}

void FGViewToolBar::CycleOBMode(FGIconRadioButton* button)
{
    ZRMapViewOptions* options = GetOptions();
    if (!options) {
        // Without options there is nowhere to keep a mode, so the button shows the player
        // structure and no notice goes out.
        SetOBModeButton(1, button);
        return;
    }
    int mode = options->GetReservedValue();
    // 0 goes to 1, 1 to 3 and 3 to 0. A stored 2 would stay 2 and show as the organic structure.
    mode = mode == 0 ? 1 : mode == 1 ? 3 : mode == 3 ? 0 : mode;
    SetOBModeButton(mode, button);
    options->SetReservedValue(mode);
    // Sent after the mode is stored, so that an observer reading the options finds the new one.
    // The qualified name selects GameDocument's own Notify.
    m_document.GameDocument::Notify(kOrderOfBattleChanged, nullptr);
}

void FGViewToolBar::SetOBModeButton(int mode, FGIconRadioButton* button)
{
    if (!button)
        return;
    if (mode == 1) {
        button->SetBitmap(kFGBitmap_PlayerStructure);
        button->SetToolTipText("OB - Player Structure");
    } else if (mode == 3) {
        button->SetBitmap(kFGBitmap_PlanStructure);
        button->SetToolTipText("OB - Current Op Plan Structure");
    } else {
        button->SetBitmap(kFGBitmap_OrganicStructure);
        button->SetToolTipText("OB - Organic Structure");
    }
    // This button steps through modes and is not a toggle, so it must not stay selected after a
    // click.
    button->Select(false);
}

void FGViewToolBar::SyncToggles()
{
    const ZRMapViewOptions* options = GetOptions();
    if (!options)
        return;
    // The order-of-battle button is left out because its mode is not a matter of on or off.
    const std::pair<std::uint32_t, bool> states[] = {{kGrid, options->GetGrid()},
                                                     {kUnits, options->GetUnits()},
                                                     {kEliminated, options->GetEliminatedUnits()},
                                                     {kObjectives, options->GetObjectives()},
                                                     {kTasks, options->GetTasks()}};
    for (const auto& [id, on] : states)
        if (FGIconRadioButton* button = GetButton(id))
            button->Select(on);
}

// ------------------------------------------------------------------ game bar

FGGameToolBar::FGGameToolBar(Win32GameDocument& document) : m_document(document) {}

// Undoes the attachments made in OnInitChildWindow. The document must still be alive, since the
// sides are reached through it.
FGGameToolBar::~FGGameToolBar()
{
    m_document.GameDocument::Detach(this);
    if (ScenSide* side = m_document.GetPlayerSide()) {
        side->Detach(this);
        if (ScenSide* opponent = side->GetOpposingSide())
            opponent->Detach(this);
    }
}

bool FGGameToolBar::Create(platform::Window* parent) { return CreateBar(parent); }

void FGGameToolBar::OnInitChildWindow()
{
    InitialiseBar(true);
    m_buttons[0] = KSButtonControl::New({2, 1, 60, 24}, this, "Menu", kMenu);
    // Has no text yet; RefreshSurrenderButton chooses it at the end of this method.
    m_buttons[1] = KSButtonControl::New({62, 1, 120, 24}, this, "", kSurrender);
    m_buttons[2] = KSButtonControl::New({122, 1, 180, 24}, this, "Minimize", kMinimise);
    KSChildWindow::OnInitChildWindow();
    m_document.GameDocument::Attach(this);
    // Both sides are followed because an offer by the opponent changes what the player's button
    // says. Either side may be missing.
    if (ScenSide* side = m_document.GetPlayerSide()) {
        side->Attach(this);
        if (ScenSide* opponent = side->GetOpposingSide())
            opponent->Attach(this);
    }
    // Needed once by hand, because notices tell only of later changes.
    RefreshSurrenderButton();
}

KSButtonControl* FGGameToolBar::GetButton(std::uint32_t id) const
{
    for (KSButtonControl* button : m_buttons)
        if (button && button->GetControlID() == id)
            return button;
    return nullptr;
}

void FGGameToolBar::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kKSNotify_Command && sender && !IsOkOrCancel(sender)) {
        // Without a host or a parent window the click is dropped, but it still counts as handled.
        if (KSChildWindowHost* host = GetHost(); host && host->Parent())
            platform::SendMessage(host->Parent()->Handle(), platform::msg::Command, sender->GetControlID() & 0xFFFF,
                                  0);
        return;
    }
    KSWindow::ReceiveNotification(code, sender);
}

void FGGameToolBar::Update(int code, void*)
{
    // The codes come from the document and from the sides, which all report to this one method.
    if (code == GameDocument::kEndGameOpening || code == GameDocument::kGameEnded ||
        code == ScenSide::kSurrenderStateChanged)
        RefreshSurrenderButton();
}

void FGGameToolBar::RefreshSurrenderButton()
{
    KSButtonControl* button = GetButton(kSurrender);
    if (!button)
        return;
    const ScenScenario* scenario = m_document.GetScenario();
    // A missing scenario counts as not over.
    const bool over = scenario && scenario->IsGameOver();
    const char* text = button->GetControlText().c_str();
    std::string label;
    if (!m_document.IsGameEnded() && !over) {
        button->Enable(true);
        const ScenSide* side = m_document.GetPlayerSide();
        const ScenSide* opponent = side ? side->GetOpposingSide() : nullptr;
        // Only the opponent's offer matters here. Without a player side or an opponent the label
        // is the plain "Surrender".
        label = opponent && opponent->GetSurrenderState() == ScenSide::kSurrenderOffered ? "Accept\n\rSurrender"
                                                                                         : "Surrender";
    } else if (over) {
        // Reached whether or not the document also reports the game as ended: a finished scenario
        // takes precedence and keeps the button usable.
        button->Enable(true);
        label = "AAR";
    } else {
        // The game ended but the scenario is not over: the button keeps its last label and is
        // greyed.
        button->Enable(false);
        label = text;
    }
    if (label != text)
        button->SetControlText(label.c_str());
    button->Invalidate();
}

// ------------------------------------------------------------------ filler

bool FGFillerToolBar::Create(platform::Window* parent) { return CreateBar(parent); }

void FGFillerToolBar::OnInitChildWindow()
{
    // No font is set, as this bar makes no buttons.
    InitialiseBar(false);
    KSChildWindow::OnInitChildWindow();
}
