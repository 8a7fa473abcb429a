/*
 * Fills a summary pane for the selected crossing point: its kind, how far its demolition is
 * prepared, and any bridging work under way. Create must run first, since it loads the controls
 * that UpdatePane later looks up by id. UpdatePane pulls everything afresh from the selection and
 * returns false, leaving the controls untouched, when no crossing is selected.
 */
#include "frontend/panes/FGCrossingPointPane.h"

#include <algorithm>

#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSControlReplacement.h"
#include "platform/resources.h"
#include "scenario/model/ScenCrossingPoint.h"

namespace {

// Outlives every call, so the text getters can return a reference even when their control is
// absent.
const std::string kNoCrossingText;

} // namespace

void FGCrossingPointPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    platform::RegisterResourceModule(&FrontEndResources());
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, nullptr);
    ResizeToFit();
}

const std::string& FGCrossingPointPane::GetKindText() const
{
    const KSControl* kind = const_cast<FGCrossingPointPane*>(this)->GetControl(kKindId);
    return kind ? kind->GetControlText() : kNoCrossingText;
}

const std::string& FGCrossingPointPane::GetPrimedText() const
{
    const KSControl* primed = const_cast<FGCrossingPointPane*>(this)->GetControl(kPrimedId);
    return primed ? primed->GetControlText() : kNoCrossingText;
}

// Takes fractions of one and drops any part of a percent: 3/8 becomes 37.5, shown as 37. A start
// of -1 leaves the bar's start mark alone.
void FGCrossingPointPane::SetBar(uint32_t id, CPodFloat value, CPodFloat start)
{
    auto* bar = dynamic_cast<KSPercentageBarControl*>(GetControl(id));
    if (!bar)
        return;
    bar->SetPercentage((value * CPodFloat(100)).GetRaw() >> 12);
    if (start != CPodFloat(-1))
        bar->SetStartPercentage((start * CPodFloat(100)).GetRaw() >> 12);
}

bool FGCrossingPointPane::UpdatePane()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (!selection.HasSelection(15))
        return false;
    const ScenCrossingPoint* point = selection.GetSelectedCrossingPoint();
    if (!point)
        return false;
    auto text = [this](uint32_t id, const char* value) {
        if (KSControl* control = GetControl(id))
            control->SetControlText(value ? value : "");
    };
    text(kKindId, ScenCrossingPoint::GetKindName(point->GetKind()));
    const int capacity = point->GetCapacity();
    // Preparation must exceed half the capacity, rounded down: with capacity 7, 3 is unprimed and
    // 4 is primed.
    const int primed = point->GetDemolitionPreparation();
    // A plain crossing, of no capacity, is primed by any preparation at all.
    text(kPrimedId, primed > capacity / 2 ? "Primed" : "Unprimed");
    const CPodFloat one(1.0);
    // Zero capacity gives an empty bar instead of a division by zero.
    SetBar(kPrimedBarId, capacity > 0 ? std::min(one, CPodFloat(primed) / CPodFloat(capacity)) : CPodFloat(), CPodFloat(-1));
    const int needed = point->GetUpgradeEffort();
    // The nonzero effort also guards the division below.
    const bool building = needed != 0 && !point->GetBridgingPlans().empty();
    for (uint32_t id : {kConstructionId, kConstructionBarId})
        if (KSControl* control = GetControl(id))
            control->Show(building);
    if (building) {
        SetBar(kConstructionBarId, std::min(one, CPodFloat(point->GetUpgradeWork()) / CPodFloat(needed)), CPodFloat(-1));
        // Kind 0 skips to 2; others advance by one, so 2 gives 3.
        const int next = point->GetKind() == 0 ? 2 : point->GetKind() + 1;
        const char* name = ScenCrossingPoint::GetKindName(next);
        text(kConstructionId, (std::string("Constructing ") + (name ? name : "")).c_str());
    }
    return true;
}
