/*
 * Builds an order-editing pane from a resource template, fills its controls from the selected
 * way-point's task and turns control notifications into changes to that task's snapshot. Create
 * must run first, since the other methods use the controls it makes. UpdatePane carries data from
 * snapshot to controls. ReceiveNotification goes the other way: a radio, check box or timing
 * handler changes the snapshot and answers whether the edit counts. Only an edit that counts
 * reaches ApplyToGameTask, which copies the snapshot into the game task and reports the changed
 * plan. The timing handlers also correct neighbouring controls, so start, end, duration and H-hour
 * keep agreeing.
 */
#include "frontend/panes/FGTaskEditPane.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimTask.h"
#include "display/media/MaskedImage.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabFormationEffects.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/FrontEndResources.h"
#include "frontend/orders/FGAngleControl.h"
#include "frontend/orders/FGTaskTimingControl.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/panes/FGTaskViewPane.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSNotification.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Codes in the left-to-right order of their buttons. Code 4 has no button, so SelectFormation
// finds no match for it and leaves the buttons as they are.
constexpr int32_t kEditFormationCodes[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
// The index in this table is the cell in the picture strip: code 2 is drawn from cell 0, code 1
// from cell 1, code 10 from cell 7. It is independent of the button order above and has to follow
// the bitmap.
constexpr int32_t kEditFormationIconOrder[] = {2, 1, 7, 6, 8, 5, 9, 10, 3, 11};
// The formation that OnRadio refuses for tasks that move.
constexpr int32_t kEditInSitu = 10;
constexpr int kEditFormationButtonSize = 19;

// The radio groups of the pane, each its buttons' ids by stored position.
enum EditRadioGroup { kEditMove, kEditRoute, kEditAggression, kEditRateOfFire, kEditLosses, kEditAmmo,
                      kEditBasics, kEditFuel, kEditRest };
// The index within ids is the value itself, so the ids must not be sorted: clicking 1159 stores
// route type 1, because it stands second in its row. Only the first count entries are read.
const struct {
    EditRadioGroup group;
    std::uint32_t ids[6];
    int count;
} kEditRadioGroups[] = {
    {kEditMove, {1150, 1149}, 2},
    {kEditRoute, {1157, 1159, 1158, 1161, 1160, 1155}, 6},
    {kEditAggression, {1185, 1186, 1182}, 3},
    {kEditRateOfFire, {1166, 1168, 1170}, 3},
    {kEditLosses, {1175, 1176, 1172}, 3},
    {kEditAmmo, {2478, 2476, 2474}, 3},
    {kEditBasics, {2483, 2481, 2479}, 3},
    {kEditFuel, {2488, 2486, 2484}, 3},
    {kEditRest, {2547, 2548, 2549, 2550}, 4},
};

// Banded groups keep a fraction in the task, not a position; null marks the groups whose position
// is stored as it is.
const RatingBandTable* EditBandsOf(EditRadioGroup group)
{
    switch (group) {
    case kEditAggression: return &TaskAggressionBands;
    case kEditLosses: return &TaskLossesBands;
    case kEditAmmo: return &TaskAmmoBands;
    case kEditBasics: return &TaskBasicsBands;
    case kEditFuel: return &TaskFuelBands;
    default: return nullptr;
    }
}

// The position the snapshot's value selects, -1 for none.
int EditRadioPosition(EditRadioGroup group, const GameAnimTaskData& data)
{
    // The first four groups hold the position directly; for the others FindBand turns the stored
    // level into the band it falls in.
    switch (group) {
    case kEditMove: return data.GetMoveRate();
    case kEditRoute: return data.GetRouteType();
    case kEditRateOfFire: return data.GetRateOfFire();
    case kEditRest: return data.GetRest();
    case kEditAggression: return TaskAggressionBands.FindBand(data.GetAggression());
    case kEditLosses: return TaskLossesBands.FindBand(data.GetLosses());
    case kEditAmmo: return TaskAmmoBands.FindBand(data.GetAmmoLevel());
    case kEditBasics: return TaskBasicsBands.FindBand(data.GetBasicsLevel());
    case kEditFuel: return TaskFuelBands.FindBand(data.GetFuelLevel());
    }
    return -1;
}

// The reverse of EditRadioPosition: a banded group stores the fraction its band stands for, so an
// exact level inside a band is replaced once the player clicks a button.
void EditStoreRadio(EditRadioGroup group, int position, GameAnimTaskData& data)
{
    const RatingBandTable* bands = EditBandsOf(group);
    // Unbanded groups get a 0 here that no case of theirs reads.
    const CPodFloat level = bands ? bands->GetBandFraction(position) : CPodFloat(0);
    switch (group) {
    case kEditMove: data.SetMoveRate(position); break;
    case kEditRoute: data.SetRouteType(position); break;
    case kEditRateOfFire: data.SetRateOfFire(position); break;
    case kEditRest: data.SetRest(position); break;
    case kEditAggression: data.SetAggression(level); break;
    case kEditLosses: data.SetLosses(level); break;
    case kEditAmmo: data.SetAmmoLevel(level); break;
    case kEditBasics: data.SetBasicsLevel(level); break;
    case kEditFuel: data.SetFuelLevel(level); break;
    }
}

bool IsTimedFireTask(int32_t type) { return type == kTaskBombard || type == kTaskFire; }

// One strip shared by all the formation buttons, loaded when first drawn and kept until the
// program ends. Callers get a reference to the owning pointer and must not reset it.
std::unique_ptr<MaskedImage>& FormationStrip()
{
    static std::unique_ptr<MaskedImage> strip;
    if (!strip)
        strip = std::make_unique<MaskedImage>(Win32ScenarioDocument::GetProgramFolder() + "/" +
                                                  platform::ToNativePath("Graphics/UI/Form.bmp"),
                                              0xFF00FF);
    return strip;
}

} // namespace

// ---------------------------------------------------------------- frontage and depth

int32_t FGFrontageDepthControl::FrontageDepthStepUp(int32_t metres)
{
    // Relies on kSteps being in ascending order. A value between steps goes to the next one: 700
    // gives 1000. 4000 has none above it and wraps to 300.
    for (int32_t step : kSteps)
        if (step > metres)
            return step;
    return kSteps[0];
}

int32_t FGFrontageDepthControl::FrontageDepthStepDown(int32_t metres)
{
    // Searches from the largest step, so 700 gives 600. Both 300 and the 0 used when leaving Auto
    // have no smaller step and wrap to 4000.
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < metres)
            return *it;
    return kSteps[std::size(kSteps) - 1];
}

void FGFrontageDepthControl::SetValue(int32_t metres)
{
    // Zero metres is how the task stores Auto. The 300 put in its place is what the button shows
    // if SetAuto(false) follows without a new value.
    m_auto = metres == 0;
    m_value = m_auto ? 300 : metres;
    RefreshCaption();
}

// Leaves m_value alone, so switching Auto on and off again brings the earlier metres back.
void FGFrontageDepthControl::SetAuto(bool automatic)
{
    if (m_auto == automatic)
        return;
    m_auto = automatic;
    RefreshCaption();
}

void FGFrontageDepthControl::RefreshCaption()
{
    char text[20];
    if (m_auto)
        std::snprintf(text, sizeof text, "Auto");
    else
        std::snprintf(text, sizeof text, "%dm", m_value);
    SetControlText(text);
}

void FGFrontageDepthControl::OnButtonTriggeredLeftClick()
{
    // Stepping from 0 makes the first left click out of Auto land on 300, whatever m_value held.
    if (m_auto) {
        m_auto = false;
        m_value = 0;
    }
    m_value = FrontageDepthStepUp(m_value);
    RefreshCaption();
    // Sent after the new value is in place, because the pane reads it back through GetValue while
    // handling the notification.
    if (GetParent())
        GetParent()->ReceiveNotification(kFGNotify_FrontageDepthChanged, this);
}

void FGFrontageDepthControl::OnButtonTriggeredRightClick()
{
    // As with the left click, but stepping down from 0 wraps, so the first right click out of Auto
    // lands on 4000.
    if (m_auto) {
        m_auto = false;
        m_value = 0;
    }
    m_value = FrontageDepthStepDown(m_value);
    RefreshCaption();
    if (GetParent())
        GetParent()->ReceiveNotification(kFGNotify_FrontageDepthChanged, this);
}

// ---------------------------------------------------------------- formation buttons

FGFormationButtonControl::FGFormationButtonControl(int32_t code) : m_code(code), m_iconIndex(-1)
{
    // A code missing from the table keeps index -1, and DrawContent then draws no picture.
    for (size_t i = 0; i < std::size(kEditFormationIconOrder); ++i)
        if (kEditFormationIconOrder[i] == code)
            m_iconIndex = static_cast<int32_t>(i);
}

const char* FGFormationButtonControl::GetToolTipText() { return FGTaskViewPane::FormationName(m_code); }

void FGFormationButtonControl::DrawContent(platform::DeviceContext& dc)
{
    MaskedImage& strip = *FormationStrip();
    // Cells are 16 pixels wide, so cell 7 needs a strip at least 128 wide. A strip that is too
    // narrow, or one without an image width, leaves the face empty instead of reading past its
    // edge.
    if (m_iconIndex < 0 || strip.GetImage().Width() < 16 * (m_iconIndex + 1))
        return;
    // A selected button draws its picture two pixels further right and down, which makes it look
    // pressed.
    const int shift = GetRadioButtonState() == kKSRadioButtonState_Selected ? 3 : 1;
    // Skips a one-pixel border around each cell: cell 7 starts at 112, so the 14 pixels from 113
    // up to 127 are copied.
    const int left = 16 * m_iconIndex + 1;
    strip.AcquireDC().DrawMasked({left, 1, left + 14, 15}, &dc, shift, shift);
    // Pairs with AcquireDC above; an early return placed between the two would leave the strip's
    // context held.
    strip.ReleaseDC();
}

// ---------------------------------------------------------------- the pane

void FGTaskEditPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    platform::RegisterResourceModule(&FrontEndResources());
    // The frontage and depth buttons and the dial come from CreateReplacementControl. The pane
    // uses m_frontage and m_depth without a null check, so the template has to contain both ids.
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, nullptr);
    // Falls back to a fixed 78 by 12 rectangle when the template lacks the control, so the timing
    // controls are still created.
    auto rectOf = [this](std::uint32_t id) {
        KSControl* control = GetControl(id);
        return control ? control->GetControlRect() : platform::Rect{0, 0, 78, 12};
    };
    // The rectangles are copied before the placeholders are destroyed below, since the controls
    // they come from are then gone.
    const platform::Rect hHourRect = rectOf(FGTaskTimingControl::kControlId);
    const platform::Rect startRect = rectOf(1960);
    const platform::Rect endRect = rectOf(2151);
    for (std::uint32_t id : {FGTaskTimingControl::kControlId, 1960u, 2151u})
        if (KSControl* placeholder = GetControl(id))
            placeholder->Destroy();
    // Duration and H-hour are given the same rectangle, so at most one may be visible;
    // UpdateTimingRows hides both before it shows the one the task type needs.
    m_duration = new FGTaskDurationControl();
    m_duration->Create(hHourRect, this);
    m_hHour = new FGTaskDateTimeControl(ZRDateTime(0), ZRDateTime(0));
    m_hHour->Create(hHourRect, this);
    m_startAt = new FGTaskDateTimeControl(ZRDateTime(0), ZRDateTime(0));
    m_startAt->Create(startRect, this);
    m_end = new FGTaskDateTimeControl(ZRDateTime(0), ZRDateTime(0));
    m_end->Create(endRect, this);
    if (KSControl* placeholder = GetControl(kFormationId)) {
        const platform::Rect at = placeholder->GetControlRect();
        placeholder->Destroy();
        int x = at.left;
        // The buttons stand side by side from the placeholder's left edge, 19 pixels each, ten of
        // them taking 190. All share kFormationId, so GetControl cannot tell them apart;
        // m_formations and GetFormation do.
        for (int32_t code : kEditFormationCodes) {
            auto* button = new FGFormationButtonControl(code);
            button->Create({x, at.top, x + kEditFormationButtonSize, at.top + kEditFormationButtonSize}, this,
                           "formations", "nothing", kFormationId);
            button->SetType(kKSRadioButton_ButtonFace);
            m_formations.push_back(button);
            x += kEditFormationButtonSize;
        }
    }
    if (KSControl* autoFacing = GetControl(kAutoFacingId)) {
        const int bottom = autoFacing->GetControlRect().bottom;
        // Collected after the timing controls and formation buttons exist, so those are covered
        // too if they lie below the facing row. A control added later in Create would not move
        // with the rest.
        for (Position at = GetFrontPosition(); KSControl* child = GetNextControl(at);)
            if (child->GetControlRect().top > bottom)
                m_belowFacing.push_back(child);
        // The distance is measured from the template's own layout, so it follows a redesigned
        // template. Without either control it stays 0 and the rows never shift.
        if (KSControl* fuel = GetControl(2484))
            m_rowDistance = fuel->GetControlRect().top - autoFacing->GetControlRect().top;
    }
    // The frontage, depth and facing controls with their companions; UpdateTimingRows hides them
    // together for bombard and fire tasks.
    for (std::uint32_t id : {1599u, 1220u, 1221u, 1601u, 1218u, 1223u, 1681u, 1222u})
        if (KSControl* control = GetControl(id))
            m_extentBlock.push_back(control);
    ResizeToFit();
}

// Answers true for the ids this pane supplies its own control for, and keeps a pointer to each for
// later; every other id goes to the base class.
bool FGTaskEditPane::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    if (id == kFrontageId || id == kDepthId) {
        auto* button = new FGFrontageDepthControl();
        (id == kFrontageId ? m_frontage : m_depth) = button;
        *replacement = button;
        return true;
    }
    if (id == kFacingDialId) {
        m_dial = new FGAngleControl();
        *replacement = m_dial;
        return true;
    }
    return FGDataSummaryPane::CreateReplacementControl(id, replacement);
}

// Looks the task up afresh on each call, so the pane holds no pointer that a changed selection
// could leave stale. With several task objects selected, the first one counts. Callers must expect
// null.
GameAnimTask* FGTaskEditPane::GetTask() const
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(14))
        return nullptr;
    const GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(selection.GetSelectedTaskObjects().front());
    return point ? point->GetTask() : nullptr;
}

// A missing control, or one that is not a check box, is passed over, so callers need not test for
// it.
void FGTaskEditPane::Check(std::uint32_t id, bool checked)
{
    if (auto* box = dynamic_cast<KSCheckBoxControl*>(GetControl(id)))
        box->SetChecked(checked);
}

bool FGTaskEditPane::IsChecked(std::uint32_t id)
{
    auto* box = dynamic_cast<KSCheckBoxControl*>(GetControl(id));
    return box && box->IsChecked();
}

void FGTaskEditPane::SelectFormation(int32_t code)
{
    const auto it = std::find_if(m_formations.begin(), m_formations.end(),
                                 [code](const FGFormationButtonControl* b) { return b->GetFormation() == code; });
    if (it != m_formations.end())
        (*it)->Select(true);
}

// The offset is absolute, counted from the template position, and only the difference from the
// last one is applied. With a distance of 40, asking twice for 40 moves the rows once, and asking
// for 0 then moves them back by 40. Repeated updates therefore do not make the rows drift.
void FGTaskEditPane::ShiftRowsBelowFacing(int offset)
{
    const int by = offset - m_belowOffset;
    if (by == 0)
        return;
    for (KSControl* control : m_belowFacing) {
        const platform::Point at = control->GetControlPosition();
        control->SetControlPosition({at.x, at.y + by});
    }
    m_belowOffset = offset;
}

uint32_t FGTaskEditPane::OrdersDelayMinutes() const
{
    GameAnimTask* task = GetTask();
    GameTask* order = task ? task->GetGameTask() : nullptr;
    const ScenRealForce* force = order ? order->GetForce() : nullptr;
    if (!force)
        return 0;
    // Without chance: the pane must not draw from the model's random numbers.
    return (force->GetInheritedOrdersDelay(true) +
            force->GetForceOrdersDelay(&order->GetForceGroup(), CPodFloat(1.0), true))
        .GetMinutes();
}

void FGTaskEditPane::UpdateTimingRows(const GameAnimTaskData& data)
{
    const int32_t type = data.GetTaskType();
    const ZRDateTime now = ScenarioNow();
    // Starts from a common state, with the shared row hidden and the extent block shown, so
    // nothing remains from the previously selected task's type.
    m_hHour->Show(false);
    m_duration->Show(false);
    for (std::uint32_t id : {2503u, kHHourLabelId})
        if (KSControl* control = GetControl(id))
            control->Show(false);
    for (KSControl* control : m_extentBlock)
        control->Show(true);
    m_startAt->Show(true);
    m_startAt->SetValue(data.GetStartAt());
    // A start that has passed can no longer be edited; OnTiming applies the same test to the
    // snapshot.
    const bool begun = data.GetStartAt().GetMinutes() < now.GetMinutes();
    m_startAt->Enable(!begun);
    if (!begun) {
        // The earliest start is the later of now plus the lead and the task's start time plus the
        // larger of lead and orders delay. With now 600, start time 590, lead 5 and delay 20, that
        // is the later of 605 and 610, so 610.
        const uint32_t lead = IsTimedFireTask(type) ? 3 : 5;
        const uint32_t afterStart = std::max(lead, OrdersDelayMinutes());
        m_startAt->SetMinimum(
            ZRDateTime(std::max(now.GetMinutes() + lead, data.GetStartTime().GetMinutes() + afterStart)));
    }
    m_end->Show(true);
    m_end->SetMinimum(data.GetStartAt());
    m_end->SetValue(data.GetEndTime());
    KSControl* label = GetControl(kHHourLabelId);
    if (type == kTaskProbe || type == kTaskAttack) {
        if (label) {
            label->SetControlText("Assault At:");
            label->Show(true);
            label->Enable(true);
        }
        if (KSControl* box = GetControl(2503)) {
            box->Show(true);
            box->Enable(true);
        }
        // Box 2503 means automatic, the opposite of the flag: it is checked while no H-hour is
        // set.
        Check(2503, !data.IsHHourSet());
        m_hHour->Show(true);
        m_hHour->SetMinimum(data.GetStartAt());
        if (data.IsHHourSet()) {
            m_hHour->SetValue(data.GetHHour());
            // An H-hour already in the past is displayed but locked.
            m_hHour->Enable(data.GetHHour().GetMinutes() >= now.GetMinutes());
        } else {
            m_hHour->SetValue(ZRDateTime(0));
            m_hHour->Enable(false);
        }
    } else if (IsTimedFireTask(type)) {
        if (label) {
            label->SetControlText("Duration:");
            label->Show(true);
            label->Enable(true);
        }
        // End + 1 - max(StartAt, now), compared first: durations are unsigned
        const uint32_t end = data.GetEndTime().GetMinutes() + 1;
        const uint32_t from = std::max(data.GetStartAt().GetMinutes(), now.GetMinutes());
        m_duration->Show(true);
        m_duration->SetDuration(ZRDuration(end > from ? end - from : 0));
        for (KSControl* control : m_extentBlock)
            control->Show(false);
        // Closes up the layout for the hidden extent block; the last lines of this method undo it
        // for other task types.
        ShiftRowsBelowFacing(m_rowDistance);
    } else {
        // The label, box and H-hour control remain hidden here. They are still put in the
        // automatic state, so no value from an assault task lingers in them.
        if (label)
            label->Enable(false);
        if (KSControl* box = GetControl(2503))
            box->Enable(false);
        m_hHour->Enable(false);
        m_hHour->SetMinimum(data.GetStartTime());
        m_hHour->SetBlank(true);
        Check(2503, true);
    }
    if (!IsTimedFireTask(type))
        ShiftRowsBelowFacing(0);
}

// Returns false with the controls untouched when no task is selected.
bool FGTaskEditPane::UpdatePane()
{
    GameAnimTask* task = GetTask();
    if (!task)
        return false;
    const GameAnimTaskData& data = task->GetData();
    const int32_t type = data.GetTaskType();
    if (KSControl* title = GetControl(1588))
        title->SetControlText(GetTaskTypeName(type));
    if (KSControl* name = GetControl(1593))
        name->SetControlText(FGTaskViewPane::FormationName(data.GetFormationType()));
    SelectFormation(data.GetFormationType());
    UpdateTimingRows(data);
    // A position of -1 matches no index, so every button of that group is cleared.
    for (const auto& g : kEditRadioGroups) {
        const int position = EditRadioPosition(g.group, data);
        for (int i = 0; i < g.count; ++i)
            if (auto* button = dynamic_cast<KSRadioButtonControl*>(GetControl(g.ids[i])))
                button->Select(i == position);
    }
    m_frontage->SetValue(data.GetFrontage());
    m_depth->SetValue(data.GetDepth());
    Check(kAutoExtentId, data.GetFrontage() == 0);
    Check(kAutoFacingId, data.IsFacingAutomatic());
    if (m_dial) {
        // The raw facing is fixed point with 4096 to the unit: a raw value of 368640 sets the dial
        // to 90.
        m_dial->SetAngle(double(data.GetFacing().GetRaw()) / 4096.0);
        m_dial->SetAuto(data.IsFacingAutomatic());
    }
    Check(1253, data.GetArtyDirectSupportOnly());
    const bool assault = type == kTaskProbe || type == kTaskAttack;
    Check(1266, data.GetSecureCrossing());
    if (KSControl* box = GetControl(1266))
        box->Enable(assault);
    Check(2512, data.GetRetakePosition());
    if (KSControl* box = GetControl(2512))
        box->Enable(type == kTaskDefend);
    const struct {
        std::uint32_t id;
        bool value, forAssault;
    } options[] = {{6702, data.GetBasing(), true},
                   {6703, data.GetAttacks(), false},
                   {6704, data.GetBypass(), false},
                   {6705, data.GetStragglers(), true},
                   {6706, data.GetAmbush(), false}};
    // These four task types lock all five options. Probe and attack keep those marked forAssault,
    // 6702 and 6705, and the remaining types keep all five. Locked boxes still show the stored
    // value.
    const bool noOptions = type == kTaskBombard || type == kTaskFire || type == kTaskRest || type == kTaskReorg;
    for (const auto& o : options) {
        Check(o.id, o.value);
        if (KSControl* box = GetControl(o.id))
            box->Enable(!noOptions && (!assault || o.forAssault));
    }
    KSControl* status = GetControl(kFireStatusId);
    // Everything below concerns bombard tasks alone. An update meant for all task types has to go
    // above this early return.
    if (type != kTaskBombard) {
        if (KSControl* box = GetControl(1449))
            box->Enable(false);
        if (status)
            status->Show(false);
        return true;
    }
    if (KSControl* box = GetControl(1449))
        box->Enable(true);
    Check(1449, data.GetAvoidFriendlies());
    // one unit's own snapshot, or several units' combined one
    int32_t fireStatus = 0;
    const auto& units = ToolSelections::GetInstance().GetSelectedForces();
    if (units.size() == 1) {
        if (const GameAnimForce* force = ToolSelectedForce::ForceOf(units.front()))
            fireStatus = force->GetData().GetFireStatus();
    } else if (!units.empty()) {
        std::vector<GameAnimForce*> forces;
        for (const auto& unit : units)
            if (GameAnimForce* force = ToolSelectedForce::ForceOf(unit))
                forces.push_back(force);
        // A temporary summary that exists just to merge the fire status; the units' own snapshots
        // are not written. Units without a force object were left out of the list.
        GameAnimForceData combined;
        combined.BuildSummary(forces);
        fireStatus = combined.GetFireStatus();
    }
    if (status) {
        // Status 0 means nothing to report, so the text is emptied and the control hidden. The
        // same happens when no unit is selected.
        status->SetControlText(fireStatus != 0 ? FGForceSummaryPane::FireStatusText(fireStatus) : "");
        status->Show(fireStatus != 0);
    }
    return true;
}

// Unlike FrontageDepthStepUp this stops at the top instead of wrapping: 720 gives 1000, 300 gives
// 600, and 4000 stays 4000.
int32_t FGTaskEditPane::StepAbove(int32_t metres)
{
    for (int32_t step : FGFrontageDepthControl::kSteps)
        if (step > metres)
            return step;
    return FGFrontageDepthControl::kSteps[std::size(FGFrontageDepthControl::kSteps) - 1];
}

void FGTaskEditPane::SetDefaultFrontageDepth()
{
    // Without a task, scenario or formation effects the extent stays 0, which StepAbove turns into
    // 300.
    int32_t metres = 0;
    GameAnimTask* task = GetTask();
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(8) : nullptr;
    if (task && task->GetGameTask() && effects) {
        const ForceGroupValues* values = task->GetGameTask()->GetForceGroup().GetValues();
        const int men = values ? values->personnel : 0;
        metres = CPodFloatToInt(FormationExtentForMen(*effects, men, true));
    }
    const int32_t step = StepAbove(metres);
    // Changes the buttons and leaves the snapshot alone; the caller has to copy the values over.
    // As the step is never 0, both buttons also leave Auto.
    m_frontage->SetValue(step);
    m_depth->SetValue(step);
}

// Expects the handler to have changed the snapshot already. A task without a game task behind it
// keeps the edit in the snapshot only.
void FGTaskEditPane::ApplyToGameTask()
{
    GameAnimTask* task = GetTask();
    if (!task || !task->GetGameTask())
        return;
    task->GetData().ApplyToGameTask(*task->GetGameTask());
    // The edit is an order like any other: the window sends the plan after its delay.
    if (GameDocument* document = GameDocument::GetCurrent())
        document->OnPlanChanged(false, false, false);
}

bool FGTaskEditPane::OnRadio(KSControl* sender, GameAnimTaskData& data)
{
    if (sender->GetControlID() == kFormationId) {
        auto* button = dynamic_cast<FGFormationButtonControl*>(sender);
        if (!button)
            return false;
        const int32_t type = data.GetTaskType();
        const bool moving = type == kTaskMove || type == kTaskProbe || type == kTaskAttack || type == kTaskDelay ||
                            type == kTaskWithdraw;
        // A moving task cannot stay in place: the button for the stored formation is selected
        // again, and returning false keeps the order as it was.
        if (button->GetFormation() == kEditInSitu && moving) {
            SelectFormation(data.GetFormationType());
            platform::Beep();
            return false;
        }
        if (KSControl* name = GetControl(1593))
            name->SetControlText(FGTaskViewPane::FormationName(button->GetFormation()));
        data.SetFormationType(button->GetFormation());
        return true;
    }
    // Ids are unique across the groups, so the first match settles both the group and the position
    // to store.
    for (const auto& g : kEditRadioGroups)
        for (int i = 0; i < g.count; ++i)
            if (g.ids[i] == sender->GetControlID()) {
                EditStoreRadio(g.group, i, data);
                return true;
            }
    return false;
}

bool FGTaskEditPane::OnCheckBox(KSControl* sender, GameAnimTaskData& data)
{
    const std::uint32_t id = sender->GetControlID();
    const bool on = IsChecked(id);
    switch (id) {
    case kAutoExtentId:
        // Runs before SetAuto so that unticking the box gives real metres, not the leftover 300.
        // When ticking, GetValue returns 0 afterwards, and that 0 is stored as Auto.
        if (m_frontage->IsAuto() || m_depth->IsAuto())
            SetDefaultFrontageDepth();
        m_frontage->SetAuto(on);
        m_depth->SetAuto(on);
        data.SetFrontage(m_frontage->GetValue());
        data.SetDepth(m_depth->GetValue());
        return true;
    case kAutoFacingId:
        if (m_dial)
            m_dial->SetAuto(on);
        data.SetAutoFacing(on);
        // Leaving Auto fixes the facing at the angle the dial holds; entering it keeps the stored
        // facing and changes just the flag.
        if (!on && m_dial)
            data.SetFacing(CPodFloat(m_dial->GetAngle()));
        return true;
    case 2503:
        if (on) {
            ReturnHHourToAuto(data);
        } else {
            // Coming from automatic the control holds 0, so its minimum wins. The end time caps
            // the result: minimum 600 with end 700 gives 600, with end 580 gives 580.
            const uint32_t atLeast = std::max(m_hHour->GetMinimum().GetMinutes(), m_hHour->GetValue().GetMinutes());
            const ZRDateTime hHour(std::min(atLeast, data.GetEndTime().GetMinutes()));
            m_hHour->SetValue(hHour);
            m_hHour->Enable(true);
            data.SetHHour(hHour);
            data.SetHHourSet(true);
        }
        return true;
    case 1253: data.SetArtyDirectSupportOnly(on); return true;
    case 1266: data.SetSecureCrossing(on); return true;
    case 2512: data.SetRetakePosition(on); return true;
    case 1449: data.SetAvoidFriendlies(on); return true;
    case 6702: data.SetBasing(on); return true;
    case 6703: data.SetAttacks(on); return true;
    case 6704: data.SetBypass(on); return true;
    case 6705: data.SetStragglers(on); return true;
    case 6706: data.SetAmbush(on); return true;
    default: return false;
    }
}

// Stores the task's start time as a neutral H-hour along with the cleared flag. Calling it when
// H-hour is already automatic gives the same state again, so OnTiming can do so on a time
// comparison alone.
void FGTaskEditPane::ReturnHHourToAuto(GameAnimTaskData& data)
{
    data.SetHHour(data.GetStartTime());
    data.SetHHourSet(false);
    Check(2503, true);
    m_hHour->SetValue(ZRDateTime(0));
    m_hHour->Enable(false);
}

bool FGTaskEditPane::OnTiming(KSControl* sender, GameAnimTaskData& data)
{
    // A locked control must not change the order, whatever value it reports.
    if (!sender->IsEnabled())
        return false;
    const uint32_t now = ScenarioNow().GetMinutes();
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario there is no end to cut at, so the largest value stands in.
    const uint32_t last = scenario ? scenario->GetEndTime().GetMinutes() : UINT32_MAX;
    const bool timedFire = IsTimedFireTask(data.GetTaskType());
    // The end a duration gives from a start, cut at the scenario's end; the
    // duration control then shows what is left. Durations are unsigned.
    auto endFromDuration = [&](uint32_t from) {
        // A blank or zero duration counts as one minute. From 600, 30 minutes end at 629; if the
        // scenario ends at 620, the end is 620 and the duration is rewritten to 21. The sum is
        // made in 64 bits so that a late start cannot wrap round to an early end.
        const uint32_t span = std::max<uint32_t>(m_duration->GetDuration().GetMinutes(), 1);
        const uint32_t end = std::min<uint64_t>(last, uint64_t(from) + span - 1);
        if (end + 1 - from < span)
            m_duration->SetDuration(ZRDuration(end + 1 > from ? end + 1 - from : 0));
        return end;
    };
    if (sender == m_startAt) {
        // The task has begun: the stored start is put back in the control and nothing is applied.
        if (data.GetStartAt().GetMinutes() < now) {
            m_startAt->SetValue(data.GetStartAt());
            return false;
        }
        const uint32_t upper = std::min(last, m_end->GetValue().GetMinutes());
        // std::clamp needs its lower bound no greater than its upper one. If the end is already
        // before now, both bounds become the end.
        const uint32_t at = std::clamp(m_startAt->GetValue().GetMinutes(), std::min(now, upper), upper);
        if (at != m_startAt->GetValue().GetMinutes() || m_startAt->IsBlank())
            m_startAt->SetValue(ZRDateTime(at));
        data.SetStartAt(ZRDateTime(at));
        // An H-hour earlier than the new start cannot hold, so it returns to automatic.
        if (at > data.GetHHour().GetMinutes())
            ReturnHHourToAuto(data);
        m_hHour->SetMinimum(ZRDateTime(at));
        // For bombard and fire the duration is kept and the end moves along with the start.
        if (timedFire) {
            const ZRDateTime end(endFromDuration(at));
            data.SetEndTime(end);
            m_end->SetValue(end);
        }
        return true;
    }
    if (sender == m_end) {
        // The end may not precede now or the shown start; the cap at the scenario's end keeps the
        // bounds in order for std::clamp.
        const uint32_t lower = std::min(std::max(now, m_startAt->GetValue().GetMinutes()), last);
        const uint32_t at = std::clamp(m_end->GetValue().GetMinutes(), lower, last);
        if (at != m_end->GetValue().GetMinutes() || m_end->IsBlank())
            m_end->SetValue(ZRDateTime(at));
        data.SetEndTime(ZRDateTime(at));
        if (at < data.GetHHour().GetMinutes())
            ReturnHHourToAuto(data);
        // Here the duration is kept by moving the start. End 629 with 30 minutes gives start 600;
        // if it is already 610, the start is 610 and the duration shrinks to 20. The comparisons
        // come before the subtractions because the values are unsigned.
        if (timedFire) {
            const uint32_t span = std::max<uint32_t>(m_duration->GetDuration().GetMinutes(), 1);
            // End + 1 - D, or now when that is earlier
            const uint32_t start = std::max(now, at + 1 > span ? at + 1 - span : 0);
            if (at + 1 - std::min(start, at + 1) < span)
                m_duration->SetDuration(ZRDuration(at + 1 > start ? at + 1 - start : 0));
            data.SetStartAt(ZRDateTime(start));
            m_startAt->SetValue(ZRDateTime(start));
        }
        return true;
    }
    if (sender == m_hHour) {
        // Setting H-hour below its minimum is taken as a return to automatic. It answers true, as
        // the snapshot has changed.
        if (m_hHour->GetValue().GetMinutes() < m_hHour->GetMinimum().GetMinutes()) {
            ReturnHHourToAuto(data);
            return true;
        }
        const ZRDateTime at(std::min(m_hHour->GetValue().GetMinutes(), data.GetEndTime().GetMinutes()));
        m_hHour->SetValue(at);
        m_hHour->Enable(true);
        data.SetHHour(at);
        data.SetHHourSet(true);
        Check(2503, false);
        return true;
    }
    if (sender == m_duration) {
        // Counts from the later of start and now, matching what UpdateTimingRows displays: for a
        // fire under way, the duration is the time still to run.
        const ZRDateTime end(endFromDuration(std::max(data.GetStartAt().GetMinutes(), now)));
        data.SetEndTime(end);
        m_end->SetValue(end);
        return true;
    }
    return false;
}

void FGTaskEditPane::ReceiveNotification(int code, KSControl* sender)
{
    // Without a sender or a selected task no edit is attempted, but the base class still receives
    // the notification at the end.
    GameAnimTask* task = sender ? GetTask() : nullptr;
    if (task) {
        GameAnimTaskData& data = task->GetData();
        bool apply = false;
        if (code == kKSNotify_RadioButtonClicked) {
            apply = OnRadio(sender, data);
        } else if (code == kKSNotify_CheckBoxToggled) {
            apply = OnCheckBox(sender, data);
        } else if (code == kFGNotify_FrontageDepthChanged && (sender == m_frontage || sender == m_depth)) {
            // The clicked button has already left Auto, so this is true when the other one is
            // still automatic. With neither in Auto, 600 stepped to 1000 is stored as it is and
            // the other value stays.
            if (m_frontage->IsAuto() || m_depth->IsAuto()) {
                // the stepped button's own step is lost: the pair leaves Auto at the default
                SetDefaultFrontageDepth();
            }
            m_frontage->SetAuto(false);
            m_depth->SetAuto(false);
            Check(kAutoExtentId, false);
            data.SetFrontage(m_frontage->GetValue());
            data.SetDepth(m_depth->GetValue());
            apply = true;
        } else if (code == kFGNotify_TaskTimingChanged) {
            apply = OnTiming(sender, data);
        } else if (code == kFGNotify_FacingChanged && sender == m_dial) {
            Check(kAutoFacingId, false);
            data.SetAutoFacing(false);
            data.SetFacing(CPodFloat(m_dial->GetAngle()));
            apply = true;
        }
        // A refused or unknown edit ends here without touching the plan, so a rejected formation
        // does not cause orders to be sent.
        if (apply)
            ApplyToGameTask();
    }
    FGDataSummaryPane::ReceiveNotification(code, sender);
}
