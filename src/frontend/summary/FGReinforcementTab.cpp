/*
 * Turns the player side's reinforcement schedule into list rows and shows the strength of the
 * clicked one. Refresh hands the schedule to the list, which copies what it needs, so drawing,
 * clicks and details read the rows and not the schedule. Row i describes list item i, so whatever
 * adds or removes one has to do the same to the other. Initialise comes first: it builds the
 * controls, finds the list and attaches the tab to the subjects it observes. From then on Update
 * handles selection, minute and option notices, and ReceiveNotification handles clicks in the
 * list.
 */
#include "frontend/summary/FGReinforcementTab.h"

#include <algorithm>
#include <cstdio>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/map/MapViewNotifier.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/summary/SummaryTabResources.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"

namespace {

// The details below the list: labels 6526 to 6535, values 6516 to 6525.
constexpr std::uint32_t kReinforcementFirstDetail = 6516;
constexpr std::uint32_t kReinforcementLastDetail = 6535;

ZRDateTime ReinforcementNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

// Name and icon come from the reinforcement's own force, the strength figures from the force group
// of its event. Either may be absent: the name is then empty and the unit null, or the figures
// stay at zero.
FGReinforcementListControl::ReinforcementRow MakeReinforcementRow(const ScenReinforcement& reinforcement)
{
    FGReinforcementListControl::ReinforcementRow row;
    const ScenRealForce* force = reinforcement.GetForce();
    row.unit = force ? force->GetAnimForce() : nullptr;
    row.name = force && force->GetName() ? force->GetName() : "";
    row.firstTime = reinforcement.GetEarliestTime();
    row.secondTime = reinforcement.GetLatestTime();
    const ScenReinforcementEvent* event = reinforcement.GetEvent();
    row.eventTime = event ? event->GetTime() : ZRDateTime(0);
    row.location = reinforcement.GetLocation();
    row.arrivalType = reinforcement.GetArrivalType();
    ScenForceGroup* group = event ? event->GetForceGroup() : nullptr;
    if (const ForceGroupValues* values = group ? group->GetValues(false) : nullptr) {
        row.units = values->unitCount;
        row.personnel = values->personnel;
        row.afvs = values->afvCount;
        row.guns = values->gunCount;
        row.antiPersonnel = values->GetAntiPersonnelValue(1, 100);
        row.antiArmour = values->GetAntiArmourValue(1, 100);
        row.bombard = values->bombardment;
        row.armour = values->armourValue;
        row.nonAfvs = values->nonAFVCount;
        row.bridges = values->bridgeCount;
    }
    return row;
}

} // namespace

// The code is used directly as an index, so the order of the texts must follow the arrival codes.
const char* FGReinforcementListControl::ArrivalText(int32_t arrivalType)
{
    // the no-show is never listed; its text is there for the index alone
    static const char* const texts[] = {"", " by Parachute", " by Glider", " by Aircraft", "", " by Bad Para"};
    return arrivalType >= 0 && arrivalType < static_cast<int32_t>(std::size(texts)) ? texts[arrivalType] : "";
}

std::string FGReinforcementListControl::FirstLine(const ReinforcementRow& row)
{
    std::string text = FormatGameDateTime(row.firstTime);
    if (row.secondTime != row.firstTime)
        text += std::string(" - ") + FormatGameDateTime(row.secondTime);
    return text;
}

// Three units with arrival type 2 read "3 Units by Glider"; zero units take the plural too.
std::string FGReinforcementListControl::SecondLine(const ReinforcementRow& row)
{
    std::string text = row.units == 1 ? "1 Unit" : std::to_string(row.units) + " Units";
    return text + ArrivalText(row.arrivalType);
}

// Two entries with the same window compare as equal, and the stable sort in SetSchedule then
// leaves them in schedule order.
bool FGReinforcementListControl::CompareByArrival(const ScenReinforcement* a, const ScenReinforcement* b)
{
    if (a->GetEarliestTime() != b->GetEarliestTime())
        return a->GetEarliestTime() < b->GetEarliestTime();
    return a->GetLatestTime() < b->GetLatestTime();
}

void FGReinforcementListControl::SetSchedule(const ScenReinforcementSchedule* schedule)
{
    // Only the address is compared, so repeated refreshes keep the selection and do not bring back
    // rows that RemoveArrived took out.
    if (schedule == m_schedule)
        return;
    m_schedule = schedule;
    // Rows and items are emptied together, before the null test, so a null schedule leaves an
    // empty list.
    m_rows.clear();
    DeleteAllItems();
    if (!schedule)
        return;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime end = scenario ? scenario->GetEndTime() : ZRDateTime(0);
    std::vector<const ScenReinforcement*> listed;
    for (auto it = schedule->GetReinforcementIterator(); !it.AtEnd(); it.Next()) {
        const ScenReinforcement* reinforcement = it.Current();
        if (!reinforcement || reinforcement->GetArrivalType() == ScenReinforcement::kNoShow)
            continue;
        const ScenReinforcementEvent* event = reinforcement->GetEvent();
        // An entry without an event is not listed, nor is one whose event falls exactly on the
        // scenario's end.
        if (event && event->GetTime() < end)
            listed.push_back(reinforcement);
    }
    std::stable_sort(listed.begin(), listed.end(), CompareByArrival);
    for (const ScenReinforcement* reinforcement : listed) {
        m_rows.push_back(MakeReinforcementRow(*reinforcement));
        // The item needs no text, since DrawItemContent paints from the row; it is added so that
        // the indexes match.
        AddItem("");
    }
}

void FGReinforcementListControl::RemoveArrived()
{
    const ZRDateTime now = ReinforcementNow();
    // Walks from the back so that a removal does not shift rows still to be tested. With rows 1
    // and 2 of four due, the order is 3, 2, 1, 0 and neither is skipped. An event at the current
    // time itself stays listed.
    for (std::size_t i = m_rows.size(); i-- > 0;)
        if (m_rows[i].eventTime < now) {
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
            DeleteItem(static_cast<int>(i));
        }
}

// The pointer leads into m_rows and holds only until SetSchedule or RemoveArrived changes the
// rows. It is null when nothing is selected.
const FGReinforcementListControl::ReinforcementRow* FGReinforcementListControl::GetSelectedRow() const
{
    const int selected = GetSelectedItem();
    return selected >= 0 && selected < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(selected)]
                                                                        : nullptr;
}

int FGReinforcementListControl::GetItemHeight(platform::DeviceContext&, int) { return kRowHeight; }

void FGReinforcementListControl::DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const ReinforcementRow& row = m_rows[static_cast<std::size_t>(index)];
    // Both colours are put back at the end, so a change made to them while drawing does not reach
    // the caller.
    const platform::Color background = dc.GetBkColor();
    const platform::Color text = dc.GetTextColor();
    constexpr std::uint32_t kLine = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    const int half = r.top + kRowHeight / 2;
    // The left 36 pixels are kept for the icon. The first line starts 2 pixels after them and the
    // second 12, and both end at 172.
    platform::Rect first{r.left + 36 + 2, r.top, r.left + 36 + 172, half};
    dc.DrawText(FirstLine(row), first, kLine);
    platform::Rect second{r.left + 36 + 12, half, r.left + 36 + 172, r.top + kRowHeight};
    dc.DrawText(SecondLine(row), second, kLine);
    const Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    const ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr;
    // The icon needs a unit and the document's view options; without them the two text lines stand
    // alone.
    if (row.unit && options)
        Win32ForceIcons::GetInstance().DrawForceIcon(dc, {r.left, r.top}, row.unit->GetData(),
                                                     ForceIconOptions(*options, false));
    dc.SetBkColor(background);
    dc.SetTextColor(text);
}

bool FGReinforcementControlReplacer::CreateReplacementControl(platform::Window* control, KSControl** replacement)
{
    // Swaps in the custom list for the one id and leaves other controls to the base class.
    // Initialise relies on this when it casts the control it finds under that id.
    if (control && control->Id() == static_cast<int>(FGReinforcementTab::kListId)) {
        *replacement = new FGReinforcementListControl();
        return true;
    }
    return KSControlReplacement::CreateReplacementControl(control, replacement);
}

void FGReinforcementTab::Initialise(KSContainerControl* pageContainer)
{
    platform::RegisterResourceModule(&FrontEndResources());
    Create({4, 4, 125, 125}, pageContainer, "", static_cast<std::uint32_t>(-1));
    FGReinforcementControlReplacer replacer;
    KSControlReplacement::LoadControlsFromResource(summarytabs::kReinforcementTemplate, this, &replacer);
    // The cast gives null when the control is missing or of another type, so the handlers test
    // m_list before they use it.
    m_list = dynamic_cast<FGReinforcementListControl*>(GetControl(kListId));
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
    MapViewNotifier::GetInstance().Attach(this);
    ToolSelections::GetInstance().Attach(this);
    ResizeToFit();
}

// Without a document or a player side the list keeps the rows it has.
void FGReinforcementTab::Refresh()
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const ScenSide* side = document ? document->GetPlayerSide() : nullptr;
    if (side && m_list)
        m_list->SetSchedule(side->GetReinforcementSchedule());
}

void FGReinforcementTab::ShowDetails(bool show)
{
    for (std::uint32_t id = kReinforcementFirstDetail; id <= kReinforcementLastDetail; ++id)
        if (KSControl* control = GetControl(id))
            control->Show(show);
}

// The name field stands for the whole block, because ShowDetails switches all the detail controls
// together.
bool FGReinforcementTab::AreDetailsShown()
{
    const KSControl* name = GetControl(6523);
    return name && name->IsVisible();
}

const char* FGReinforcementTab::GetDetailText(std::uint32_t id)
{
    const KSControl* control = GetControl(id);
    return control ? control->GetControlText().c_str() : "";
}

// Fills the details from the copied row and then makes the map selection follow the list. With no
// row selected it hides the details and leaves the map selection alone.
void FGReinforcementTab::OnRowClicked()
{
    const FGReinforcementListControl::ReinforcementRow* row = m_list ? m_list->GetSelectedRow() : nullptr;
    if (!row) {
        ShowDetails(false);
        return;
    }
    ShowDetails(true);
    const auto write = [this](std::uint32_t id, int32_t value) {
        // The longest 32-bit value, with its sign, takes 11 characters and a terminator, so 16 are
        // enough.
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        if (KSControl* control = GetControl(id))
            control->SetControlText(text);
    };
    // The control ids do not follow the order of the row's fields: personnel goes to the last id,
    // and 6523 takes the name, not a number.
    write(6525, row->personnel);
    write(6516, row->afvs);
    write(6517, row->guns);
    write(6518, row->antiPersonnel);
    write(6519, row->antiArmour);
    write(6520, row->bombard);
    write(6521, row->armour);
    write(6522, row->nonAfvs);
    write(6524, row->bridges);
    if (KSControl* name = GetControl(6523))
        name->SetControlText(row->name.c_str());
    // A unit that is already selected is left as it is, so clicking its row again does not clear
    // the selection.
    if (row->unit && !row->unit->IsSelected()) {
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(row->unit, 6);
    }
}

// Moves only the first of the open views, and does nothing when there is none.
void FGReinforcementTab::OnRowDoubleClicked()
{
    const FGReinforcementListControl::ReinforcementRow* row = m_list ? m_list->GetSelectedRow() : nullptr;
    if (row && !ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(row->location);
}

void FGReinforcementTab::OnSelectionChanged()
{
    const FGReinforcementListControl::ReinforcementRow* row = m_list ? m_list->GetSelectedRow() : nullptr;
    // A row stays selected only while its unit is. A row without a unit counts as not selected, so
    // it is dropped at the next selection change.
    if (row && !(row->unit && row->unit->IsSelected())) {
        m_list->SetSelectedItem(-1);
        ShowDetails(false);
    }
}

void FGReinforcementTab::Update(int code, void* argument)
{
    if (code == ToolSelections::kChangeNotice)
        OnSelectionChanged();
    else if (code == GameDocument::kMinuteCompletedAfter && m_list)
        m_list->RemoveArrived();
    else if (code == MapViewNotifier::kOptionsChanged && m_list)
        m_list->Invalidate();
    (void)argument;
}

void FGReinforcementTab::ReceiveNotification(int code, KSControl* sender)
{
    // A null sender becomes id 0, which is not the list's id, so the notice goes on to the base
    // class.
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_ListItemSelected && id == kListId)
        OnRowClicked();
    else if (code == kKSNotify_ListItemDoubleClicked && id == kListId)
        OnRowDoubleClicked();
    else
        KSContainerControl::ReceiveNotification(code, sender);
}
