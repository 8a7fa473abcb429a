/*
 * Builds the side bar's three tabs and links them to the map's tools, the plan and the options.
 * Button clicks arrive at each tab's ReceiveNotification, which picks a map tool through maptools
 * or changes the view, the document or the game. Answers come back as notices: the Tools tab marks
 * the active tool and follows the selection, and the Options tab reads its view boxes again.
 * FGToolPalette::Create makes the tabs in order, and each tab attaches to its sources only after
 * its controls exist.
 */
#include "frontend/orders/FGToolPalette.h"

#include <cstdint>
#include <cstdio>

#include "app/documents/GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenRealForce.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/shell/CGameControl.h"
#include "app/views/Win32GameView.h"
#include "display/map/MapViewNotifier.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "frontend/game/FGGameWindow.h"
#include "display/media/MaskedImage.h"
#include "frontend/game/FGLevelControls.h"
#include "platform/Profile.h"
#include "app/shell/GameResources.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGSideBar.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

constexpr platform::Color kToolWhite = platform::RGB(255, 255, 255);
constexpr const char* kNoTimeText = "00:00";
// Air strikes are counted as the side's flag was left off by the minute's
// refresh: set until the first minute that finds strikes at hand.
bool airStrikeBlockOff = true;

// Keeps trying until the load succeeds: a failure leaves the flag false, so the next drawing asks
// again. The caller gets a reference to the shared picture either way, and PaintIconShape checks
// its size before touching a pixel.
const platform::Image& TaskIconPicture()
{
    static platform::Image picture;
    static bool loaded = false;
    if (!loaded)
        loaded = platform::LoadBitmapResource(game_resources::kTaskIconsBitmap, picture);
    return picture;
}

// The shape of the picture's cell, every pixel that is not the white ground,
// painted in one colour with its centre at the point.
void PaintIconShape(platform::DeviceContext& dc, const platform::Image& picture, const platform::Rect& cell,
                    platform::Point centre, platform::Color colour)
{
    if (picture.Width() < cell.right || picture.Height() < cell.bottom)
        return;
    const int left = centre.x - cell.Width() / 2;
    const int top = centre.y - cell.Height() / 2;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if ((picture.GetColor(x, y) & 0xFFFFFF) != kToolWhite)
                dc.SetPixel(left + x - cell.left, top + y - cell.top, colour);
}

const platform::Image& ToolIconPicture()
{
    static platform::Image picture;
    static bool loaded = false;
    if (!loaded) {
        // The Orders tab registers just the game's resources, yet its strike and cancel icons come
        // from this picture, so the front end's module is registered here before the load.
        platform::RegisterResourceModule(&FrontEndResources());
        loaded = platform::LoadBitmapResource(kFGBitmap_ToolIcons, picture);
    }
    return picture;
}

constexpr platform::Color kToolMagenta = platform::RGB(255, 0, 255);

// The shape of a cell of the tool icons in one colour, top-left at the point.
void PaintToolShape(platform::DeviceContext& dc, const platform::Rect& cell, platform::Point at, platform::Color colour)
{
    const platform::Image& picture = ToolIconPicture();
    if (picture.Width() < cell.right || picture.Height() < cell.bottom)
        return;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if ((picture.GetColor(x, y) & 0xFFFFFF) != kToolMagenta)
                dc.SetPixel(at.x + x - cell.left, at.y + y - cell.top, colour);
}

// A key of zero or less means no hot key and gives the name alone; 76 puts "L - " before the name.
std::string HotKeyToolTip(int32_t key, const char* name)
{
    if (key <= 0)
        return name;
    return std::string(1, static_cast<char>(key)) + " - " + name;
}

ScenSide* PaletteSide()
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetPlayerSide() : nullptr;
}

} // namespace

// The order is the layout: Create fills rows of four from it, so index 9, type 25, lands in the
// third row, second column. A type should appear once, as FindTaskButton returns the first match.
const int32_t FGOrdersTab::kTaskTypes[14] = {0, 2, 3, 9, 13, 14, 15, 11, 5, 25, 17, 19, 22, 16};

// Disabled wins over selected. The helper takes red from the low byte: 0x617578 gives red 0x78,
// green 0x75 and blue 0x61, the same grey that the disabled Cancel button uses.
platform::Color FGOrdersTab::ToolStateColour(bool enabled, bool selected)
{
    // stored blue, green, red as the palette's colour values are written
    auto bgr = [](std::uint32_t v) { return platform::RGB(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };
    if (!enabled)
        return bgr(0x617578);
    return selected ? bgr(0x80FFFF) : bgr(0xADCBCE);
}

void FGTaskToolButton::Create(int x, int y, KSContainerControl* parent, int32_t taskType)
{
    m_taskType = taskType;
    // GAMETOOL is the group name that the task, air strike and tool buttons of both tabs share.
    KSRadioButtonControl::Create({x, y, x + kWidth, y + kHeight}, parent, "GAMETOOL", "", static_cast<std::uint32_t>(-1));
    SetType(kKSRadioButton_ButtonFace);
    m_toolTip = HotKeyToolTip(maptools::GetTaskHotKey(taskType), GetTaskTypeName(taskType));
}

void FGTaskToolButton::Draw(platform::DeviceContext& dc)
{
    KSRadioButtonControl::Draw(dc);
    platform::Rect r = GetClientRect();
    if (IsSelected())
        r = r.Offset(2, 2);
    // The icons sit eight to a row, 12 pixels apart behind a border of one: type 25 is column 1,
    // row 3, so its cell starts at (13, 37) and is 11 pixels square.
    const int x = (m_taskType % 8) * 12 + 1;
    const int y = (m_taskType / 8) * 12 + 1;
    PaintIconShape(dc, TaskIconPicture(), {x, y, x + 11, y + 11}, {(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                   FGOrdersTab::ToolStateColour(IsEnabled(), IsSelected()));
}

void FGAirStrikeButton::Create(const platform::Rect& rect, KSContainerControl* parent, std::uint32_t id)
{
    KSRadioButtonControl::Create(rect, parent, "GAMETOOL", "", id);
    SetType(kKSRadioButton_ButtonFace);
    m_toolTip = HotKeyToolTip(maptools::GetToolHotKey(ToolPalette::kAirStrikeKind), "Air Strike");
}

void FGAirStrikeButton::Draw(platform::DeviceContext& dc)
{
    KSRadioButtonControl::Draw(dc);
    platform::Rect r = GetClientRect();
    if (IsSelected())
        r = r.Offset(2, 2);
    const platform::Color colour = FGOrdersTab::ToolStateColour(IsEnabled(), IsSelected());
    PaintToolShape(dc, {1, 18, 19, 34}, {r.left + 4, r.top + 4}, colour);
    // The count is read from the side at each drawing, not kept, and is 0 with no document or
    // player side. A change in the strikes therefore shows at the next repaint.
    ScenSide* side = PaletteSide();
    char count[16];
    std::snprintf(count, sizeof count, "%d", side ? static_cast<int>(side->GetPlayerAirStrikes().size()) : 0);
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color saved = dc.SetTextColor(colour);
    platform::Rect number{r.left + 16, r.top + 4, r.left + 30, r.bottom};
    dc.DrawText(count, number, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    platform::Rect text{r.left + 26, r.top + 4, r.right - 3, r.bottom};
    dc.DrawText("Airstrike", text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    dc.SetTextColor(saved);
}

void FGCancelToolButton::DrawContent(platform::DeviceContext& dc)
{
    const platform::Rect r = GetClientRect();
    const bool enabled = IsEnabled();
    const platform::Color mark = enabled ? platform::RGB(0x60, 0, 0) : platform::RGB(0x78, 0x75, 0x61);
    const int d = IsButtonDown() ? 2 : 0;
    PaintToolShape(dc, {1, 1, 18, 17}, {r.left + 2 + d, r.top + 2 + d}, mark);
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color saved =
        dc.SetTextColor(enabled ? platform::RGB(0xCE, 0xCB, 0xAD) : platform::RGB(0x78, 0x75, 0x61));
    platform::Rect text{r.left + 22, r.top, r.right, r.bottom};
    dc.DrawText("Cancel", text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX);
    dc.SetTextColor(saved);
}

void FGOrdersTab::Create(int x, int y, KSContainerControl* tab)
{
    KSContainerControl::Create({x, y, x + 210, y + 96}, tab, "", static_cast<std::uint32_t>(-1));
    // the task icons are the shell's pictures
    RegisterGameResources();
    for (int i = 0; i < 14; ++i) {
        auto* button = new FGTaskToolButton();
        button->Create((i % 4) * FGTaskToolButton::kWidth, (i / 4) * FGTaskToolButton::kHeight, this, kTaskTypes[i]);
        m_taskButtons.push_back(button);
    }
    m_reattach = KSButtonControl::New({68, 72, 68 + 2 * (139 / 4), 72 + 24}, this, "Reattach", kReattachId);
    m_reattach->Enable(false);
    const platform::Rect strike = GetToolCellRect(0);
    m_airStrike = new FGAirStrikeButton();
    m_airStrike->Create(strike, this, kAirStrikeId);
    // Labels start disabled like the strike button, because airStrikeBlockOff starts true and the
    // block is switched as a whole later.
    auto label = [this](const platform::Rect& r, const char* text, std::uint32_t id, std::uint32_t style = 0) {
        KSStaticTextControl* control = KSStaticTextControl::New(r, this, text, style, id);
        control->Enable(false);
        return control;
    };
    const platform::Rect min = GetToolCellRect(1);
    m_minLabel = label({141, min.top + 6, 163, min.top + 18}, "Min", static_cast<std::uint32_t>(-1));
    m_minTime = label({165, min.top + 4, min.right, min.top + 20}, kNoTimeText, kMinTimeId,
                      KSStaticTextControl::kStyle_Centred);
    const platform::Rect max = GetToolCellRect(2);
    m_maxLabel = label({141, max.top + 6, 163, max.top + 18}, "Max", static_cast<std::uint32_t>(-1));
    m_maxTime = label({165, max.top + 4, max.right, max.top + 20}, kNoTimeText, kMaxTimeId,
                      KSStaticTextControl::kStyle_Centred);
    m_cancel = new FGCancelToolButton();
    m_cancel->Create(GetToolCellRect(3), this, "Cancel", kCancelId);
    m_cancel->Enable(false);
    // the game enables the strikes when the side has any to call
    m_airStrike->Enable(false);
    // Attached after the controls are made, since handlers such as EnableAirStrikeBlock use them
    // without a null check.
    AttachToDocument();
    // what the selection allows from the start, before any change tells
    ShowToolGroup(kTaskKind, CanGiveTaskOrders());
}

FGTaskToolButton* FGOrdersTab::FindTaskButton(int32_t taskType) const
{
    for (FGTaskToolButton* button : m_taskButtons)
        if (button->GetTaskType() == taskType)
            return button;
    return nullptr;
}

const std::string& FGOrdersTab::GetMinTimeText() const { return m_minTime->GetControlText(); }
const std::string& FGOrdersTab::GetMaxTimeText() const { return m_maxTime->GetControlText(); }

void FGOrdersTab::ReceiveNotification(int code, KSControl* sender)
{
    // Plain buttons count as pressed on either code. In each tool branch the palette's own kind is
    // set before the map's tool is switched. A null sender matches no branch, because dynamic_cast
    // gives null for it, and goes on to the base class.
    const bool pressed = code == kKSNotify_Command || code == kKSNotify_ButtonTriggered;
    if (pressed && sender == m_reattach) {
        Reattach();
    } else if (pressed && sender == m_cancel) {
        SetCurrentKind(kArrowKind);
        maptools::SelectTool(kArrowKind);
    } else if (code == kKSNotify_RadioButtonClicked && sender == m_airStrike) {
        SetCurrentKind(kAirStrikeKind);
        maptools::SelectTool(kAirStrikeKind);
    } else if (auto* task = dynamic_cast<FGTaskToolButton*>(sender); task && code == kKSNotify_RadioButtonClicked) {
        SetCurrentKind(kTaskKind);
        maptools::SelectNewTaskTool(task->GetTaskType());
    } else {
        KSContainerControl::ReceiveNotification(code, sender);
    }
}

void FGOrdersTab::ShowToolGroup(int32_t kind, bool enable)
{
    if (kind == kTaskKind) {
        // A task button needs three things at once: the group switched on, a selection object in
        // being, and a selection that can take that type. So with enable true some buttons can
        // still be grey. Kinds other than the two handled here change nothing.
        const bool selection = ToolSelections::HasInstance();
        for (FGTaskToolButton* button : m_taskButtons)
            button->Enable(enable && selection && ToolSelections::GetInstance().CanAssignTask(button->GetTaskType()));
    } else if (kind == kAirStrikeKind) {
        EnableAirStrikeBlock(enable);
    }
}

void FGOrdersTab::EnableAirStrikeBlock(bool enable)
{
    for (KSControl* control : std::initializer_list<KSControl*>{m_airStrike, m_minLabel, m_minTime, m_maxLabel, m_maxTime})
        control->Enable(enable);
    // Switching off also puts both times back to 00:00, so an old strike's time is not left
    // standing. The comparison spares setting a text that is already there.
    if (!enable) {
        for (KSStaticTextControl* time : {m_minTime, m_maxTime})
            if (time->GetControlText() != kNoTimeText)
                time->SetControlText(kNoTimeText);
    }
}

void FGOrdersTab::ShowCurrentTool(int32_t kind, int32_t taskType)
{
    // The type counts only with the task kind, so a task type passed along with another tool
    // cannot light a button.
    for (FGTaskToolButton* button : m_taskButtons)
        button->Select(kind == kTaskKind && button->GetTaskType() == taskType);
    m_airStrike->Select(kind == kAirStrikeKind);
    // Besides the two groups of this tab, Cancel works for tools 9 and 13, named Line of Sight and
    // Locate Threats in ToolName; other kinds leave it grey.
    m_cancel->Enable(kind == kTaskKind || kind == kAirStrikeKind || kind == 9 || kind == 13);
}

void FGOrdersTab::OnNotify(int code, void* argument)
{
    // the H key of the map
    if (code == maptools::kOrdersKey)
        Reattach();
    else
        ToolPalette::OnNotify(code, argument);
}

void FGOrdersTab::EnableOrders(bool enable) { m_reattach->Enable(enable); }

// Gives the first selected unit back to the task above it. FindParentTasks fills in the unit's
// present task (own) and the one above; either may be null. A unit that leads its task brings the
// task's whole group along and the task is removed, one that is part of another's task takes its
// own subtree out, and one with no task is taken from the plan's kOwnOnMapGroup.
void FGOrdersTab::Reattach()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan || !ToolSelections::HasInstance())
        return;
    const auto& units = ToolSelections::GetInstance().GetSelectedForces();
    const GameAnimForce* anim = units.empty() ? nullptr : ToolSelectedForce::ForceOf(units.front());
    const ScenBaseForce* unit = anim ? anim->GetForce() : nullptr;
    // The static_cast below relies on the IsReal test. The chain above can come up empty at each
    // step, with no unit selected or no force behind it, and then the plan is left unchanged.
    if (!unit || !unit->IsReal())
        return;
    const auto* force = static_cast<const ScenRealForce*>(unit);
    GameTask* own = nullptr;
    GameTask* above = nullptr;
    ScenRealForce* superior = nullptr;
    if (!plan->FindParentTasks(force, own, above, superior))
        return;
    if (own && own->GetForce() == force) {
        // The group is handed over before RemoveTask, while own can still be read.
        if (above)
            above->GetForceGroup().AddGroup(own->GetForceGroup());
        plan->RemoveTask(own, false, true);
    } else if (own) {
        // The subtree is copied first, so the same set of units is both taken out of the old group
        // and added to the new.
        ScenForceGroup moved;
        own->GetForceGroup().CopySubTreeTo(force, moved);
        own->GetForceGroup().RemoveGroup(moved);
        own->MarkChangedAndFlag(8);
        if (above)
            above->GetForceGroup().AddGroup(moved);
    } else if (above) {
        ScenForceGroup moved;
        plan->GetGroup(GamePlan::kOwnOnMapGroup).CopySubTreeTo(force, moved);
        above->GetForceGroup().AddGroup(moved);
    }
    if (above)
        above->MarkChangedAndFlag(8);
    document->OnPlanChanged(false, false, false);
    m_reattach->Enable(false);
    GamePlan::UpdateToolViews();
}

void FGOrdersTab::OnMinuteAdvanced()
{
    ScenSide* side = PaletteSide();
    const bool strikes = side && !side->GetPlayerAirStrikes().empty();
    // The flag makes this act on changes: the first minute with strikes enables the block, later
    // ones touch the times alone, and the first minute without strikes disables it and clears the
    // times. A missing side counts as no strikes.
    if (strikes) {
        if (airStrikeBlockOff) {
            EnableAirStrikeBlock(true);
            airStrikeBlockOff = false;
        }
        // set only when changed: each setting repaints, and minutes pass fast
        const std::string first = side->GetTimeToFirstPlayerStrikeLapse().GetShortTextCStr();
        const std::string last = side->GetTimeToLastPlayerStrikeLapse().GetShortTextCStr();
        if (m_minTime->GetControlText() != first)
            m_minTime->SetControlText(first.c_str());
        if (m_maxTime->GetControlText() != last)
            m_maxTime->SetControlText(last.c_str());
    } else if (!airStrikeBlockOff) {
        EnableAirStrikeBlock(false);
        airStrikeBlockOff = true;
    }
}

const char* FGToolButtons::ToolName(int32_t tool)
{
    switch (tool) {
    case 1: return "Arrow";
    case 2: return "Zoom";
    case 3: return "Scroll";
    case 4: return "New Task";
    case 8: return "Air Strike";
    case 9: return "Line of Sight";
    case 10: return "Line of Sight Area";
    case 13: return "Locate Threats";
    // The path buttons pass tool 11, which has no name here, so Create appends nothing for them.
    default: return "";
    }
}

void FGToolButtons::Create(const platform::Rect& rect, KSContainerControl* parent, const char* caption,
                           const char* toolTip, int32_t tool, std::uint32_t id)
{
    m_tool = tool;
    m_caption = caption ? caption : "";
    // the caption is drawn in the state colour, not as the button's own text
    KSRadioButtonControl::Create(rect, parent, "GAMETOOL", "", id);
    SetType(kKSRadioButton_ButtonFace);
    const int32_t key = maptools::GetToolHotKey(tool);
    m_toolTip = key > 0 ? std::string(1, static_cast<char>(key)) + " - " : std::string(toolTip ? toolTip : "");
    m_toolTip += ToolName(tool);
}

void FGToolButtons::Draw(platform::DeviceContext& dc)
{
    KSRadioButtonControl::Draw(dc);
    platform::Rect r = GetClientRect();
    if (IsSelected())
        r = r.Offset(2, 2);
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color saved = dc.SetTextColor(FGOrdersTab::ToolStateColour(IsEnabled(), IsSelected()));
    int textLeft = r.left + 2;
    // Icon rows come in pairs, the coloured one and its grey twin 17 pixels below: Line of Sight
    // is at 35, or 52 when disabled. Tools without an icon get -1 and their text starts near the
    // left edge.
    const int iconTop = m_tool == 9 ? 35 : m_tool == 13 ? 69 : m_tool == 10 ? 103 : -1;
    if (iconTop >= 0) {
        // the icon in its own colours, its grey twin while disabled
        const int top = iconTop + (IsEnabled() ? 0 : 17);
        const platform::Image& picture = ToolIconPicture();
        if (picture.Height() >= top + 16)
            dc.TransparentBlt({r.left + 2, r.top + 3, r.left + 20, r.top + 19}, picture, {1, top, 19, top + 16},
                              kToolMagenta);
        textLeft = r.left + 2 + 18 + 2;
    }
    platform::Rect text{textLeft, r.top + 4, r.right - 2, r.bottom};
    dc.DrawText(m_caption, text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    dc.SetTextColor(saved);
}

FGToolsTab::~FGToolsTab()
{
    // Both sources can outlive the tab, so it takes itself off their lists. The test keeps the
    // selection object from being asked for when there is none.
    maptools::ToolNotices().Detach(this);
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
}

void FGToolsTab::Create(int x, int y, KSContainerControl* tab)
{
    // The tab starts 4 pixels further left than the place asked for, and cell adds those 4 back,
    // so the cells line up with those of the Orders tab, which is created at the same place.
    KSContainerControl::Create({x - 4, y, x - 4 + 216, y + 99}, tab, "", static_cast<std::uint32_t>(-1));
    platform::RegisterResourceModule(&FrontEndResources());
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, nullptr);
    auto cell = [](int row) { return GetToolCellRect(row).Offset(4, 0); };
    const struct {
        const char* caption;
        const char* tip;
        int32_t tool;
        std::uint32_t id;
    } tools[] = {{"LOS", "Line of Sight", 9, 1488}, {"LOS Area", "LOS AREA", 10, 32787}, {"Threats", "Threats", 13, 1490}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new FGToolButtons();
        button->Create(cell(i), this, tools[i].caption, tools[i].tip, tools[i].tool, tools[i].id);
        m_tools.push_back(button);
    }
    m_cancel = new FGCancelToolButton();
    m_cancel->Create(cell(3), this, "Cancel", kCancelId);
    // These labels come from the template; each is moved to the height of the row of path buttons
    // beside it and keeps its own left edge. One missing from the template is passed over.
    for (std::uint32_t id : {2434u, 6696u, 6697u}) {
        KSControl* label = GetControl(id);
        const int row = id == 2434u ? 1 : id == 6696u ? 2 : 3;
        if (label)
            label->SetControlPosition({label->GetControlRect().left, cell(row).top + 3});
    }
    const struct {
        const char* caption;
        const char* tip;
    } paths[] = {{" Q", "Quickest Path"}, {" S", "Shortest Path"}, {" C", "Covered Path"}, {" Q", "Quickest Path"},
                 {" S", "Shortest Path"}, {" C", "Covered Path"},  {" Q", "Quickest Path"}, {" S", "Shortest Path"},
                 {" C", "Covered Path"},  {" A", "Avoidance Path"}, {" SF", "Safest Path"}};
    // Each row runs from its own start up to the next: buttons 0 to 2, 3 to 5 and 6 to 10. The
    // order matters, as the id, kFirstPathId plus the index, is what ReceiveNotification uses to
    // find the route.
    const int rowStart[] = {0, 3, 6, 11};
    for (int row = 0; row < 3; ++row) {
        const platform::Rect band = cell(row + 1);
        int left = 20;
        for (int i = rowStart[row]; i < rowStart[row + 1]; ++i) {
            const int width = i == rowStart[row] ? 22 : 24;
            auto* button = new FGToolButtons();
            button->Create({left, band.top, left + width, band.top + cell(3).Height()}, this, paths[i].caption,
                           paths[i].tip, 11, kFirstPathId + static_cast<std::uint32_t>(i));
            // The third row needs a single suitable unit, so it starts grey and waits for
            // EnableUnitPaths to find one.
            if (row == 2)
                button->Enable(false);
            m_paths.push_back(button);
            left += width + 1;
        }
    }
    maptools::ToolNotices().Attach(this);
    ToolSelections::GetInstance().Attach(this);
    ShowDuration(0);
}

const std::string& FGToolsTab::GetDurationText() const
{
    static const std::string none;
    const KSControl* text = const_cast<FGToolsTab*>(this)->GetControl(kDurationId);
    return text ? text->GetControlText() : none;
}

void FGToolsTab::ShowDuration(std::uint32_t minutes)
{
    m_pathMinutes = minutes;
    // Copied into a string at once, as the ZRDuration is a temporary that ends with this
    // statement.
    const std::string shown = ZRDuration(minutes).GetShortTextCStr();
    if (KSControl* text = GetControl(kDurationId); text && text->GetControlText() != shown)
        text->SetControlText(shown.c_str());
}

void FGToolsTab::EnableUnitPaths()
{
    bool one = false;
    if (ToolSelections::HasInstance()) {
        const auto& units = ToolSelections::GetInstance().GetSelectedForces();
        // The size is tested first, which keeps front() from being called on an empty list. Two
        // suitable units disable the row just as none does.
        one = units.size() == 1 && (units.front().GetKind() == 4 || units.front().GetKind() == 17);
    }
    for (std::size_t i = 6; i < m_paths.size(); ++i)
        m_paths[i]->Enable(one);
}

void FGToolsTab::Reset()
{
    for (FGToolButtons* button : m_paths)
        button->Select(false);
    for (FGToolButtons* button : m_tools)
        button->Select(false);
    ShowDuration(0);
}

void FGToolsTab::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    const bool pressed = code == kKSNotify_Command || code == kKSNotify_ButtonTriggered;
    // Path buttons are FGToolButtons too, so the branch that tests their id range has to come
    // before the general one, which would select tool 11 with no route.
    auto* button = dynamic_cast<FGToolButtons*>(sender);
    if (pressed && id == kCancelId) {
        maptools::SelectTool(ToolPalette::kArrowKind);
        Reset();
    } else if (code == kKSNotify_RadioButtonClicked && button && id >= kFirstPathId && id <= kLastPathId) {
        // Brought up to date first, so the test on IsEnabled below goes by the present selection.
        // A click on a unit path without one suitable unit ends there, before a tool is chosen.
        EnableUnitPaths();
        // route type and movement class of each path button, in id order
        constexpr int32_t routes[11][2] = {{0, 5}, {2, 5}, {1, 5}, {0, 1}, {2, 1}, {1, 1},
                                           {3, 1}, {5, 1}, {4, 1}, {6, 1}, {7, 1}};
        // Index 4, the second row's S, gives route 2 with class 1; index 1, the first row's S,
        // gives route 2 with class 5.
        const int index = static_cast<int>(id - kFirstPathId);
        if (index >= 6 && !button->IsEnabled())
            return;
        maptools::SelectPathTool(routes[index][0], routes[index][1]);
    } else if (code == kKSNotify_RadioButtonClicked && button) {
        maptools::SelectTool(button->GetTool());
    } else {
        KSContainerControl::ReceiveNotification(code, sender);
    }
}

void FGToolsTab::Update(int code, void*)
{
    if (code == ToolSelections::kChangeNotice) {
        EnableUnitPaths();
    } else if (code == maptools::kToolChanged) {
        // Marks the button whose tool is active, whoever changed it, and unmarks the others. Going
        // back to the arrow clears the path buttons and the time as well.
        const int32_t tool = maptools::GetActiveToolCode();
        for (FGToolButtons* button : m_tools)
            button->Select(button->GetTool() == tool);
        if (tool == ToolPalette::kArrowKind)
            Reset();
    } else if (code == maptools::kRouteFound) {
        // The notice carries the route tool; the time is the last route's.
        ShowDuration(ToolPath::LastTravelTime().GetMinutes());
    }
}

namespace {

constexpr const char* kPaletteViewOptions = "View Options";
constexpr const char* kRestAfterBombardKey = "Rest After Bombard";

Win32GameView* PaletteFrontView()
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    // Null both with no document and with a front view of another type, so callers have to test
    // for it.
    return document ? dynamic_cast<Win32GameView*>(document->GetFrontView()) : nullptr;
}

} // namespace

FGOptionsTab::~FGOptionsTab() { MapViewNotifier::GetInstance().Detach(this); }

void FGOptionsTab::Create(int x, int y, KSContainerControl* tab)
{
    KSContainerControl::Create({x, y, x + 210, y + 96}, tab, "", static_cast<std::uint32_t>(-1));
    platform::RegisterResourceModule(&FrontEndResources());
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, nullptr);
    if (GameDocument* game = GameDocument::GetCurrent()) {
        // The stored choice wins, with the game's present setting as the default when none is
        // stored. It is given to both the game and the box, so the two start alike.
        const bool rest = platform::GetApplicationProfile().GetInt(kPaletteViewOptions, kRestAfterBombardKey,
                                                                   game->IsRestAfterBombard() ? 1 : 0) != 0;
        game->SetRestAfterBombard(rest);
        Check(kRestAfterBombardId, rest);
    }
    Check(kAutoSaveId, CGameControl::GetInstance() && CGameControl::GetInstance()->IsAutoSaveEnabled());
    if (Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent())
        Check(kAntialiasId, document->IsMapAntialiased());
    auto* volume = new FGSoundLevelControl();
    volume->Create(45, -1, this);
    MapViewNotifier::GetInstance().Attach(this);
    ShowViewBoxes();
}

void FGOptionsTab::Check(std::uint32_t id, bool checked)
{
    if (auto* box = dynamic_cast<KSCheckBoxControl*>(GetControl(id)))
        box->SetChecked(checked);
}

bool FGOptionsTab::IsBoxChecked(std::uint32_t id)
{
    auto* box = dynamic_cast<KSCheckBoxControl*>(GetControl(id));
    return box && box->IsChecked();
}

void FGOptionsTab::ShowViewBoxes()
{
    Win32GameView* view = PaletteFrontView();
    const Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    const ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr;
    // The states are read from the view and the options, not kept here, so the boxes can follow
    // changes made elsewhere. A box shows off when its source is missing.
    Check(kEdgeScrollId, view && view->IsEdgeScrolling());
    Check(kMilitarySymbolsId, options && options->GetMilitarySymbols());
    Check(kReverseZoomId, view && view->IsReverseZoom());
}

void FGOptionsTab::ReceiveNotification(int code, KSControl* sender)
{
    auto* box = dynamic_cast<KSCheckBoxControl*>(sender);
    if (code != kKSNotify_CheckBoxToggled || !box) {
        KSContainerControl::ReceiveNotification(code, sender);
        return;
    }
    const bool on = box->IsChecked();
    switch (box->GetControlID()) {
    case kEdgeScrollId:
        if (Win32GameView* view = PaletteFrontView())
            view->SetEdgeScrolling(on);
        break;
    case kMilitarySymbolsId: {
        const Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
        // The setting is changed by a toggle, so the present state is compared first; toggling
        // without that would turn it the wrong way when it already matches the box.
        if (ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr)
            if (options->GetMilitarySymbols() != on)
                options->ToggleMilitarySymbols();
        break;
    }
    case kRestAfterBombardId:
        if (GameDocument* game = GameDocument::GetCurrent())
            game->SetRestAfterBombard(on);
        // Stored even with no game running, so that the next Create finds the choice.
        platform::GetApplicationProfile().WriteInt(kPaletteViewOptions, kRestAfterBombardKey, on ? 1 : 0);
        break;
    case kAutoSaveId:
        if (GameDocument* game = GameDocument::GetCurrent())
            game->Notify(on ? FGGameWindow::kAutoSaveOn : FGGameWindow::kAutoSaveOff, nullptr);
        break;
    case kAntialiasId:
        if (Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent())
            document->SetMapAntialiased(on);
        break;
    case kReverseZoomId:
        if (Win32GameView* view = PaletteFrontView())
            view->SetReverseZoom(on);
        // Reads the boxes back from the view, so the box goes off again if there was no view to
        // take the change.
        ShowViewBoxes();
        break;
    default:
        break;
    }
}

void FGOptionsTab::Update(int code, void* argument)
{
    if (code == MapViewNotifier::kOptionsChanged)
        ShowViewBoxes();
    (void)argument;
}

void FGToolPalette::Create(int x, int y, KSContainerControl* sideBar)
{
    KSContainerControl::Create({x, y, x + kWidth, y + kHeight}, sideBar, "", 0);
    m_tabs = new KSTabControl();
    m_tabs->Create({0, 0, kWidth, kHeight}, this, "", 0);
    // GetTabContainer goes by the order of the AddTab calls, so each tab has to be added before
    // its page is built in it: Orders is 0, Tools 1 and Options 2.
    m_tabs->AddTab("Orders");
    m_orders = new FGOrdersTab();
    m_orders->Create(4, 4, m_tabs->GetTabContainer(0));
    m_tabs->AddTab("Tools");
    m_tools = new FGToolsTab();
    m_tools->Create(4, 4, m_tabs->GetTabContainer(1));
    m_tabs->AddTab("Options");
    m_options = new FGOptionsTab();
    m_options->Create(4, 4, m_tabs->GetTabContainer(2));
    m_tabs->SetActiveTab(0);
}
