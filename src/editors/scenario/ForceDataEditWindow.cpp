/*
 * Makes the shared unit data pages editable by unlocking their controls after the base classes
 * have bound them. The window adds one editing page per subject, and each page's BindControls runs
 * the base version first, then calls MakeHeaderEditable and unlocks its own fields. Edits go
 * through the record that the pages read with GetRecord, not straight to the unit. The summary
 * page also handles a force type dropped on its establishment box, which changes that record while
 * the window is still open.
 */
#include "editors/scenario/ForceDataEditWindow.h"

#include <initializer_list>

#include "frontend/PercentageLevelCtrl.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// The templates' read-only edits and level controls of these ids take typing.
void MakeEditable(ForceDataPage& page, std::initializer_list<int> ids)
{
    for (int id : ids) {
        platform::Window* item = page.GetItem(id);
        // An id with no control on this page is passed over, so the rest of the list is still
        // unlocked.
        if (!item)
            continue;
        // A level control keeps its own read-only state and has to be told through SetReadOnly;
        // any other item is taken to be an edit, whose lock is the ES_READONLY style bit.
        if (auto* level = dynamic_cast<PercentageLevelCtrl*>(item))
            level->SetReadOnly(false);
        else
            item->SetStyle(item->Style() & ~platform::styles::ES_READONLY);
        platform::InvalidateRect(*item, nullptr, true);
    }
}

// Every page: the picture (a double click edits the designation) and the name.
void MakeHeaderEditable(ForceDataPage& page)
{
    page.GetIcon().SetReadOnly(false);
    MakeEditable(page, {forcedata::kName});
}

} // namespace

ForceDataEditWindow::ForceDataEditWindow(ScenBaseForce* unit, platform::Window* parent)
    : ForceDataWindow(unit, parent)
{
    AddPage(new ForceDataEditPageSummary(*this));
    AddPage(new ForceDataEditPageStrength(*this));
    AddPage(new ForceDataEditPageSupply(*this));
    AddPage(new ForceDataEditPageCommander(*this));
}

// The base class must succeed first, because GetEstabBox, GetDeployment and GetItem work on the
// controls it binds. A failure there is passed on with nothing unlocked.
bool ForceDataEditPageSummary::BindControls()
{
    using namespace forcedata;
    if (!ForceDataPageSummary::BindControls())
        return false;
    MakeHeaderEditable(*this);
    GetEstabBox().SetReadOnly(false);
    // only force types of the unit's own side may be dropped
    ScenBaseForce* unit = GetRecord().GetUnit();
    // A record without a unit, or a unit without a side, gives the box a null side.
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    GetEstabBox().SetSide(side ? side->GetEstabSide() : nullptr);
    MakeEditable(*this, {kCohesion, kFatigue, kMorale, kExperience, kTraining, kFitness, kAggro, kStubbornness,
                         kPersonnel, kPercentOfEstab, kHistory, kStaffQuality});
    GetDeployment().SetReadOnly(false);
    return true;
}

platform::LResult ForceDataEditPageSummary::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                       platform::LParam lParam)
{
    // A command message carries the control's id in the low word and its notification code in the
    // high word. Both must match, so other notices from the same box go on to the base class.
    if (message == platform::msg::Command && platform::LowWord(wParam) == forcedata::kEstab &&
        platform::HighWord(wParam) == EstabForceBox::kDropped) {
        UnitDataRecord& record = GetRecord();
        // The snapshot has to come before UpdateData, so that it holds the record as it was before
        // the drop and ApplyChanges has something to compare with. RefreshControls comes last to
        // show the values that ApplyChanges derived.
        record.TakeSnapshot();
        UpdateData(true);
        record.ApplyChanges();
        RefreshControls();
        return 0;
    }
    return ForceDataPageSummary::WindowProc(message, wParam, lParam);
}

bool ForceDataEditPageStrength::BindControls()
{
    if (!ForceDataPageStrength::BindControls())
        return false;
    MakeHeaderEditable(*this);
    GetEquipment().SetReadOnly(false);
    return true;
}

bool ForceDataEditPageSupply::BindControls()
{
    using namespace forcedata;
    if (!ForceDataPageSupply::BindControls())
        return false;
    MakeHeaderEditable(*this);
    MakeEditable(*this, {kBasicsQuantity, kFuelQuantity});
    GetAmmo().SetReadOnly(false);
    return true;
}

bool ForceDataEditPageCommander::BindControls()
{
    using namespace forcedata;
    if (!ForceDataPageCommander::BindControls())
        return false;
    MakeHeaderEditable(*this);
    MakeEditable(*this, {kCommanderName, kLeadership, kCommanderAggression, kDetermination, kEfficiency, kJudgement,
                         kBiography});
    GetRank().SetReadOnly(false);
    return true;
}

namespace plotwright {

ForceDataWindow* CreateForceDataWindow(ScenBaseForce* unit, platform::Window* parent)
{
    return new ForceDataEditWindow(unit, parent);
}

} // namespace plotwright
