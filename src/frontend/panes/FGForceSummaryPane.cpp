/*
 * Builds and refreshes a tabbed pane about the selected units. Create loads six tab pages from
 * resource templates, with a replacer swapping chosen controls for the pane's own classes, and
 * then attaches the pane to its notifiers. UpdatePane decides whether the pane applies, takes a
 * snapshot into m_data and has the Fill methods copy that snapshot into controls found by numeric
 * id, so the snapshot must be set before they run. Controls are looked up through m_tabs, and most
 * lookups tolerate a missing one. Clicks come back through ReceiveNotification, which selects the
 * supplying base or swaps the equipment list for the establishment page.
 */
#include "frontend/panes/FGForceSummaryPane.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "app/documents/GameDateTimeText.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/IconSheets.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/panes/FGEstabSummaryPane.h"
#include "frontend/panes/FGForceDataControls.h"
#include "frontend/panes/UnitPaneResources.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// Indexed directly by the fire status code, so the order of the entries is the mapping and a new
// text may only go at the end.
const char* const kForcePaneFireStatusTexts[] = {
    "Can Fire",      "No Targets",   "Friendlies In Way", "Not Deployed", "Reloading",
    "Not Registered", "Out Of Ammo", "Out Of Range",      "Not Capabable", "No LOS",
    "Suppressed",    "Too Close",    "Out of Ammo - single shot"};
// Shifted by one against the fate codes: entry 0 is the fallback, and fate 0 is "Destroyed" at
// index 1.
const char* const kForcePaneFateTexts[] = {"Inactive", "Destroyed", "Surrendered", "Disbanded"};

constexpr const char* kMotorisedText = "Using motorised movement table";
constexpr const char* kFootText = "Using foot movement table";

// bar, its label
constexpr uint32_t kConditionBars[][2] = {{6566, 6563}, {6551, 6560}, {6565, 6562},
                                           {6550, 6559}, {6553, 6561}, {6568, 6564}};
// Rows run in the order of the ratings array in FillGeneralTab: experience, training, fitness,
// aggression, stubbornness. The two are joined by index only, so reorder both or neither.
constexpr uint32_t kRatingBars[][2] = {{6552, 6626}, {6569, 6628}, {6554, 6694}, {6549, 6625}, {6567, 6627}};
// Rows match the values array in FillCommandTab by index: the five commander ratings, then staff
// quality and staff efficiency.
constexpr uint32_t kCommandBars[][2] = {{6604, 6601}, {6640, 6597}, {6593, 6598}, {6594, 6599},
                                         {6596, 6600}, {6609, 6603}, {6608, 6602}};
// Everything shown or hidden along with the plan group's figures, including the movement picture
// 6558. An id added to the figures in FillGeneralTab belongs here too, or it stays visible when
// there is no group.
constexpr uint32_t kGroupColumn[] = {6621, 6611, 6620, 6617, 6615, 6618, 6616, 6619,
                                      6558, 6612, 6610, 6613, 6614, 6641, 6622};
// Shown only for a single unit that is not real to the player. 6623 and 6624 receive the age and
// confidence texts; the other two are only shown and hidden.
constexpr uint32_t kSightingTexts[] = {6629, 6623, 6630, 6624};

KSTextFieldControl* MakeForcePaneField(FGForceSummaryPane* pane, const platform::Rect& rect, uint32_t id)
{
    auto* field = new KSTextFieldControl();
    field->Create(rect, pane, "", id);
    return field;
}

// Movement classes 2, 4 and 5 count as motorised; every other value, unknown ones included, falls
// to the foot picture and text.
bool IsMotorisedClass(int32_t movementClass) { return movementClass == 2 || movementClass == 4 || movementClass == 5; }

// Ids whose template control becomes an FGForceImageControl. The pictures set in FillGeneralTab
// (6558, 6570, 6572, 6578) must stay within these ranges, since their dynamic_cast would otherwise
// give null and the picture would silently never be set.
bool IsForceImageId(int id) { return (id >= 6555 && id <= 6558) || id == 6570 || (id >= 6572 && id <= 6575) || id == 6578; }

} // namespace

void FGForceImageControl::Draw(platform::DeviceContext& dc)
{
    Win32ForceIcons::GetInstance().DrawForcePicture(dc, {0, 0}, m_index);
}

// Gives null rather than an empty string when no text is set. The pointer is into m_toolTip, so it
// holds only until the next SetToolTipText.
const char* FGForceImageControl::GetToolTipText() { return m_toolTip.empty() ? nullptr : m_toolTip.c_str(); }

// Null is accepted and clears the text, as a std::string must not be assigned from a null pointer.
void FGForceImageControl::SetToolTipText(const char* text) { m_toolTip = text ? text : ""; }

void FGForceImageControl::SetImage(int index)
{
    m_index = index;
    const platform::Rect cell = icon_sheets::EquipmentPictureRect(index);
    // An index without a cell on the sheet keeps the previous size, so the control does not
    // collapse to nothing.
    if (!cell.IsEmpty())
        SetControlSize({cell.Width(), cell.Height()});
    Invalidate();
}

// Chooses the class by template id. A null control counts as id 0, which matches none of the cases
// and so goes to the base class, as does any ordinary control.
bool FGForceDataControlReplacer::CreateReplacementControl(platform::Window* control, KSControl** replacement)
{
    const int id = control ? control->Id() : 0;
    if (id == static_cast<int>(FGForceSummaryPane::kSupplyingBaseId))
        *replacement = new FGForceIconControl();
    else if (id == static_cast<int>(FGForceSummaryPane::kEquipmentListId))
        *replacement = new FGForceEquipmentListControl();
    else if (IsForceImageId(id))
        *replacement = new FGForceImageControl();
    else if (id == static_cast<int>(FGForceSummaryPane::kActionListId))
        *replacement = new FGForceActionListControl();
    else
        return KSControlReplacement::CreateReplacementControl(control, replacement);
    return true;
}

// Undoes the two Attach calls of Create, so that neither notifier is left with a pointer to a
// destroyed pane. The selections are asked for only while their instance exists, because the pane
// may be destroyed after it.
FGForceSummaryPane::~FGForceSummaryPane()
{
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
}

void FGForceSummaryPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    // the tab pages are the front end's templates
    platform::RegisterResourceModule(&FrontEndResources());
    // The tab control comes first because the header fields take their full width from it: the
    // name fills the first row, and activity and status share the second with a gap of 4 between
    // them.
    m_tabs = new KSTabControl();
    m_tabs->Create(*m_tabs->GetMaxTabCtlRectAt1024x768(), this, "", 0);
    const int w = m_tabs->GetControlRect().Width();
    m_name = MakeForcePaneField(this, {0, 0, w, 18}, kNameId);
    m_activity = MakeForcePaneField(this, {0, 20, 110, 38}, kActivityId);
    m_status = MakeForcePaneField(this, {114, 20, w, 38}, kStatusId);

    // Lives on the stack, so it serves only the loading loop below.
    FGForceDataControlReplacer replacer;
    // The order must follow the Tab enum, since SetActiveTab(kGeneralTab) relies on the page's
    // position. The last member says whether the page goes through the replacer; a page that gains
    // one of the pane's own controls needs it set to true.
    const struct {
        const char* label;
        uint32_t page;
        bool replaced;
    } pages[] = {{"Gen", unitpane::kGeneralTemplate, true},  {"E&&S", unitpane::kEquipmentTemplate, true},
                 {"Cmd", unitpane::kCommandTemplate, false}, {"Dep", unitpane::kSupplyTemplate, true},
                 {"Hist", unitpane::kHistoryTemplate, false}, {"Log", unitpane::kLogTemplate, true}};
    for (const auto& page : pages) {
        m_tabs->AddTab(page.label);
        // The tab just added is the last one, hence the count less one.
        KSContainerControl* container = m_tabs->GetTabContainer(m_tabs->GetTabCount() - 1);
        KSControlReplacement::LoadControlsFromResource(page.page, container, page.replaced ? &replacer : nullptr);
        if (page.page == unitpane::kEquipmentTemplate) {
            m_equipment = dynamic_cast<FGForceEquipmentListControl*>(container->GetControl(kEquipmentListId));
            if (m_equipment)
                m_equipment->SetToolTipText("Double click item to access estab data");
            // Shares the container of the equipment list and starts hidden; the two take turns in
            // the same place. It exists once Create has run, and UpdatePane, OpenEquipmentItem and
            // RestoreEquipmentList use it without a null check.
            m_estab = new FGEstabSummaryPane();
            m_estab->Create(this, container);
            m_estab->Show(false);
        }
    }
    m_actions = dynamic_cast<FGForceActionListControl*>(m_tabs->GetControl(kActionListId));

    // Fatigue and suppression, the last two rows of kConditionBars, get a colour of their own.
    for (uint32_t id : {6553u, 6568u})
        if (auto* bar = dynamic_cast<KSPercentageBarControl*>(m_tabs->GetControl(id)))
            bar->SetPercentageBarColor(static_cast<PercentageBarControlColor>(4));
    // The bars of kRatingBars, listed again by hand: a change to that table must be repeated here.
    for (uint32_t id : {6552u, 6569u, 6554u, 6549u, 6567u})
        if (auto* bar = dynamic_cast<KSPercentageBarControl*>(m_tabs->GetControl(id)))
            bar->SetPercentageBarColor(static_cast<PercentageBarControlColor>(1));
    m_tabs->SetActiveTab(kGeneralTab);
    // Attached only after the controls exist, because a notice can lead through Update to
    // ShowGeneralTab, which uses m_tabs.
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
    ResizeToFit();
}

const char* FGForceSummaryPane::FireStatusText(int32_t code)
{
    // Taken from the table, so a new text widens the range by itself. With 13 texts, code 12 gives
    // "Out of Ammo - single shot" and code 13 gives an empty text.
    constexpr int32_t count = static_cast<int32_t>(std::size(kForcePaneFireStatusTexts));
    return code >= 0 && code < count ? kForcePaneFireStatusTexts[code] : "";
}

const char* FGForceSummaryPane::FateText(int32_t fate)
{
    // Fate 1 reads entry 2, "Surrendered". UpdatePane passes 3 when there is no force behind the
    // unit, which lands on "Inactive".
    return fate >= 0 && fate <= 2 ? kForcePaneFateTexts[fate + 1] : kForcePaneFateTexts[0];
}

// Any id other than the name's or the activity's gives the status text. Create must have run, as
// the fields are not checked for null.
const std::string& FGForceSummaryPane::GetHeaderText(uint32_t id) const
{
    const KSTextFieldControl* field = id == kNameId ? m_name : id == kActivityId ? m_activity : m_status;
    return field->GetControlText();
}

// Turns a fraction into a whole percentage. The raw value carries 12 fraction bits, so 0.5 times
// 100 is raw 204800, and shifting right by 12 gives 50; the shift rounds down, so 0.999 shows as
// 99.
void FGForceSummaryPane::SetBar(uint32_t id, CPodFloat value, CPodFloat start)
{
    auto* bar = dynamic_cast<KSPercentageBarControl*>(m_tabs->GetControl(id));
    if (!bar)
        return;
    bar->SetPercentage((value * CPodFloat(100)).GetRaw() >> 12);
    // With -1 the start mark is not touched at all, so a mark set by an earlier call stays.
    if (start != CPodFloat(-1))
        bar->SetStartPercentage((start * CPodFloat(100)).GetRaw() >> 12);
}

// Reads the percentage back from the bar, so it must be called after SetBar or the tooltip shows
// the previous figure. An empty label clears the tooltip.
void FGForceSummaryPane::SetBarToolTip(uint32_t id, const std::string& label)
{
    auto* bar = dynamic_cast<KSPercentageBarControl*>(m_tabs->GetControl(id));
    if (!bar)
        return;
    if (label.empty()) {
        bar->SetToolTipText("");
        return;
    }
    // Holds 39 characters; snprintf cuts a longer label, and the percentage at the end is what
    // gets lost.
    char text[40];
    std::snprintf(text, sizeof text, "%s: %d%%", label.c_str(), bar->GetPercentage());
    bar->SetToolTipText(text);
}

void FGForceSummaryPane::SetNumberText(uint32_t id, int32_t n)
{
    // The longest int32_t, -2147483648, takes 11 characters and the terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetText(id, text);
}

void FGForceSummaryPane::SetText(uint32_t id, const std::string& text)
{
    // each setting repaints; the minute's refresh mostly finds the same text
    if (KSControl* control = m_tabs->GetControl(id); control && control->GetControlText() != text)
        control->SetControlText(text.c_str());
}

void FGForceSummaryPane::ShowControl(uint32_t id, bool show)
{
    if (KSControl* control = m_tabs->GetControl(id))
        control->Show(show);
}

// A missing label gives an empty text, which in turn makes SetBarToolTip clear the bar's tooltip.
std::string FGForceSummaryPane::LabelOf(uint32_t labelId)
{
    const KSControl* label = m_tabs->GetControl(labelId);
    return label ? label->GetControlText() : std::string();
}

// An unknown rating gets a default value and no tooltip, so that the bar left by the previously
// shown unit cannot be read as this one's.
void FGForceSummaryPane::SetRatingBar(uint32_t bar, uint32_t label, CPodFloat value, bool known)
{
    SetBar(bar, known ? value : CPodFloat());
    SetBarToolTip(bar, known ? LabelOf(label) : std::string());
}

// Also resizes the role text 6581, which shares its row with the group column. With the column
// shown, the role may reach only from the left edge of 6638 to that of 6619: edges at 60 and 140
// give a width of 80. With it hidden, the role takes the width of 6631. If one of the four
// controls is missing, the size stays as it is.
void FGForceSummaryPane::ShowGroupColumn(bool show)
{
    for (uint32_t id : kGroupColumn)
        ShowControl(id, show);
    KSControl* role = m_tabs->GetControl(6581);
    const KSControl* terrain = m_tabs->GetControl(6631);
    const KSControl* second = m_tabs->GetControl(6619);
    const KSControl* first = m_tabs->GetControl(6638);
    if (!role || !terrain || !second || !first)
        return;
    const int width = show ? second->GetControlRect().left - first->GetControlRect().left : terrain->GetControlRect().Width();
    role->SetControlSize({width, role->GetControlSize().cy});
}

// Returns false when the pane does not apply to the selection, and true once it has been filled.
// The tests come before any control is touched, so a refusal leaves the last contents standing.
bool FGForceSummaryPane::UpdatePane()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(3) || selection.HasSelection(6) || selection.HasSelection(17))
        return false;
    const auto& units = selection.GetSelectedForces();
    GameAnimForce* first = ToolSelectedForce::ForceOf(units.front());
    if (!first)
        return false;
    // Ends early with the tabs hidden and only the header filled. m_data and m_lastForce keep the
    // values of the unit shown before.
    if (selection.HasSelection(7)) {
        m_tabs->Show(false);
        m_name->SetControlText(first->GetData().GetName().c_str());
        const ScenBaseForce* force = first->GetForce();
        m_activity->SetControlText(FateText(force ? force->GetFate() : 3));
        m_status->SetControlText(force ? FormatGameDateTime(force->GetFateTime()) : "");
        return true;
    }
    // A second pick of the shown own unit on the map hands over to the tree.
    if (selection.HasSelection(4) && selection.IsPaneRequested() && IsVisible())
        return false;
    // Undoes the hiding done for a destroyed unit.
    m_tabs->Show(true);
    const bool one = units.size() == 1;
    if (one) {
        m_data = first->GetData();
    } else {
        std::vector<GameAnimForce*> forces;
        for (const auto& unit : units)
            forces.push_back(ToolSelectedForce::ForceOf(unit));
        // Several units are merged into one snapshot, so the Fill methods read m_data in the same
        // way for one unit or many.
        m_data.BuildSummary(forces);
    }
    const bool changed = first != m_lastForce;
    // Scroll positions are reset only for a different unit; a refresh of the same one must not
    // throw the reader back to the top.
    if (changed) {
        if (m_actions)
            m_actions->SetScrollPosition(0);
        if (m_equipment)
            m_equipment->SetScrollPosition(0);
        for (uint32_t id : {kHistoryTextId, kBiographyId})
            if (auto* text = dynamic_cast<KSTextFieldControl*>(m_tabs->GetControl(id)))
                text->SetScrollPosition(0);
        m_lastForce = first;
    }
    // Only a single real unit is remembered. For a group or a unit that is not real, the null
    // makes the next update count as changed, so lists and texts scroll to the top and an open
    // establishment page is hidden each time.
    if (!one || !m_data.IsReal())
        m_lastForce = nullptr;
    if (one) {
        m_name->SetControlText(m_data.GetName().c_str());
        // Status 0 shows activity and posture. Any other code means the header reports the
        // bombardment, with the reason from the table, or an empty text for a code outside it.
        if (m_data.GetFireStatus() == 0) {
            m_activity->SetControlText(m_data.GetActivityText());
            m_status->SetControlText(m_data.GetPostureText());
        } else {
            m_activity->SetControlText("Bombarding");
            m_status->SetControlText(FireStatusText(m_data.GetFireStatus()));
        }
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "%d units selected", static_cast<int>(units.size()));
        m_name->SetControlText(text);
        m_activity->SetControlText("");
        m_status->SetControlText("");
    }
    FillSupplyTab(one);
    FillGeneralTab(one);
    // While the establishment page is open for the same unit, the list is left alone: the page was
    // given a pointer to an item obtained from this list, and a refill could leave it dangling.
    if (m_equipment && (changed || !m_estab->IsVisible())) {
        m_estab->Show(false);
        m_equipment->Fill(m_data);
    }
    FillCommandTab(one);
    FillHistoryTab(one);
    if (m_actions)
        m_actions->Fill(m_data);
    return true;
}

void FGForceSummaryPane::FillGeneralTab(bool one)
{
    const GameAnimForceData& data = m_data;
    const GameAnimForceDetail& d = data.GetDetail();
    // Each pass starts with the group column hidden and the role blank, so the branches below need
    // only turn on what applies.
    ShowGroupColumn(false);
    SetText(6581, "");
    const CPodFloat none(-1);
    // Rows follow kConditionBars by index; the second value is the start mark, with -1 for the
    // bars that have none.
    const CPodFloat condition[][2] = {{data.GetStrength(), d.initialPersonnelShare},
                                      {d.equipmentShare, d.initialEquipmentShare},
                                      {data.GetMorale(), d.initialMorale},
                                      {data.GetCohesion(), none},
                                      {data.GetFatigue(), none},
                                      {data.GetSuppression(), none}};
    for (int i = 0; i < 6; ++i) {
        SetBar(kConditionBars[i][0], condition[i][0], condition[i][1]);
        // Set after the bar, because the tooltip quotes its percentage.
        SetBarToolTip(kConditionBars[i][0], LabelOf(kConditionBars[i][1]));
    }
    const int32_t numbers[][2] = {{6580, d.personnel},
                                  {6571, data.GetAFVCount()},
                                  {6579, d.nonAfvCount},
                                  {6577, d.gunCount},
                                  {6576, data.GetBridgeCount()},
                                  {6633, data.GetAntiPersonnelValue()},
                                  {6632, data.GetAntiArmourValue()},
                                  {6634, data.GetArmourValue()},
                                  {6635, data.GetBombardmentValue()},
                                  {6637, data.GetInfantryValue()},
                                  {6636, data.GetEngineerValue()},
                                  {6638, d.movementValue}};
    for (const auto& n : numbers)
        SetNumberText(static_cast<uint32_t>(n[0]), n[1]);
    for (uint32_t id : {6572u, 6570u}) {
        auto* picture = dynamic_cast<FGForceImageControl*>(m_tabs->GetControl(id));
        if (!picture)
            continue;
        // Shown or hidden on every pass, as the same control serves whichever unit is selected
        // next.
        picture->Show(data.IsFireSupportUnit());
        if (data.IsFireSupportUnit()) {
            picture->SetImage(5);
            picture->SetToolTipText("Should deploy");
        }
    }
    if (auto* picture = dynamic_cast<FGForceImageControl*>(m_tabs->GetControl(6578))) {
        const bool motorised = IsMotorisedClass(data.GetMovementClass());
        picture->SetImage(motorised ? 4 : 3);
        picture->SetToolTipText(motorised ? kMotorisedText : kFootText);
    }
    if (one && data.IsReal()) {
        SetText(6631, "");
        for (uint32_t id : kSightingTexts)
            ShowControl(id, false);
        SetText(6581, d.roleText);
        ScenForceGroup* group = data.GetPlayerPlanGroup();
        // A group without nodes is not asked for its values and is treated like no group.
        const ForceGroupValues* values = group && group->GetNodeCount() > 0 ? group->GetValues(false) : nullptr;
        // A group of one would only repeat the unit's own figures, so the column appears from two
        // units up.
        if (values && values->unitCount > 1) {
            ShowGroupColumn(true);
            GameAnimForce* owner = data.GetOwner();
            // The group's movement value depends on a place: where the owner is displayed or,
            // without an owner, the snapshot's location.
            const ZRPoint<int32_t> at = owner ? owner->GetDisplayPosition() : data.GetLocation();
            const int32_t figures[][2] = {{6622, values->unitCount},
                                          {6621, values->personnel},
                                          {6611, values->afvCount},
                                          {6620, values->nonAFVCount},
                                          {6617, values->gunCount},
                                          {6615, values->bridgeCount},
                                          {6618, values->infantryValue},
                                          {6616, values->engineerValue},
                                          {6619, values->GetMovementValueAt(at)},
                                          {6612, values->GetAntiPersonnelValue(1, 100)},
                                          {6610, values->GetAntiArmourValue(1, 100)},
                                          {6613, int16_t(values->armourValue)},
                                          {6614, int16_t(values->bombardment)}};
            for (const auto& f : figures)
                SetNumberText(static_cast<uint32_t>(f[0]), f[1]);
            if (auto* picture = dynamic_cast<FGForceImageControl*>(m_tabs->GetControl(6558))) {
                const bool motorised = IsMotorisedClass(values->GetMovementClass());
                picture->SetImage(motorised ? 4 : 3);
                picture->SetToolTipText(motorised ? kMotorisedText : kFootText);
            }
        }
        const CPodFloat ratings[] = {d.experience, d.training, d.fitness, d.aggression, d.stubbornness};
        for (int i = 0; i < 5; ++i)
            SetRatingBar(kRatingBars[i][0], kRatingBars[i][1], ratings[i], true);
        // A real unit is finished here; the code below would blank the ratings just set.
        return;
    }
    if (one) {
        SetText(6631, "");
        for (uint32_t id : kSightingTexts)
            ShowControl(id, true);
        SetText(6623, d.intelAgeText);
        SetText(6624, d.intelConfidenceText);
    } else {
        SetText(6631, "");
        for (uint32_t id : kSightingTexts)
            ShowControl(id, false);
    }
    // Reached by groups and by units that are not real, whose ratings are not shown.
    for (const auto& bar : kRatingBars)
        SetRatingBar(bar[0], bar[1], CPodFloat(), false);
}

void FGForceSummaryPane::FillCommandTab(bool one)
{
    const GameAnimForceDetail& d = m_data.GetDetail();
    // Commander and staff appear only for one real unit; otherwise each field is blanked, so that
    // nothing of the last unit remains.
    const bool known = one && m_data.IsReal();
    SetText(6606, known ? d.commanderName : std::string());
    SetText(6607, known ? d.commanderRank : std::string());
    const CPodFloat values[] = {d.commanderRatings[0], d.commanderRatings[1], d.commanderRatings[2],
                                d.commanderRatings[3], d.commanderRatings[4], d.staffQuality,
                                d.staffEfficiency};
    for (int i = 0; i < 7; ++i)
        SetRatingBar(kCommandBars[i][0], kCommandBars[i][1], values[i], known);
    if (known) {
        SetNumberText(6591, d.staffCapacity);
        SetNumberText(6605, d.staffLoad);
        SetNumberText(6592, static_cast<int32_t>(d.unitDelayMinutes));
        SetNumberText(6595, static_cast<int32_t>(d.forceDelayMinutes));
    } else {
        // Blank rather than 0, which would read as a genuine figure.
        for (uint32_t id : {6591u, 6605u, 6592u, 6595u})
            SetText(id, "");
    }
    SetText(kBiographyId, known ? d.commanderBiography : std::string());
}

// Blank for a group or a unit that is not real, by the same test as the command tab.
void FGForceSummaryPane::FillHistoryTab(bool one)
{
    SetText(kHistoryTextId, one && m_data.IsReal() ? m_data.GetDetail().historyText : std::string());
}

// Cuts to whole thousands without rounding: 2750 gives "2", 500 gives "<1" and 0 gives "0". A
// negative amount passes the "<1" test by, so -500 also gives "0".
std::string FGForceSummaryPane::AmountText(double amount)
{
    const double thousands = amount / 1000.0;
    if (thousands > 0.0 && thousands < 1.0)
        return "<1";
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(thousands));
    return text;
}

// Covers the whole id range, so any control numbered from 6642 to 6693 in the template is treated
// as a base field. 6664 is left out because it is the reverse case: FillSupplyTab shows it when
// the unit is not a base.
void FGForceSummaryPane::ShowBaseFields(bool show)
{
    for (uint32_t id = 6642; id <= 6693; ++id)
        if (id != 6664)
            ShowControl(id, show);
}

void FGForceSummaryPane::FillSupplyTab(bool one)
{
    const GameAnimForceDetail& d = m_data.GetDetail();
    auto* icon = dynamic_cast<FGForceIconControl*>(m_tabs->GetControl(kSupplyingBaseId));
    ShowControl(6664, false);
    // Whatever is not a single real base gets the supplying base's icon in place of the stock
    // figures.
    if (!(one && m_data.IsReal() && d.isBase)) {
        ShowBaseFields(false);
        ShowControl(6664, true);
        if (icon) {
            icon->SetForce(d.supplyBase);
            icon->Show(true);
        }
        return;
    }
    // One flat array read by position: 0 to 3 stocks, 4 to 7 their capacities, 8 and 9 against 10
    // and 11 for transport, 12 a lone amount, 13 to 25 the counts. It must hold at least 26
    // entries.
    const int32_t* f = d.baseFigures;
    // ammunition, basics, fuel, total: the stock against the standard stock
    const uint32_t stockBars[] = {6675, 6676, 6678, 6680};
    const uint32_t stockTexts[] = {6643, 6644, 6649, 6658};
    for (int i = 0; i < 4; ++i) {
        const int32_t stock = f[i], capacity = f[4 + i];
        // Stock at or above capacity is a full bar, which also keeps 0 of 0 from dividing by zero.
        // A stock of 1500 against 2000 gives 0.75, a bar of 75, while the text shows whole
        // thousands, "1 / 2".
        SetBar(stockBars[i], stock >= capacity ? CPodFloat(1) : CPodFloat(double(stock) / double(capacity)));
        SetText(stockTexts[i], AmountText(stock) + " / " + AmountText(capacity));
    }
    // bulk fuel, payload: the columns' vehicles against the spare transport
    const struct {
        uint32_t bar, text;
        int32_t a, b;
    } transport[] = {{6677, 6645, f[8], f[10]}, {6679, 6651, f[9], f[11]}};
    for (const auto& t : transport) {
        // The bar shows what is left over: 1 against 4 gives 0.75. A zero divisor or a negative
        // count gives an empty bar.
        const double share = t.b == 0 || t.a < 0 ? 0.0 : 1.0 - double(t.a) / double(t.b);
        SetBar(t.bar, CPodFloat(share));
        SetText(t.text, AmountText(t.a) + " / " + AmountText(t.b));
    }
    // Scaled before AmountText divides by 1000: 50000 becomes about 3000 and shows as "3".
    SetText(6650, AmountText(double(f[12]) / 16.666666));
    // Position i takes figure 13 + i, so the order of the ids is the mapping.
    const uint32_t counts[] = {6660, 6657, 6647, 6642, 6654, 6653, 6655, 6648, 6646, 6661, 6652, 6659, 6656};
    for (int i = 0; i < 13; ++i)
        SetNumberText(counts[i], f[13 + i]);
    ShowBaseFields(true);
    if (icon) {
        // Cleared as well as hidden, so that SelectSupplyingBase finds no base left from the unit
        // shown before.
        icon->SetForce(nullptr);
        icon->Show(false);
    }
}

// A null sender counts as id 0 and matches neither case. Whatever the pane does not handle itself
// goes on to the container class.
void FGForceSummaryPane::ReceiveNotification(int code, KSControl* sender)
{
    const uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == 0 && id == kSupplyingBaseId)
        SelectSupplyingBase();
    else if (code == kKSNotify_ListItemDoubleClicked && id == kEquipmentListId)
        OpenEquipmentItem();
    else
        KSContainerControl::ReceiveNotification(code, sender);
}

void FGForceSummaryPane::SelectSupplyingBase()
{
    auto* icon = dynamic_cast<FGForceIconControl*>(m_tabs->GetControl(kSupplyingBaseId));
    GameAnimForce* base = icon ? icon->GetForce() : nullptr;
    if (!base)
        return;
    ToolSelections& selection = ToolSelections::GetInstance();
    // Cleared before the new pick, so that the base replaces the old selection instead of joining
    // it as one more unit.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(base, 4);
    // The first view is scrolled to the base; without a view the selection still changes.
    if (!ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(base->GetDisplayPosition());
}

// Swaps the list for the establishment page; RestoreEquipmentList swaps back. Nothing happens
// without a usable row.
void FGForceSummaryPane::OpenEquipmentItem()
{
    FGEquipmentItem* item = m_equipment ? m_equipment->GetSelectedEntry() : nullptr;
    if (!item)
        return;
    m_equipment->Show(false);
    m_estab->SetReturnItem(nullptr);
    // Filled before it is shown, so the page does not appear with the previous item.
    m_estab->ShowItem(item);
    m_estab->Show(true);
}

void FGForceSummaryPane::RestoreEquipmentList()
{
    if (m_equipment)
        m_equipment->Show(true);
    m_estab->Show(false);
}

// The pane is attached to two notifiers, so notices of both arrive here; only the key's code has
// an effect.
void FGForceSummaryPane::Update(int code, void* argument)
{
    if (code == maptools::kForceSummaryKey)
        ShowGeneralTab();
    (void)argument;
}

void FGForceSummaryPane::ShowGeneralTab()
{
    m_tabs->SetActiveTab(kGeneralTab);
    RequestShow();
    ToolSelections& selection = ToolSelections::GetInstance();
    // The selection itself has not changed; the notice is sent by hand so that its observers run
    // again. This pane is one of them, so kChangeNotice must stay different from kForceSummaryKey,
    // or Update would call back here without end.
    selection.Notify(ToolSelections::kChangeNotice, &selection);
}
