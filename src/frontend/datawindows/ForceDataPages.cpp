/*
 * Edits one unit's data record on four dialog pages, with shared helpers that turn numbers into
 * field text and back. CreatePage ties member controls to template ids before the window exists;
 * OnInitDialog then loads the fields and calls BindControls, which hands the level controls their
 * band tables. DoDataExchange serves both directions: loading fills the controls from the
 * UnitDataRecord, saving writes them back into it. The pages share the window's record, so a value
 * saved on one page shows on another once that one is refreshed.
 */
#include "frontend/datawindows/ForceDataPages.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "frontend/datawindows/ForceDataWindow.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

// Pairs a level control's id with the band table it is to use; BindBands walks arrays of these.
struct PageBandBinding {
    int controlId;
    const RatingBandTable* table;
};

namespace forcedata {

std::string StatusText(int32_t status)
{
    // The status code is the index, so the order is fixed; codes 1 and 5 both read "Destroyed".
    // Code 8 or -1 comes out as its number.
    static const char* const names[] = {"On Map",   "Destroyed", "Reinforcement", "WITHDRAWAL - BAD VALUE",
                                        "Inactive", "Destroyed", "Surrendered",   "Disbanded"};
    constexpr int32_t count = static_cast<int32_t>(sizeof names / sizeof names[0]);
    // a damaged file's code has no name
    return status >= 0 && status < count ? names[status] : std::to_string(status);
}

// Reads leading blanks, one sign and then digits up to the first other character, and refuses
// nothing: " 85%" gives 85, "-12.7" gives -12 and "abc" gives 0.
int32_t ReadPercentNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at every digit keeps a long row of digits from overflowing. The cap is one above
        // INT_MAX so that -2147483648 can still be read; a positive number is cut to 2147483647 at
        // the end.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<long long>(value, INT_MAX));
}

} // namespace forcedata

namespace {

// Null when the control is absent or no edit field; the exchange functions then return and leave
// the value alone.
platform::EditControl* PageEditOf(platform::DataExchange& exchange, int controlId)
{
    return dynamic_cast<platform::EditControl*>(exchange.GetControl(controlId));
}

void SetPageItemText(platform::Window* item, const std::string& text)
{
    if (!item)
        return;
    if (auto* edit = dynamic_cast<platform::EditControl*>(item)) {
        edit->SetWindowText(text);
        return;
    }
    item->SetText(text);
    // A control that is no edit field is redrawn explicitly to show its new text.
    platform::InvalidateRect(*item, nullptr, true);
}

// The number exchange's refusal: its message, and the field selected for a new try.
void FailPageField(platform::DataExchange& exchange, platform::EditControl& edit, const char* message)
{
    // The focus and the selection come after the message box, which takes the focus while it is
    // open. SetSel(0, -1) selects the whole text. The callers return straight afterwards, so the
    // record keeps its old value.
    platform::MessageBoxRequest box;
    box.text = message;
    box.caption = exchange.dialog.Text();
    box.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
    platform::SetFocus(&edit);
    edit.SetSel(0, -1);
    exchange.failed = true;
}

// The number parsers stop at the first character they cannot use; only blanks may follow it, so
// "12 " passes and "12a" does not.
bool IsBlankTail(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

} // namespace

void DDX_Text(platform::DataExchange& exchange, int controlId, std::string& value)
{
    platform::EditControl* edit = PageEditOf(exchange, controlId);
    if (!edit)
        return;
    if (exchange.saveAndValidate)
        value = edit->GetWindowText();
    else
        edit->SetWindowText(value);
}

void DDX_Count(platform::DataExchange& exchange, int controlId, int32_t& value, bool isSigned)
{
    platform::EditControl* edit = PageEditOf(exchange, controlId);
    if (!edit)
        return;
    if (!exchange.saveAndValidate) {
        edit->SetWindowText(std::to_string(value));
        return;
    }
    const std::string text = edit->GetWindowText();
    const char* start = text.c_str();
    // Skipped by hand so that the sign test below looks at the first real character.
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    const long long read = std::strtoll(start, &end, 10);
    // Empty text fails because nothing was read. "3000000000" fits a long long but exceeds
    // INT_MAX. Without isSigned any minus sign is refused, even in "-0".
    const bool ok = end != start && IsBlankTail(end) && errno == 0 && (isSigned || *start != '-') &&
                    read >= (isSigned ? INT_MIN : 0) && read <= INT_MAX;
    if (!ok) {
        FailPageField(exchange, *edit, forcedata::kBadInteger);
        return;
    }
    value = static_cast<int32_t>(read);
}

// The raw value counts 4096ths, so 4096 is 100 percent: raw 2048 is shown as 50, and a typed 25 is
// stored as 1024. Saving never refuses the text; without digits it stores 0.
void DDX_Percent(platform::DataExchange& exchange, int controlId, CPodFloat& value)
{
    platform::EditControl* edit = PageEditOf(exchange, controlId);
    if (!edit)
        return;
    if (!exchange.saveAndValidate) {
        const long long raw = value.GetRaw();
        long long percent = raw * 100 / 4096;
        // Division truncates towards zero: raw -1 gives -100 / 4096 = 0, and as 0 is greater than
        // -100 the result drops to -1.
        if (percent * 4096 > raw * 100)
            --percent; // floor below zero too
        char text[24];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
        edit->SetWindowText(text);
        return;
    }
    // Widened before multiplying, since a large percentage times 4096 does not fit 32 bits; the
    // result can still exceed them and is clamped.
    const long long raw = static_cast<long long>(forcedata::ReadPercentNumber(edit->GetWindowText())) * 4096 / 100;
    value = CPodFloat::FromRaw(std::clamp<long long>(raw, INT32_MIN, INT32_MAX));
}

// Shows the value as a plain number, not a percentage: raw 6144 is 1.5. Saving rounds to the
// nearest 4096th, so 0.1 becomes 409.6, then raw 410, which is shown as 0.10009765625.
void DDX_Decimal(platform::DataExchange& exchange, int controlId, CPodFloat& value)
{
    platform::EditControl* edit = PageEditOf(exchange, controlId);
    if (!edit)
        return;
    if (!exchange.saveAndValidate) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*g", std::numeric_limits<double>::digits10,
                      static_cast<double>(value.GetRaw()) / 4096.0);
        edit->SetWindowText(text);
        return;
    }
    const std::string text = edit->GetWindowText();
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and gives infinity for a number too large, so the result
    // must be finite as well.
    if (end == text.c_str() || !IsBlankTail(end) || !std::isfinite(read)) {
        FailPageField(exchange, *edit, forcedata::kBadNumber);
        return;
    }
    // Clamped while still a double, because converting one outside the integer's range is
    // undefined.
    const double scaled = std::clamp(std::round(read * 4096.0), double(INT32_MIN), double(INT32_MAX));
    value = CPodFloat::FromRaw(static_cast<int64_t>(scaled));
}

// For figures that are only shown: saving skips them. When shown is false the text is empty, which
// tells "no figure" from a real 0.
void DDX_Display(platform::DataExchange& exchange, int controlId, int32_t value, bool shown)
{
    if (exchange.saveAndValidate)
        return;
    SetPageItemText(exchange.GetControl(controlId), shown ? std::to_string(value) : std::string());
}

// ---- the page base ----

ForceDataPage::ForceDataPage(const std::string& title, std::int32_t templateId, ForceDataWindow& window)
    : FPPropertyPage(title, templateId, &window), m_window(&window)
{
}

UnitDataRecord& ForceDataPage::GetRecord() const { return m_window->GetRecord(); }

bool ForceDataPage::CreatePage()
{
    // Both steps must precede the window: a dialog template cannot create a control whose class is
    // not registered, and the icon member has to be tied to its id. The pages attach their own
    // controls first and then call this.
    PercentageLevelCtrl::RegisterWindowClass();
    AttachItem(forcedata::kIcon, m_icon);
    return FPPropertyPage::CreatePage();
}

bool ForceDataPage::OnInitDialog()
{
    if (!FPPropertyPage::OnInitDialog())
        return false;
    // The values are loaded before the band tables are bound; BindBands redraws each control, so
    // the bands show at once.
    UpdateData(false);
    return BindControls();
}

bool ForceDataPage::BindControls() { return true; }

// Reloads the fields from the record, replacing anything typed but not yet saved. Overrides call
// this first and then show or hide controls.
void ForceDataPage::RefreshControls() { UpdateData(false); }

// Looks at direct children only and returns the first with the id, or null, which ShowItem and the
// other callers check.
platform::Window* ForceDataPage::GetItem(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

void ForceDataPage::ShowItem(int id, bool shown)
{
    if (platform::Window* item = GetItem(id))
        platform::ShowWindow(*item, shown ? platform::ShowState::Shown : platform::ShowState::Hidden);
}

void ForceDataPage::BindBands(const PageBandBinding* bindings, int count)
{
    // An id that is missing or belongs to another kind of control is skipped.
    for (int i = 0; i < count; ++i)
        if (auto* level = dynamic_cast<PercentageLevelCtrl*>(GetItem(bindings[i].controlId))) {
            level->SetBandTable(bindings[i].table);
            platform::InvalidateRect(*level, nullptr, true);
        }
}

void ForceDataPage::DoDataExchange(platform::DataExchange& exchange)
{
    UnitDataRecord& record = GetRecord();
    DDX_Text(exchange, forcedata::kName, record.name);
    // Without an establishment, saving has no icon exchange to run, so the record's designation
    // stays as it is.
    if (EstabForce* estab = record.GetEstab()) {
        DDX_ForceIcon(exchange, forcedata::kIcon, estab->GetIcon(), record.designation);
    } else if (!exchange.saveAndValidate) {
        // the unit's own picture stays shown while the control holds no record
        if (ScenBaseForce* unit = record.GetUnit())
            m_icon.SetIcon(unit->GetIcon(), unit->GetDesignation());
        DDX_ForceIconOfUnit(exchange, forcedata::kIcon, record.GetUnit());
    }
}

// ---- Summary ----

ForceDataPageSummary::ForceDataPageSummary(ForceDataWindow& window)
    : ForceDataPage("Summary", forcedata::kSummaryTemplate, window)
{
}

bool ForceDataPageSummary::CreatePage()
{
    AttachItem(forcedata::kEstab, m_estabBox);
    AttachItem(forcedata::kSuperForce, m_superIcon);
    AttachItem(forcedata::kDeployment, m_deployment);
    return ForceDataPage::CreatePage();
}

bool ForceDataPageSummary::BindControls()
{
    using namespace forcedata;
    static const PageBandBinding bindings[] = {
        {kCohesion, &CohesionBands},     {kFatigue, &FatigueBands}, {kMorale, &MoraleBands},
        {kExperience, &ExperienceBands}, {kTraining, &TrainingBands}, {kFitness, &FitnessBands},
        {kAggro, &AggressionBands},      {kStubbornness, &StubbornnessBands}};
    // The base version does nothing but return true, so it is not called here.
    BindBands(bindings, static_cast<int>(std::size(bindings)));
    return true;
}

void ForceDataPageSummary::ShowStatus(int32_t status)
{
    SetPageItemText(GetItem(forcedata::kStatusText), forcedata::StatusText(status));
    // The button works only while the status is on the map; after a click it is disabled, so the
    // removal cannot be repeated.
    if (platform::Window* button = GetItem(forcedata::kRemoveFromMap))
        platform::EnableWindow(button->Handle(), status == ScenBaseForce::kStatusOnMap);
}

void ForceDataPageSummary::DoDataExchange(platform::DataExchange& exchange)
{
    using namespace forcedata;
    // The shared fields go first; on saving, the icon exchange therefore still sees the
    // establishment from before SetEstab below.
    ForceDataPage::DoDataExchange(exchange);
    UnitDataRecord& r = GetRecord();
    DDX_Text(exchange, kCommand, r.commandName);
    // The box works on a local copy of the pointer, which goes back through SetEstab on saving
    // only.
    EstabForce* estab = r.GetEstab();
    DDX_EstabForceBox(exchange, kEstab, estab);
    if (exchange.saveAndValidate)
        r.SetEstab(estab);
    ScenBaseForce* unit = r.GetUnit();
    // These figures come from the unit itself, not from the record, so edits waiting in the record
    // do not change them.
    if (!exchange.saveAndValidate) {
        // The superior is asked of a ScenRealForce only; for another kind of unit, or without a
        // superior, the icon is cleared.
        auto* real = dynamic_cast<ScenRealForce*>(unit);
        ScenRealForce* super = real ? real->GetSuperForce() : nullptr;
        if (super)
            m_superIcon.SetIcon(super->GetIcon(), super->GetDesignation());
        else
            m_superIcon.SetUnit(nullptr);
        // This also guards the pointer: the unit's values are asked for only when it exists and
        // has an establishment. Otherwise the three fields stay empty.
        const bool hasEstab = unit && unit->GetEstabForce();
        DDX_Display(exchange, kAntiPersonnel, hasEstab ? unit->GetAntiPersonnelValue(1, 0) : 0, hasEstab);
        DDX_Display(exchange, kAntiArmour, hasEstab ? unit->GetAntiArmourValue(1, 0) : 0, hasEstab);
        DDX_Display(exchange, kArmour, hasEstab ? unit->GetArmourValue() : 0, hasEstab);
        ShowStatus(r.status);
    }
    DDX_Count(exchange, kPersonnel, r.personnel, false);
    DDX_Percent(exchange, kPercentOfEstab, r.strength);
    DDX_PercentageLevel(exchange, kCohesion, r.cohesion);
    // The fatigue control is tied to the record's freshness, and the value is passed on without
    // being inverted here.
    DDX_PercentageLevel(exchange, kFatigue, r.freshness);
    DDX_PercentageLevel(exchange, kMorale, r.morale);
    DDX_PercentageLevel(exchange, kExperience, r.experience);
    DDX_PercentageLevel(exchange, kTraining, r.training);
    DDX_PercentageLevel(exchange, kFitness, r.fitness);
    DDX_PercentageLevel(exchange, kAggro, r.aggression);
    DDX_PercentageLevel(exchange, kStubbornness, r.stubbornness);
    DDX_Deployment(exchange, kDeployment, r.deployment);
    // DDX_Decimal and DDX_Percent read the same raw scale differently: raw 6144 is 1.5 here but
    // would be 150 as a percentage.
    DDX_Decimal(exchange, kStaffCapacity, r.staffCapacity);
    DDX_Percent(exchange, kStaffQuality, r.staffQuality);
    DDX_Text(exchange, kHistory, r.history);
}

platform::LResult ForceDataPageSummary::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam lParam)
{
    // No control carries the status back on saving, so the click writes it into the record
    // directly and then updates the text and the button.
    if (message == platform::msg::Command && platform::LowWord(wParam) == forcedata::kRemoveFromMap &&
        platform::HighWord(wParam) == platform::BN_CLICKED) {
        // the unit changes only when the record is stored
        GetRecord().status = ScenBaseForce::kStatusInactive;
        ShowStatus(GetRecord().status);
        return 0;
    }
    return ForceDataPage::WindowProc(message, wParam, lParam);
}

// ---- Strength ----

ForceDataPageStrength::ForceDataPageStrength(ForceDataWindow& window)
    : ForceDataPage("Strength", forcedata::kStrengthTemplate, window)
{
}

bool ForceDataPageStrength::CreatePage()
{
    AttachItem(forcedata::kEquipmentList, m_equipment);
    return ForceDataPage::CreatePage();
}

void ForceDataPageStrength::DoDataExchange(platform::DataExchange& exchange)
{
    using namespace forcedata;
    ForceDataPage::DoDataExchange(exchange);
    UnitDataRecord& r = GetRecord();
    // Personnel and strength are the same record fields as on the Summary page, under ids of their
    // own, so the page saved last decides their values.
    DDX_Count(exchange, kPagePersonnel, r.personnel, false);
    DDX_Percent(exchange, kPagePercent, r.strength);
    DDX_UnitEquipment(exchange, kEquipmentList, r.equipment);
    // Signed, unlike personnel: a negative count is accepted.
    DDX_Count(exchange, kBridgeCount, r.bridgeCount, true);
}

void ForceDataPageStrength::RefreshControls()
{
    ForceDataPage::RefreshControls();
    ScenBaseForce* unit = GetRecord().GetUnit();
    // Without a unit, or with an engineer value of 0, the bridge label and field are hidden. A
    // hidden field still takes part in DoDataExchange, and OnInitDialog alone does not set the
    // visibility.
    const bool engineers = unit && unit->GetEngineerValue() > 0;
    ShowItem(forcedata::kBridgeLabel, engineers);
    ShowItem(forcedata::kBridgeCount, engineers);
}

// ---- Supply ----

ForceDataPageSupply::ForceDataPageSupply(ForceDataWindow& window)
    : ForceDataPage("Supply", forcedata::kSupplyTemplate, window)
{
}

bool ForceDataPageSupply::CreatePage()
{
    AttachItem(forcedata::kAmmoList, m_ammo);
    return ForceDataPage::CreatePage();
}

void ForceDataPageSupply::DoDataExchange(platform::DataExchange& exchange)
{
    using namespace forcedata;
    ForceDataPage::DoDataExchange(exchange);
    UnitDataRecord& r = GetRecord();
    DDX_Count(exchange, kPagePersonnel, r.personnel, false);
    DDX_Percent(exchange, kPagePercent, r.strength);
    DDX_Percent(exchange, kInitialAmmo, r.initialAmmoLevel);
    DDX_Percent(exchange, kInitialBasics, r.initialBasicsLevel);
    DDX_Percent(exchange, kInitialFuel, r.initialFuelLevel);
    // Quantities are exchanged as decimals, whereas the initial and depot levels are whole
    // percentages.
    DDX_Decimal(exchange, kBasicsQuantity, r.basicsQuantity);
    DDX_Decimal(exchange, kFuelQuantity, r.fuelQuantity);
    DDX_Percent(exchange, kDepotAmmo, r.depotAmmoLevel);
    DDX_Percent(exchange, kDepotBasics, r.depotBasicsLevel);
    DDX_Percent(exchange, kDepotFuel, r.depotFuelLevel);
    DDX_UnitAmmo(exchange, kAmmoList, r.ammo);
}

void ForceDataPageSupply::RefreshControls()
{
    using namespace forcedata;
    ForceDataPage::RefreshControls();
    EstabForce* estab = GetRecord().GetEstab();
    // Judged by the record's establishment, not the unit's, so a newly stored choice counts at the
    // next refresh. Without an establishment the depot fields are hidden.
    const bool base = estab && estab->GetCombatClass() == ScenBaseForce::kCategoryBase;
    for (int id : {kDepotAmmo, kDepotFuel, kDepotBasics, kDepotLabel})
        ShowItem(id, base);
}

// ---- Commander ----

ForceDataPageCommander::ForceDataPageCommander(ForceDataWindow& window)
    : ForceDataPage("Commander", forcedata::kCommanderTemplate, window)
{
}

bool ForceDataPageCommander::CreatePage()
{
    AttachItem(forcedata::kRank, m_rank);
    return ForceDataPage::CreatePage();
}

bool ForceDataPageCommander::BindControls()
{
    using namespace forcedata;
    if (!ForceDataPage::BindControls())
        return false;
    // The commander's aggression uses the same AggressionBands as the unit's on the Summary page,
    // but its control and record field are separate.
    static const PageBandBinding bindings[] = {{kLeadership, &LeadershipBands},
                                               {kCommanderAggression, &AggressionBands},
                                               {kDetermination, &DeterminationBands},
                                               {kEfficiency, &EfficiencyBands},
                                               {kJudgement, &JudgementBands}};
    BindBands(bindings, static_cast<int>(std::size(bindings)));
    return true;
}

void ForceDataPageCommander::DoDataExchange(platform::DataExchange& exchange)
{
    using namespace forcedata;
    ForceDataPage::DoDataExchange(exchange);
    UnitDataRecord& r = GetRecord();
    DDX_Text(exchange, kCommanderName, r.commanderName);
    // The establishment goes along with the rank as the record holds it, and is null when the
    // record has none.
    DDX_Rank(exchange, kRank, r.GetEstab(), r.commanderRank);
    DDX_PercentageLevel(exchange, kLeadership, r.leadership);
    DDX_PercentageLevel(exchange, kCommanderAggression, r.commanderAggression);
    DDX_PercentageLevel(exchange, kDetermination, r.determination);
    DDX_PercentageLevel(exchange, kEfficiency, r.efficiency);
    DDX_PercentageLevel(exchange, kJudgement, r.judgement);
    DDX_Text(exchange, kBiography, r.biography);
}
