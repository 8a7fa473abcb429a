/*
 * Plots, for each supply entry point of the player's side, its percentage share of the side's
 * daily supply priority, and ties the graph to the map selection. Initialise reads the data once
 * and fills m_entryPoints in step with the graph's series, so that a series number is also an
 * index into that list. Picking a series runs ShowActiveSeries, which selects the entry point on
 * the map; a selection made on the map comes back through OnSelectionChanged, which sets the
 * series. The three buttons change only the graph's style.
 */
#include "frontend/summary/FGSupplyTab.h"

#include <iterator>

#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/summary/SummaryTabResources.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSNotification.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenDailySupplyPriority.h"

namespace {

// The details below the graph, labels and values.
constexpr std::uint32_t kSupplyDetailIds[] = {6459, 2491, 6460, 2438, 6461, 2496, 6462, 2497};

// The table's length is deduced from the array, so a longer table needs no other change. A code
// outside it gives an empty text: with five road types, 4 is "Highway" and both 5 and -1 give "".
template <std::size_t N>
const char* SupplyTableText(const char* const (&texts)[N], int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(N) ? texts[code] : "";
}

// The priority of the entry point's first record of the day; 0 without one.
int32_t SupplyPriorityOfDay(ScenSupplyEntryPoint& entryPoint, int32_t day)
{
    for (auto it = entryPoint.GetDailyPriorities(); !it.AtEnd(); it.Next())
        if (const ScenDailySEPPriority* record = it.Current(); record && record->GetDay() == day)
            return record->GetOpen();
    return 0;
}

// Null entries are dropped here, so callers can use each pointer directly. The order is that of
// the side's iterator, and it becomes the order of the series.
std::vector<ScenSupplyEntryPoint*> SupplyEntryPointsOf(const ScenSide& side)
{
    std::vector<ScenSupplyEntryPoint*> points;
    for (auto it = side.GetEntryPointIterator(); !it.AtEnd(); it.Next())
        if (ScenSupplyEntryPoint* point = it.Current())
            points.push_back(point);
    return points;
}

} // namespace

FGSupplyTab::~FGSupplyTab() = default;

const char* FGSupplyTab::ArrivalTypeText(int32_t code)
{
    static const char* const texts[] = {"Ground", "Air Drop", "Air Landing"};
    return SupplyTableText(texts, code);
}

const char* FGSupplyTab::RoadTypeText(int32_t code)
{
    static const char* const texts[] = {"Nil", "Track", "Minor Road", "Road", "Highway"};
    return SupplyTableText(texts, code);
}

const char* FGSupplyTab::MoveTypeText(int32_t code)
{
    static const char* const texts[] = {"Bicycle", "Foot", "Half-Tracked", "Horse", "Tracked",
                                        "Wheeled", "Air",  "Sea",          "Sub"};
    return SupplyTableText(texts, code);
}

// Gives, for each daily record of the side, the percentage that one unit of an entry point's open
// value is worth that day. With a side priority of 0.8 and two points open at 30 and 10, the total
// is 40 and the factor 0.8 * 100 / 40 = 2. The points then plot at 60 and 20, which add up to the
// side's 80 percent.
std::vector<std::pair<int32_t, float>> FGSupplyTab::DailyFactors(const ScenSide& side)
{
    const std::vector<ScenSupplyEntryPoint*> points = SupplyEntryPointsOf(side);
    std::vector<std::pair<int32_t, float>> factors;
    for (auto it = side.GetDailySupplyPriorityIterator(); !it.AtEnd(); it.Next()) {
        const ScenDailySupplyPriority* record = it.Current();
        if (!record)
            continue;
        float total = 0.0f;
        for (ScenSupplyEntryPoint* point : points)
            total += static_cast<float>(SupplyPriorityOfDay(*point, record->GetDay()));
        // no entry point open that day: nothing to divide, and no infinite column
        const float factor = total != 0.0f ? record->GetPriority().ToFloat() * 100.0f / total : 0.0f;
        factors.emplace_back(record->GetDay(), factor);
    }
    return factors;
}

void FGSupplyTab::Initialise(KSContainerControl* pageContainer)
{
    platform::RegisterResourceModule(&FrontEndResources());
    Create({4, 4, 157, 125}, pageContainer, "", static_cast<std::uint32_t>(-1));
    KSControlReplacement::LoadControlsFromResource(summarytabs::kSupplyTemplate, this, nullptr);
    m_graph = dynamic_cast<KSGraphControl*>(GetControl(kGraphId));
    if (m_graph) {
        // This style lasts only while the tab is built; once the buttons exist, the graph changes
        // to stacked columns to match the selected button.
        m_graph->SetStyle(kGraphStyle_Lines);
        m_graph->SetXAxisLabel("Days");
        m_graph->SetYAxisLabel("%");
    }
    // Without a document or a player side no series is made, but the buttons are still created.
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (const ScenSide* side = document ? document->GetPlayerSide() : nullptr) {
        const std::vector<std::pair<int32_t, float>> factors = DailyFactors(*side);
        for (ScenSupplyEntryPoint* point : SupplyEntryPointsOf(*side)) {
            KSGraphControlDataSeries series;
            series.SetName(point->GetName());
            auto info = std::make_unique<EntryPointInfo>();
            info->name = point->GetName();
            info->arrivalType = ArrivalTypeText(point->GetArrivalType());
            info->roadType = RoadTypeText(point->GetRoadType());
            info->moveType = MoveTypeText(point->GetMoveType());
            info->entryPoint = point;
            // Each entry is paired with the series added at the end of this pass. Skipping one
            // without the other would make ShowActiveSeries select the wrong entry point.
            m_entryPoints.push_back(std::move(info));
            for (auto it = point->GetDailyPriorities(); !it.AtEnd(); it.Next()) {
                const ScenDailySEPPriority* record = it.Current();
                if (!record)
                    continue;
                // A day for which the side has no record keeps factor 0 and plots at zero. If a
                // day occurs twice among the factors, the first one counts.
                float factor = 0.0f;
                for (const auto& [day, value] : factors)
                    if (day == record->GetDay()) {
                        factor = value;
                        break;
                    }
                series.AddDataPoint(record->GetDay(), factor * static_cast<float>(record->GetOpen()));
            }
            if (m_graph)
                m_graph->AddDataSeries(series);
        }
    }

    // The stacked entry must stay first, because m_buttons[0] is the one selected below.
    // ReceiveNotification accepts the ids as a range from the stacked to the lines button, so a
    // new button's id has to lie within it.
    const struct {
        std::uint32_t id;
        std::int32_t bitmap;
        const char* tip;
    } buttons[] = {{kStackedButtonId, summarytabs::kStackedColumnsBitmap, "Stacked Columns"},
                   {kColumnsButtonId, summarytabs::kColumnsBitmap, "Columns"},
                   {kLinesButtonId, summarytabs::kLinesBitmap, "Lines"}};
    const platform::Rect graph = m_graph ? m_graph->GetControlRect() : platform::Rect{0, 0, 0, 0};
    // The row starts 5 pixels below the graph's lower left corner; without a graph it starts at
    // (0, 5).
    platform::Rect at{graph.left, graph.bottom + 5, graph.left, graph.bottom + 5};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new FGIconRadioButton();
        m_buttons[i]->Create(at, this, "FGSUPPLYTAB_GRAPHTYPE", buttons[i].id, buttons[i].bitmap);
        m_buttons[i]->SetToolTipText(buttons[i].tip);
        at = {at.right + 5, at.top, at.right + 5, at.top};
    }
    if (m_graph)
        m_graph->SetStyle(kGraphStyle_StackedColumns);
    SetGraphStyle(m_buttons[0]);
    m_buttons[0]->Select(true);
    ResizeToFit();
    ShowActiveSeries();
    // Attached last, so no change notice arrives before the graph, the entry points and the
    // buttons are in place.
    ToolSelections::GetInstance().Attach(this);
}

// Chooses the style by the button's id; a control with another id leaves the graph as it is.
void FGSupplyTab::SetGraphStyle(KSControl* button)
{
    if (!m_graph || !button)
        return;
    switch (button->GetControlID()) {
    case kStackedButtonId: m_graph->SetStyle(kGraphStyle_StackedColumns); break;
    case kColumnsButtonId: m_graph->SetStyle(kGraphStyle_Columns); break;
    case kLinesButtonId: m_graph->SetStyle(kGraphStyle_Lines); break;
    default: break;
    }
}

void FGSupplyTab::ShowDetails(bool show)
{
    for (std::uint32_t id : kSupplyDetailIds)
        if (KSControl* control = GetControl(id))
            control->Show(show);
}

// Answers from the name control alone, which stands for the whole group; false as well when that
// control is missing.
bool FGSupplyTab::AreDetailsShown()
{
    const KSControl* name = GetControl(kNameId);
    return name && name->IsVisible();
}

const char* FGSupplyTab::GetDetailText(std::uint32_t id)
{
    const KSControl* control = GetControl(id);
    return control ? control->GetControlText().c_str() : "";
}

// Carries the graph's active series over to the details, the tool flags and the map selection.
// With no graph or no entry points it returns before touching any of them.
void FGSupplyTab::ShowActiveSeries()
{
    if (m_entryPoints.empty() || !m_graph)
        return;
    const int active = m_graph->GetActiveSeries();
    // All flags are cleared before one is set, so at most one entry point of this list carries it.
    for (const auto& info : m_entryPoints)
        info->entryPoint->SetToolFlag(false);
    ToolSelections& selection = ToolSelections::GetInstance();
    // A negative number means no active series. The upper bound keeps the index below within
    // m_entryPoints.
    if (active < 0 || active >= static_cast<int>(m_entryPoints.size())) {
        ShowDetails(false);
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    } else {
        const EntryPointInfo& info = *m_entryPoints[static_cast<std::size_t>(active)];
        ShowDetails(true);
        const std::pair<std::uint32_t, const std::string*> texts[] = {{kNameId, &info.name},
                                                                      {kArrivalTypeId, &info.arrivalType},
                                                                      {kMoveTypeId, &info.moveType},
                                                                      {kRoadTypeId, &info.roadType}};
        for (const auto& [id, text] : texts)
            if (KSControl* control = GetControl(id))
                control->SetControlText(text->c_str());
        info.entryPoint->SetToolFlag(true);
        // The old selection is cleared before the entry point is selected; the other way round,
        // the clearing could take the new selection with it.
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedSupplyEntryPoint(info.entryPoint));
        // Only the first view is moved to the entry point, and only if there is a view at all.
        if (!ToolView::GetAllViews().empty())
            ToolView::GetAllViews().front()->KeepPointVisible(info.entryPoint->GetLocation());
    }
    if (Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent())
        document->InvalidateAllViews();
    Invalidate();
}

// Looks up the first selected entry point and makes its series active: with the second of three
// selected, found is 1. With none selected it stays -1, which hides the details.
void FGSupplyTab::OnSelectionChanged()
{
    if (!m_graph)
        return;
    int found = -1;
    for (std::size_t i = 0; i < m_entryPoints.size() && found < 0; ++i)
        if (m_entryPoints[i]->entryPoint->IsSelected())
            found = static_cast<int>(i);
    // ShowActiveSeries changes the selection itself, so without this test a notice and a selection
    // could keep setting each other off. When graph and map already agree, nothing is done.
    if (found != m_graph->GetActiveSeries()) {
        m_graph->SetActiveSeries(found);
        ShowActiveSeries();
    }
}

void FGSupplyTab::Update(int code, void* argument)
{
    if (code == ToolSelections::kChangeNotice)
        OnSelectionChanged();
    (void)argument;
}

void FGSupplyTab::ReceiveNotification(int code, KSControl* sender)
{
    // A null sender counts as id 0, so it is not dereferenced. The two kinds handled here stop at
    // this tab; everything else goes on to the base class.
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_GraphSeriesSelected && id == kGraphId)
        ShowActiveSeries();
    else if (code == kKSNotify_RadioButtonClicked && id >= kStackedButtonId && id <= kLinesButtonId)
        SetGraphStyle(sender);
    else
        KSContainerControl::ReceiveNotification(code, sender);
}
