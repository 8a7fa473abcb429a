#include "frontend/panes/FGCrossingPointPane.h"

#include "display/tools/selection/ToolSelections.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "scenario/model/ScenCrossingPoint.h"

void FGCrossingPointPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    m_kind = new KSTextFieldControl();
    m_kind->Create({0, 0, kWidth, 18}, this, "", kKindId);
    m_primed = new KSTextFieldControl();
    m_primed->Create({0, 20, kWidth, 38}, this, "", kPrimedId);
    ResizeToFit();
}

const std::string& FGCrossingPointPane::GetKindText() const { return m_kind->GetControlText(); }
const std::string& FGCrossingPointPane::GetPrimedText() const { return m_primed->GetControlText(); }

bool FGCrossingPointPane::UpdatePane()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(15))
        return false;
    const ScenCrossingPoint* point = selection.GetSelectedCrossingPoint();
    if (!point)
        return false;
    const char* name = ScenCrossingPoint::GetKindName(point->GetKind());
    m_kind->SetControlText(name ? name : "");
    // A plain crossing, of no capacity, is primed by any preparation at all.
    m_primed->SetControlText(point->GetDemolitionPreparation() > point->GetCapacity() / 2 ? "Primed" : "Unprimed");
    return true;
}
