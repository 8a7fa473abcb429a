/*
 * Shows the player side's objectives as rows with a share and a points bar, the details of the
 * selected row, and in a second tab the briefing text. FGScenarioTab::Refresh drives the first:
 * the list rebuilds its rows from the side and the objective markers and works out which one is
 * selected, and the tab then fills its detail fields from that row. Rows match list items by index
 * and are replaced at each rebuild, so a row pointer must not be kept across a refresh. For
 * objectives the map's selection decides which row is selected, which is why a click changes that
 * selection. The list comes into being while the template loads, and until then Refresh does
 * nothing.
 */
#include "frontend/summary/FGScenarioTab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimObjectiveData.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/summary/SummaryResources.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"

namespace {

constexpr platform::Color kObjectiveAchievedInk = platform::RGB(128, 255, 0);
constexpr platform::Color kObjectiveInk = platform::RGB(255, 255, 192);
constexpr platform::Color kObjectiveInactiveInk = platform::RGB(180, 180, 134);
constexpr platform::Color kObjectiveBarFrame = platform::RGB(168, 168, 128);
constexpr platform::Color kObjectiveBarEmpty = platform::RGB(96, 96, 64);
constexpr platform::Color kObjectiveBarEarned = platform::RGB(255, 255, 224);
constexpr uint32_t kTaskTypeExit = 16;

ScenSide* ObjectivesPlayerSide()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetPlayerSide() : nullptr;
}

// A row without a task, such as the kill row, counts as minute 0 and so sorts ahead of objectives
// with a later H-hour.
uint32_t MinutesOfHHour(const FGObjectiveListBoxControl::ObjectiveRow& row)
{
    return row.task ? row.task->GetData().GetHHour().GetMinutes() : 0;
}

// Null for a missing task as well as for one without waypoints, so the click handlers need only
// one test.
const GameAnimWayPoint* LastWayPoint(const GameAnimTask* task)
{
    return task && !task->GetWayPoints().empty() ? task->GetWayPoints().back().Get() : nullptr;
}

} // namespace

bool FGObjectiveListBoxControl::CompareByGroup(const ObjectiveRow& a, const ObjectiveRow& b) { return a.group < b.group; }

// Earlier H-hour first, and at the same H-hour the row with more possible points. Minute 600 with
// 10 points comes before minute 600 with 5, and both come before minute 660 with 50.
bool FGObjectiveListBoxControl::CompareByHHour(const ObjectiveRow& a, const ObjectiveRow& b)
{
    const uint32_t ha = MinutesOfHHour(a);
    const uint32_t hb = MinutesOfHHour(b);
    if (ha != hb)
        return ha < hb;
    return a.possible > b.possible;
}

int FGObjectiveListBoxControl::ShareText(float share)
{
    // a side that can earn nothing gives an endless share, which has no whole number
    if (!std::isfinite(share))
        return 0;
    // Adding a half rounds to the nearest whole number: a share of 0.125 becomes 12.5, then 13,
    // where the cast alone would give 12.
    return static_cast<int>(share * 100.0f + 0.5f);
}

// Height of the earned part of the bar, rounded to whole pixels: 3 of 4 points in a height of 10
// is 7.5 and gives 8. The product is formed in double, so large point values cannot overflow it.
int FGObjectiveListBoxControl::BarFill(int innerHeight, uint32_t earned, uint32_t possible)
{
    if (possible == 0 || innerHeight <= 0)
        return 0;
    const double fill = std::floor(double(innerHeight) * double(earned) / double(possible) + 0.5);
    // Earning more than is possible fills the bar and does not run past it.
    return static_cast<int>(std::clamp(fill, 0.0, double(innerHeight)));
}

static const std::vector<CPtr<GameAnimTask>>& ObjectiveMarkers()
{
    // Static because the function returns a reference; a local vector would be gone before the
    // caller read it.
    static const std::vector<CPtr<GameAnimTask>> none;
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GameAnimGameTaskHandler* handler = document ? document->GetGameTaskHandler() : nullptr;
    return handler ? handler->GetTasks() : none;
}

void FGObjectiveListBoxControl::BuildRows() { BuildRows(ObjectivesPlayerSide(), ObjectiveMarkers()); }

void FGObjectiveListBoxControl::Refresh() { Refresh(ObjectivesPlayerSide(), ObjectiveMarkers()); }

// Rebuilds all rows from scratch: the kill row, one row per task with objective data, then the
// order, the groups and the shares. The groups are marked after sorting because the first member
// in list order becomes the head.
void FGObjectiveListBoxControl::BuildRows(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks)
{
    m_rows.clear();
    m_total = side ? side->GetPointsMaximum() : 0;
    // The kill row is always present, with zero points when there is no side. It is the one row
    // without a task, and other methods recognise it by that.
    ObjectiveRow enemy;
    enemy.name = kDestroyTheEnemy;
    if (side) {
        enemy.possible = static_cast<uint32_t>(std::max(0, side->GetKillPoints()));
        enemy.earned = static_cast<uint32_t>(std::max(0, side->GetKillPointsAchieved()));
    }
    m_rows.push_back(enemy);

    for (const CPtr<GameAnimTask>& marker : tasks) {
        GameAnimTask* task = marker.Get();
        const GameAnimObjectiveData* objective = task ? task->GetData().GetObjectiveData() : nullptr;
        if (!objective)
            continue;
        ObjectiveRow row;
        row.name = objective->GetDescription();
        // Negative points are raised to 0 before the cast, since -1 would otherwise turn into
        // 4294967295.
        row.possible = static_cast<uint32_t>(std::max(0, objective->GetPossiblePoints()));
        row.earned = static_cast<uint32_t>(std::max(0, objective->GetEarnedPoints()));
        row.task = task;
        row.achieved = objective->IsAchieved();
        row.active = task->IsObjectiveActive();
        const ScenVictoryCondition* condition =
            side && task->GetScenTask() ? side->FindVictoryConditionForTask(task->GetScenTask()) : nullptr;
        // Set only when the side has a victory condition for this very task and that condition
        // ends the scenario by itself.
        row.ae = condition && condition->IsAutoEnd();
        row.group = objective->GetGroup();
        m_rows.push_back(row);
    }

    std::sort(m_rows.begin(), m_rows.end(), CompareByGroup);
    std::sort(m_rows.begin(), m_rows.end(), CompareByHHour);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Group 0 means no group. Skipping followers keeps the second of three members from
        // becoming a head as well: with groups 2, 2, 2 the first row is the head and the other two
        // are followers.
        if (m_rows[i].follower || m_rows[i].group == 0)
            continue;
        for (size_t j = i + 1; j < m_rows.size(); ++j)
            if (m_rows[j].group == m_rows[i].group) {
                m_rows[j].follower = true;
                m_rows[i].head = true;
            }
    }
    // Followers get no share of their own, and DrawItemContent shows none for them. Elsewhere 25
    // possible points out of a total of 200 give 0.125, and a total of zero gives 0 without
    // dividing.
    for (ObjectiveRow& row : m_rows)
        if (!row.follower)
            row.share = m_total > 0 ? float(row.possible) / float(m_total) : 0.0f;
}

void FGObjectiveListBoxControl::Refresh(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks)
{
    // The old selection has to be read before BuildRows, because the index refers to the rows
    // about to be replaced. The kill row has nothing on the map to mark it as selected, so this is
    // the only way to remember it.
    const int before = GetSelectedItem();
    const bool enemyBefore = before >= 0 && before < int(m_rows.size()) && !m_rows[size_t(before)].task;
    BuildRows(side, tasks);
    DeleteAllItems();
    int selected = -1;
    bool objectiveSelected = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The text is a placeholder that is not painted; the item only has to exist at the row's
        // index.
        AddItem("dummy");
        const ObjectiveRow& row = m_rows[i];
        if (row.task) {
            const auto& points = row.task->GetWayPoints();
            // An objective counts as selected when its first waypoint is. If several are, the last
            // in list order wins.
            if (!points.empty() && points.front()->IsSelected()) {
                selected = int(i);
                objectiveSelected = true;
            }
        } else if (enemyBefore && !objectiveSelected) {
            selected = int(i);
        }
    }
    SetSelectedItem(selected);
    // Scrolls only when the selected index has changed, not at each refresh.
    if (selected >= 0 && selected != before)
        ScrollToItem(selected);
}

// Null when nothing is selected. Otherwise the pointer leads into m_rows and is good until the
// next BuildRows.
const FGObjectiveListBoxControl::ObjectiveRow* FGObjectiveListBoxControl::GetSelectedRow() const
{
    const int index = GetSelectedItem();
    return index >= 0 && index < int(m_rows.size()) ? &m_rows[size_t(index)] : nullptr;
}

void FGObjectiveListBoxControl::DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    ObjectiveRow& row = m_rows[size_t(index)];
    // Pairs with RestoreDC at the end, which undoes the pen, colour and background mode set here.
    // The early return for a bad index lies before it, so the two stay balanced.
    const int saved = dc.SaveDC();
    std::snprintf(m_valueText, sizeof m_valueText, "%d", ShareText(row.share));
    // Inactive outranks achieved: an achieved objective that is no longer active is drawn in the
    // inactive ink.
    dc.SetTextColor(row.active ? (row.achieved ? kObjectiveAchievedInk : kObjectiveInk) : kObjectiveInactiveInk);
    dc.SetBkMode(platform::BkMode::Transparent);
    // The bar takes the 6 pixels at the right edge and the text stops 4 before it. With a right
    // edge of 150 the bar starts at 144 and the text ends at 140.
    const platform::Rect bar{r.right - 6, r.top + 2, r.right, r.bottom - 2};
    platform::Rect text{r.left, r.top, bar.left - 4, r.bottom};
    const uint32_t single = platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_VCENTER;
    const std::string value = (row.ae ? std::string("AE ") : std::string()) + m_valueText;
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, kObjectiveInk});
    const int centre = (r.top + r.bottom) / 2;
    bool drawBar = true;
    if (row.head || row.follower) {
        // A follower joins itself to the row above by a line from the height that row stored as
        // its anchor. For this reason each branch stores an anchor, even for a row outside any
        // group.
        if (row.follower && index > 0) {
            dc.MoveTo(r.left, m_rows[size_t(index - 1)].anchor);
            dc.LineTo(r.left, centre);
        } else {
            dc.MoveTo(r.left, centre);
        }
        row.anchor = centre;
        dc.LineTo(r.left + 5, centre);
        platform::Rect name{r.left + 9, text.top, text.right, text.bottom};
        dc.DrawText(row.name, name, single | platform::DT_LEFT);
        platform::Rect right = text;
        if (row.head) {
            dc.DrawText(value, right, single | platform::DT_RIGHT);
        } else {
            // A follower shows neither share nor bar, but its AE mark still appears.
            drawBar = false;
            if (row.ae)
                dc.DrawText("AE     ", right, single | platform::DT_RIGHT);
        }
    } else {
        row.anchor = centre;
        platform::Rect name = text;
        dc.DrawText(row.name, name, single | platform::DT_LEFT);
        platform::Rect right = text;
        dc.DrawText(value, right, single | platform::DT_RIGHT);
    }
    if (drawBar) {
        const platform::Rect frame = bar.Inflate(-1, -1);
        dc.FrameRect(frame, kObjectiveBarFrame);
        const platform::Rect inner = frame.Inflate(-1, -1);
        dc.FillRect(inner, kObjectiveBarEmpty);
        const int fill = BarFill(inner.Height(), row.earned, row.possible);
        if (fill > 0)
            dc.FillRect({inner.left, inner.bottom - fill, inner.right, inner.bottom}, kObjectiveBarEarned);
    }
    dc.RestoreDC(saved);
}

void FGScenarioTab::Initialise(KSContainerControl* page)
{
    Create({4, 4, 157, 125}, page, "", static_cast<std::uint32_t>(-1));
    // No replacer is passed. The list comes from this class's own CreateReplacementControl, which
    // also sets m_list.
    KSControlReplacement::LoadControlsFromResource(summarypane::kObjectivesTemplate, this, nullptr);
    ResizeToFit();
}

bool FGScenarioTab::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    if (id != kListId)
        return KSContainerControl::CreateReplacementControl(id, replacement);
    m_list = new FGObjectiveListBoxControl();
    *replacement = m_list;
    return true;
}

void FGScenarioTab::ReceiveNotification(int code, KSControl* sender)
{
    // The sender is tested for null first, since a null sender would otherwise equal an m_list
    // that is not yet set.
    if (sender && sender == m_list && code == kKSNotify_ListItemSelected)
        OnObjectiveClicked();
    else if (sender && sender == m_list && code == kKSNotify_ListItemDoubleClicked)
        OnObjectiveDoubleClicked();
    else
        KSContainerControl::ReceiveNotification(code, sender);
}

std::string FGScenarioTab::GetDetailText(uint32_t id)
{
    KSControl* control = GetControl(id);
    return control ? control->GetControlText() : std::string();
}

// Writes only when the text differs, so a refresh without news leaves the control alone. An id
// without a control is ignored.
void FGScenarioTab::SetDetail(uint32_t id, const std::string& text)
{
    if (KSControl* control = GetControl(id); control && control->GetControlText() != text)
        control->SetControlText(text.c_str());
}

// Shows both values as percentages of the total: 5 and 20 out of 200 give "2.5 / 10.0". A total
// below 1 gives "0.0 / 0.0" and avoids the division.
std::string FGScenarioTab::PointsPairText(double a, double b, int32_t total)
{
    const double k = total < 1 ? 0.0 : 100.0 / double(total);
    char text[64];
    std::snprintf(text, sizeof text, "%0.1f / %0.1f", a * k, b * k);
    return text;
}

void FGScenarioTab::FormatPointsPair(uint32_t id, double a, double b, int32_t total)
{
    SetDetail(id, PointsPairText(a, b, total));
}

void FGScenarioTab::FormatIntPair(uint32_t id, int32_t a, int32_t b)
{
    // Two values of up to 11 characters, the separator and the terminator come to 26, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", a, b);
    SetDetail(id, text);
}

void FGScenarioTab::FormatInt(uint32_t id, int32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetDetail(id, text);
}

// Both ends of the range are included, and ids without a control are passed over.
void FGScenarioTab::EnableDetail(uint32_t first, uint32_t last, bool enable)
{
    for (uint32_t id = first; id <= last; ++id)
        if (KSControl* control = GetControl(id))
            control->Enable(enable);
}

void FGScenarioTab::EnableDetails(bool enable) { EnableDetail(kFirstDetailId, kLastDetailId, enable); }

void FGScenarioTab::ShowDetails(bool show)
{
    for (uint32_t id = kFirstDetailId; id <= kLastDetailId; ++id)
        if (KSControl* control = GetControl(id))
            control->Show(show);
}

void FGScenarioTab::Refresh() { Refresh(ObjectivesPlayerSide(), ObjectiveMarkers()); }

// The list is refreshed first because the details describe whichever row is selected after the
// rebuild. The fields are shared by all kinds of row, so each path also resets or disables those
// it has no value for.
void FGScenarioTab::Refresh(ScenSide* side, const std::vector<CPtr<GameAnimTask>>& tasks)
{
    if (!m_list)
        return;
    m_list->Refresh(side, tasks);
    m_total = side ? side->GetPointsMaximum() : 0;
    const FGObjectiveListBoxControl::ObjectiveRow* row = m_list->GetSelectedRow();
    // The kill row reuses this label for other words, so the usual text is put back before the
    // kinds of row part ways.
    SetDetail(6512, "No of Units");
    if (!row) {
        ShowDetails(false);
        return;
    }
    ShowDetails(true);
    if (row->task) {
        // Field 6515 carries the kill points of the kill row; without this reset they would remain
        // beside an objective.
        SetDetail(6515, PointsPairText(0, 0, 0));
        const GameAnimTaskData& data = row->task->GetData();
        std::string full;
        SetDetail(6499, FormatGameDateTime(data.GetHHour()));
        data.GetHHour().GetLongText(full);
        if (KSControl* from = GetControl(6499))
            from->SetToolTipText(full.c_str());
        SetDetail(6501, FormatGameDateTime(data.GetEndTime()));
        data.GetEndTime().GetLongText(full);
        if (KSControl* to = GetControl(6501))
            to->SetToolTipText(full.c_str());
        const GameAnimObjectiveData* objective = data.GetObjectiveData();
        // BuildRows lists only tasks with objective data, so this merely guards the pointer.
        if (!objective)
            return;
        const int32_t possibleCompletion = objective->GetPossibleCompletionPoints();
        FormatPointsPair(6503, objective->GetEarnedOccupationPoints(), objective->GetPossibleOccupationPoints(),
                         m_total);
        if (data.GetTaskType() == static_cast<int32_t>(kTaskTypeExit)) {
            // Everything is enabled first and the pairs that do not apply are then disabled; the
            // other way round the disabling would be lost.
            EnableDetails(true);
            EnableDetail(6514, 6515, false);
            EnableDetail(6502, 6503, false);
            // Completion points are capped at what is possible: 30 earned where 20 are possible
            // count as 20.
            FormatPointsPair(6505, std::min(objective->GetEarnedCompletionPoints(), possibleCompletion),
                             possibleCompletion, m_total);
            FormatIntPair(6507, objective->GetAPerFirepowerPresent(), objective->GetAPerFirepowerRequired());
            FormatIntPair(6509, objective->GetArmourPresent(), objective->GetArmourRequired());
            FormatIntPair(6511, objective->GetBombardPresent(), objective->GetBombardRequired());
            FormatInt(6513, objective->GetUnitsPresent());
        } else {
            // The opposite case to an exit task: only ids 6498 to 6505 stay enabled, and the
            // strength fields are set to zero so that no earlier figures remain.
            EnableDetails(false);
            EnableDetail(6498, 6505, true);
            FormatPointsPair(6505, objective->GetEarnedCompletionPoints(), possibleCompletion, m_total);
            for (uint32_t id : {6507u, 6509u, 6511u, 6515u})
                FormatPointsPair(id, 0, 0, m_total);
            FormatInt(6513, 0);
        }
        return;
    }
    // The kill row has no times or strengths, so only its last four fields, 6512 to 6515, stay
    // enabled.
    EnableDetails(false);
    EnableDetail(6512, 6515, true);
    SetDetail(6512, "% of Kills");
    FormatPointsPair(6515, side ? side->GetKillPointsAchieved() : 0, side ? side->GetKillPoints() : 0, m_total);
    for (uint32_t id : {6503u, 6505u, 6507u, 6509u, 6511u})
        FormatPointsPair(id, 0, 0, m_total);
    // men killed over the enemy's men; none without men
    const int32_t men = side ? side->GetEnemyMenTotal() : 0;
    // The side is used here without a test because men can be above 0 only when there is one.
    const double fraction = men > 0 ? double(side->GetEnemyMenKilled()) / double(men) : 0.0;
    // The cast cuts off and does not round: 2 killed of 3 men give 66.
    FormatInt(6513, static_cast<int32_t>(fraction * 100.0));
}

void FGScenarioTab::OnObjectiveClicked()
{
    const FGObjectiveListBoxControl::ObjectiveRow* row = m_list ? m_list->GetSelectedRow() : nullptr;
    ToolSelections& selection = ToolSelections::GetInstance();
    // The waypoint is fetched before the selection changes, since the row pointer would not
    // survive a rebuild of the list. Below Clear only this pointer is used.
    const GameAnimWayPoint* last = row ? LastWayPoint(row->task) : nullptr;
    if (row && row->task) {
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        if (last)
            selection.Select(ToolSelectedWayPoint(const_cast<GameAnimWayPoint*>(last), ToolSelections::kTaskMark));
        return;
    }
    // The kill row and an empty selection have nothing to select on the map, so the tab refreshes
    // itself. The list then keeps the kill row selected, because Refresh remembers it.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    Refresh();
}

void FGScenarioTab::OnObjectiveDoubleClicked()
{
    const FGObjectiveListBoxControl::ObjectiveRow* row = m_list ? m_list->GetSelectedRow() : nullptr;
    const GameAnimWayPoint* last = row ? LastWayPoint(row->task) : nullptr;
    // Brings the task's last waypoint into the first view; a row without a task or waypoints does
    // nothing.
    if (last && !ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(last->GetData().GetLocation());
}

void FGBriefingTab::Initialise(KSContainerControl* page)
{
    Create({4, 4, 125, 125}, page, "", static_cast<std::uint32_t>(-1));
    KSControlReplacement::LoadControlsFromResource(summarypane::kBriefingTemplate, this, nullptr);
    ResizeToFit();
}

// Puts the text together in a fixed order: the orders delay setting, the side's briefing and the
// scenario's. Without a side the first two drop out, but both outer headings remain.
std::string FGBriefingTab::BuildText(ScenSide* side, const std::string& scenarioBriefing)
{
    std::string text = "Scenario Settings:\n\n";
    if (side) {
        const ZRDuration period = side->GetInitialOrdersDelayPeriod();
        const CPodFloat modifier = side->GetStoredInitialOrdersDelayFactor();
        // The delay is described only when it has an effect: the period must be longer than zero
        // and the factor different from 1.
        if (period.GetMinutes() > 0 && modifier != CPodFloat(1)) {
            char percent[16];
            // The raw value counts 4096 as 100%, so 2048 gives 50. The 64-bit product keeps a
            // large raw value from overflowing when multiplied by 100.
            std::snprintf(percent, sizeof percent, "%d", static_cast<int>(int64_t(modifier.GetRaw()) * 100 / 4096));
            text += std::string("Initial orders delay will gravitate from ") + percent + "% to 100% during the first " +
                    period.GetShortTextCStr() + ".\n\n";
        } else {
            text += "No initial orders delay modification.\n\n";
        }
        text += std::string(side->GetName() ? side->GetName() : "") + " briefing:\n\n";
        if (side->HasBriefing())
            text += side->GetBriefing() + "\n\n";
    }
    text += "Scenario briefing:\n\n" + scenarioBriefing;
    return text;
}

void FGBriefingTab::Refresh()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const std::string text = BuildText(ObjectivesPlayerSide(), scenario ? scenario->GetBriefing() : std::string());
    // The field is rewritten only when the text has changed.
    if (KSControl* field = GetControl(kTextId); field && field->GetControlText() != text)
        field->SetControlText(text.c_str());
}

std::string FGBriefingTab::GetText()
{
    KSControl* field = GetControl(kTextId);
    return field ? field->GetControlText() : std::string();
}
