#include "frontend/panes/FGForceSummaryPane.h"

#include <cstdio>

#include "app/documents/GameDateTimeText.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

const char* const kForcePaneFireStatusTexts[] = {
    "Can Fire",      "No Targets",   "Friendlies In Way", "Not Deployed", "Reloading",
    "Not Registered", "Out Of Ammo", "Out Of Range",      "Not Capabable", "No LOS",
    "Suppressed",    "Too Close",    "Out of Ammo - single shot"};
const char* const kForcePaneFateTexts[] = {"Inactive", "Destroyed", "Surrendered", "Disbanded"};

KSTextFieldControl* MakeForcePaneField(FGForceSummaryPane* pane, const platform::Rect& rect, uint32_t id)
{
    auto* field = new KSTextFieldControl();
    field->Create(rect, pane, "", id);
    return field;
}

} // namespace

FGForceSummaryPane::~FGForceSummaryPane()
{
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
}

void FGForceSummaryPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    m_name = MakeForcePaneField(this, {0, 0, kWidth, 18}, kNameId);
    m_activity = MakeForcePaneField(this, {0, 20, 110, 38}, kActivityId);
    m_status = MakeForcePaneField(this, {114, 20, kWidth, 38}, kStatusId);
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
    ResizeToFit();
}

const char* FGForceSummaryPane::FireStatusText(int32_t code)
{
    constexpr int32_t count = static_cast<int32_t>(std::size(kForcePaneFireStatusTexts));
    return code >= 0 && code < count ? kForcePaneFireStatusTexts[code] : "";
}

const char* FGForceSummaryPane::FateText(int32_t fate)
{
    return fate >= 0 && fate <= 2 ? kForcePaneFateTexts[fate + 1] : kForcePaneFateTexts[0];
}

const std::string& FGForceSummaryPane::GetHeaderText(uint32_t id) const
{
    const KSTextFieldControl* field = id == kNameId ? m_name : id == kActivityId ? m_activity : m_status;
    return field->GetControlText();
}

bool FGForceSummaryPane::UpdatePane()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(3) || selection.HasSelection(6) || selection.HasSelection(17))
        return false;
    const auto& units = selection.GetSelectedForces();
    GameAnimForce* first = ToolSelectedForce::ForceOf(units.front());
    if (!first)
        return false;
    if (selection.HasSelection(7)) {
        m_name->SetControlText(first->GetData().GetName().c_str());
        const ScenBaseForce* force = first->GetForce();
        m_activity->SetControlText(FateText(force ? force->GetFate() : 3));
        m_status->SetControlText(force ? FormatGameDateTime(force->GetFateTime()) : "");
        return true;
    }
    // A second pick of the shown own unit on the map hands over to the tree.
    if (selection.HasSelection(4) && selection.IsPaneRequested() && IsVisible())
        return false;
    if (first != m_lastForce)
        m_lastForce = first;
    if (units.size() > 1 || !first->GetData().IsReal())
        m_lastForce = nullptr;
    if (units.size() == 1) {
        const GameAnimForceData& data = first->GetData();
        m_name->SetControlText(data.GetName().c_str());
        if (data.GetFireStatus() == 0) {
            m_activity->SetControlText(data.GetActivityText());
            m_status->SetControlText(data.GetPostureText());
        } else {
            m_activity->SetControlText("Bombarding");
            m_status->SetControlText(FireStatusText(data.GetFireStatus()));
        }
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "%d units selected", static_cast<int>(units.size()));
        m_name->SetControlText(text);
        m_activity->SetControlText("");
        m_status->SetControlText("");
    }
    return true;
}

void FGForceSummaryPane::Update(int code, void* argument)
{
    if (code == maptools::kForceSummaryKey)
        ShowGeneralTab();
    (void)argument;
}

void FGForceSummaryPane::ShowGeneralTab()
{
    RequestShow();
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Notify(ToolSelections::kChangeNotice, &selection);
}
