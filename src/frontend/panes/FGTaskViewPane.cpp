/*
 * Fills a read-only pane with the data of one selected task, each value going to a control found
 * by its id. Create loads the template, during which the facing control is replaced by a dial that
 * the pane keeps a pointer to. UpdatePane then reads the current selection each time and writes
 * the fields through SetField, or returns false before touching a field when there is no task to
 * show.
 */
#include "frontend/panes/FGTaskViewPane.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "app/documents/GameDateTimeText.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "frontend/orders/FGAngleControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "platform/resources.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

const char* const kTaskViewFormations[] = {
    "Mob",     "Road Column",       "Line",        "Successive Lines", "Square",    "Arrowhead",
    "Left Echelon", "Right Echelon", "Vee",        "All Round Defense", "In-Situ",  "Unspecified",
    "None",    "Advance Guard",     "Main Guard",  "Rear Guard"};
const char* const kTaskViewRoutes[] = {"Quickest", "Covered",    "Avoidance", "Safest",
                                       "Shortest", "Unspecified", "Plan Task", "Derived Mission Task"};
const char* const kTaskViewMoves[] = {"Max", "Normal"};
const char* const kTaskViewRatesOfFire[] = {"Slow", "Normal", "Rapid"};

// N comes from the array itself, so a name added to a table widens the accepted range without
// another edit. With the two entries of kTaskViewMoves, code 1 gives "Normal", while 2 and -1 both
// give an empty text.
template <std::size_t N>
const char* TaskViewName(const char* const (&names)[N], int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(N) ? names[code] : "";
}

std::string MetresOrAuto(int32_t metres)
{
    // Zero stands for a value left to the program, so it is never printed as a distance: 0 gives
    // "Auto", 250 gives "250".
    if (metres == 0)
        return "Auto";
    char text[16];
    std::snprintf(text, sizeof text, "%d", metres);
    return text;
}

} // namespace

const char* FGTaskViewPane::FormationName(int32_t code) { return TaskViewName(kTaskViewFormations, code); }
const char* FGTaskViewPane::RouteName(int32_t code) { return TaskViewName(kTaskViewRoutes, code); }
const char* FGTaskViewPane::MoveName(int32_t code) { return TaskViewName(kTaskViewMoves, code); }
const char* FGTaskViewPane::RateOfFireName(int32_t code) { return TaskViewName(kTaskViewRatesOfFire, code); }

void FGTaskViewPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    platform::RegisterResourceModule(&FrontEndResources());
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, nullptr);
    SetField(kAutoFacingId, "Auto");
    ResizeToFit();
}

bool FGTaskViewPane::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    if (id != kFacingDialId)
        return FGDataSummaryPane::CreateReplacementControl(id, replacement);
    // UpdatePane turns and hides the dial through this pointer. It stays null until the template's
    // dial id comes through here, hence the tests there.
    m_dial = new FGAngleControl();
    *replacement = m_dial;
    return true;
}

std::string FGTaskViewPane::GetFieldText(std::uint32_t id)
{
    KSControl* control = GetControl(id);
    return control ? control->GetControlText() : std::string();
}

void FGTaskViewPane::SetField(std::uint32_t id, const std::string& text)
{
    // Text that has not changed is not set again, so repeated updates leave the control alone. An
    // id without a control is skipped.
    if (KSControl* control = GetControl(id); control && control->GetControlText() != text)
        control->SetControlText(text.c_str());
}

bool FGTaskViewPane::UpdatePane()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(9) || selection.HasSelection(ToolSelections::kTaskMark))
        return false;
    const GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(selection.GetSelectedTaskObjects().front());
    const GameAnimTask* task = point ? point->GetTask() : nullptr;
    // Every exit with false comes before the first SetField, so a refused update leaves the
    // earlier texts in place.
    if (!task)
        return false;
    const GameAnimTaskData& data = task->GetData();
    SetField(kTitleId, std::string(GetTaskTypeName(data.GetTaskType())) + " task");
    SetField(1593, FormationName(data.GetFormationType()));
    SetField(1591, FormatGameDateTime(data.GetStartAt()));
    SetField(1592, FormatGameDateTime(data.GetEndTime()));
    // End + 1 - Start, compared first: the duration is unsigned
    const uint32_t end = data.GetEndTime().GetMinutes() + 1;
    const uint32_t start = data.GetStartTime().GetMinutes();
    // The end minute counts as part of the task: start 60 and end 119 give 120 - 60 = 60 minutes.
    // With start 60 and end 50, 51 is not above 60 and the result is 0 instead of a wrapped, huge
    // number.
    SetField(1587, ZRDuration(end > start ? end - start : 0).GetShortTextCStr());
    SetField(1594, TaskAggressionBands.GetLabelFor(data.GetAggression()));
    SetField(1607, RouteName(data.GetRouteType()));
    SetField(1595, MoveName(data.GetMoveRate()));
    SetField(1602, RateOfFireName(data.GetRateOfFire()));
    SetField(1603, TaskLossesBands.GetLabelFor(data.GetLosses()));
    SetField(1675, TaskAmmoBands.GetLabelFor(data.GetAmmoLevel()));
    SetField(1673, TaskBasicsBands.GetLabelFor(data.GetBasicsLevel()));
    SetField(1674, TaskFuelBands.GetLabelFor(data.GetFuelLevel()));
    SetField(1599, MetresOrAuto(data.GetFrontage()));
    SetField(1601, MetresOrAuto(data.GetDepth()));
    KSControl* autoText = GetControl(kAutoFacingId);
    // The word "Auto" and the dial occupy the same spot in the template, so each branch must hide
    // one and show the other.
    if (data.IsFacingAutomatic()) {
        if (autoText)
            autoText->Show(true);
        if (m_dial)
            m_dial->Show(false);
    } else {
        if (autoText)
            autoText->Show(false);
        if (m_dial) {
            m_dial->Show(true);
            // The cast comes before the division to keep the fraction: a raw value of 6144 gives
            // 1.5, not 1.
            m_dial->SetAngle(double(data.GetFacing().GetRaw()) / 4096.0);
        }
    }
    return true;
}
