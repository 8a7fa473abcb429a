/*
 * Runs two small child dialogs of the scenario editor: a disabled drop-down that shows a side, and
 * a palette that reads and sets how well selected units are known to the enemy. Both attach to the
 * shared ToolSelections and follow its change notices through Update. User input comes in through
 * the palette's WindowProc, which passes a picked level to ApplyLevel and the check box to
 * SetDisplayMode; these change the contacts or the current document and then have the tool views
 * updated. The dialog templates must be in the resource module before either Create can succeed.
 */
#include "editors/scenario/PWIntelEditPalette.h"
#include "editors/scenario/PlotwrightResources.h"

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/PlotwrightDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

namespace st = platform::styles;

// Compared with GetKind of the first selected record, which settles how the whole selection is
// read.
constexpr std::int32_t kOwnUnitKind = 4;
constexpr std::int32_t kContactKind = 5;
// Passed to HasSelection, and not a record kind like the two values above.
constexpr std::int32_t kUnitsQuestion = 3;

// Null when no direct child has the id or when that child is not a combo box, so callers test the
// result before use.
platform::ComboBoxControl* ComboOf(platform::Dialog& dialog, int id)
{
    for (platform::Window* child : dialog.Children())
        if (child->Id() == id)
            return dynamic_cast<platform::ComboBoxControl*>(child);
    return nullptr;
}

// Null when the record yields no animated force; the dynamic_casts in the callers turn that into a
// null contact or unit.
ScenBaseForce* UnitOf(const ToolSelectedObject& record)
{
    GameAnimForce* animated = ToolSelectedForce::ForceOf(record);
    return animated ? animated->GetForce() : nullptr;
}

// The force drawn anew: its flag for the animation, then its animated object.
void Redraw(ScenBaseForce* force)
{
    // ApplyLevel passes a contact's real force without testing it, and relies on this check.
    if (!force)
        return;
    force->SetDisplayChanged(true);
    if (GameAnimForce* animated = force->GetAnimForce())
        animated->UpdateFromUnit(*force, true);
}

} // namespace

// ---- selected side ----

PWSideSelectedCtl::~PWSideSelectedCtl()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool PWSideSelectedCtl::Create(platform::Window& parent, ScenScenario* scenario)
{
    // Stored before the dialog is made, because OnInitDialog fills the list from it.
    m_scenario = scenario;
    if (!CreateFromTemplate(kTemplate, &parent))
        return false;
    // The template style has no visible flag, so the window is shown explicitly.
    platform::ShowWindow(*this, platform::ShowState::Shown);
    return true;
}

bool PWSideSelectedCtl::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    if (platform::ComboBoxControl* combo = ComboOf(*this, kSideCombo)) {
        // A null side still gets an empty entry. Entry numbers thus stay equal to indexes in
        // GetSides, which Update and GetShownSide depend on.
        if (m_scenario)
            for (const auto& side : m_scenario->GetSides())
                combo->AddString(side.Get() ? side.Get()->GetName() : "");
        combo->SetCurSel(0);
        // The user can't change the entry; it moves only when Update follows the selection.
        platform::EnableWindow(combo->Handle(), false);
    }
    ToolSelections::GetInstance().Attach(this);
    return true;
}

// Searches the children itself because ComboOf needs a non-const dialog. A missing combo box gives
// -1.
int PWSideSelectedCtl::GetShownSide() const
{
    for (platform::Window* child : Children())
        if (child->Id() == kSideCombo)
            if (auto* combo = dynamic_cast<platform::ComboBoxControl*>(child))
                return combo->GetCurSel();
    return -1;
}

void PWSideSelectedCtl::Update(int code, void*)
{
    if (code != ToolSelections::kChangeNotice || !m_scenario || !ToolSelections::HasInstance())
        return;
    ScenSide* selected = ToolSelections::GetInstance().GetSelectedSide();
    platform::ComboBoxControl* combo = ComboOf(*this, kSideCombo);
    if (!selected || !combo)
        return;
    const auto& sides = m_scenario->GetSides();
    // Matches on allegiance, not identity. With sides allied, allied, not allied, selecting the
    // second shows entry 0 and selecting the third shows entry 2. With no match the old entry
    // stays.
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].Get() && sides[i].Get()->IsAllied() == selected->IsAllied()) {
            combo->SetCurSel(static_cast<int>(i));
            return;
        }
}

// ---- intelligence ----

PWIntelEditPalette::~PWIntelEditPalette()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool PWIntelEditPalette::Create(platform::Window& parent)
{
    if (!CreateFromTemplate(kTemplate, &parent))
        return false;
    platform::ShowWindow(*this, platform::ShowState::Shown);
    ToolSelections::GetInstance().Attach(this);
    // Brings the list in line with whatever is already selected, without waiting for the next
    // change notice.
    Refresh();
    return true;
}

bool PWIntelEditPalette::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // Entries go in by level order, so the list's selected index is the level that ApplyLevel
    // takes.
    if (platform::ComboBoxControl* list = ComboOf(*this, kLevelList))
        for (const char* text : kLevelTexts)
            list->AddString(text);
    if (const PlotwrightDocument* editor = PlotwrightDocument::GetCurrent())
        for (platform::Window* child : Children())
            if (child->Id() == kDisplayModeCheck)
                if (auto* check = dynamic_cast<platform::ButtonControl*>(child))
                    check->SetCheck(editor->GetDisplayMode() ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    return true;
}

// The last threshold reached wins, so kLevelConfidence must stay in ascending order. Raw 1000
// passes 0 and 410 but not 2048, giving level 1; a negative raw value passes none and gives -1.
int PWIntelEditPalette::LevelOf(const ScenIntelEnemyForce& contact)
{
    const std::int32_t confidence = contact.GetConfidence().GetRaw();
    int level = -1;
    for (int i = 0; i < kLevels; ++i)
        if (kLevelConfidence[static_cast<std::size_t>(i)] <= confidence)
            level = i;
    return level;
}

std::vector<ScenIntelEnemyForce*> PWIntelEditPalette::SelectedContacts()
{
    std::vector<ScenIntelEnemyForce*> contacts;
    if (!ToolSelections::HasInstance())
        return contacts;
    const std::vector<ToolSelectedObject>& selected = ToolSelections::GetInstance().GetSelectedForces();
    if (selected.empty())
        return contacts;
    // The first record decides for all. In a selection that starts with an own unit, a record that
    // is not a ScenRealForce yields null.
    const bool ownUnits = selected.front().GetKind() == kOwnUnitKind;
    for (const ToolSelectedObject& record : selected) {
        ScenBaseForce* unit = UnitOf(record);
        ScenIntelEnemyForce* contact = nullptr;
        if (ownUnits) {
            if (auto* real = dynamic_cast<ScenRealForce*>(unit))
                contact = real->GetIntelForce();
        } else {
            contact = dynamic_cast<ScenIntelEnemyForce*>(unit);
        }
        // Nulls are kept, one entry per record, so that Refresh counts a unit without a contact as
        // having no level.
        contacts.push_back(contact);
    }
    return contacts;
}

void PWIntelEditPalette::Refresh()
{
    platform::ComboBoxControl* list = ComboOf(*this, kLevelList);
    if (!list)
        return;
    const bool units = ToolSelections::HasInstance() && ToolSelections::GetInstance().HasSelection(kUnitsQuestion);
    platform::EnableWindow(list->Handle(), units);
    if (!units) {
        list->SetCurSel(-1);
        return;
    }
    // -2 means no unit looked at yet, while -1 means no common level. Levels 1, 1, 2 run 1, 1, -1,
    // and once at -1 the value can't leave it, since a later level of 0 or more differs from it
    // and sets -1 again.
    int shared = -2;
    for (ScenIntelEnemyForce* contact : SelectedContacts()) {
        const int level = contact ? LevelOf(*contact) : -1;
        if (shared == -2)
            shared = level;
        else if (shared != level)
            shared = -1;
    }
    list->SetCurSel(shared < 0 ? -1 : shared);
}

// A level of -1, as when the list has no entry selected, is turned away here before it can index
// the table.
void PWIntelEditPalette::ApplyLevel(int level)
{
    if (level < 0 || level >= kLevels || !ToolSelections::HasInstance())
        return;
    // The table holds raw values, so FromRaw takes them unconverted: level 2 becomes raw 2048,
    // which LevelOf maps back to 2.
    const CPodFloat confidence = CPodFloat::FromRaw(kLevelConfidence[static_cast<std::size_t>(level)]);
    const std::vector<ToolSelectedObject>& selected = ToolSelections::GetInstance().GetSelectedForces();
    if (selected.empty())
        return;
    const std::int32_t kind = selected.front().GetKind();
    // Stricter than SelectedContacts, which treats every kind other than own units as contacts.
    if (kind != kOwnUnitKind && kind != kContactKind)
        return;
    for (const ToolSelectedObject& record : selected) {
        ScenBaseForce* unit = UnitOf(record);
        if (kind == kOwnUnitKind) {
            auto* real = dynamic_cast<ScenRealForce*>(unit);
            ScenIntelEnemyForce* contact = real ? real->GetIntelForce() : nullptr;
            if (!contact)
                continue;
            // The confidence is set first, so that RefreshContact and the redraws work from the
            // new value.
            contact->SetConfidence(confidence);
            contact->RefreshContact();
            Redraw(contact);
            // Contact and real unit are both redrawn, whichever of them was selected.
            Redraw(real);
        } else {
            auto* contact = dynamic_cast<ScenIntelEnemyForce*>(unit);
            if (!contact)
                continue;
            contact->SetConfidence(confidence);
            contact->RefreshContact();
            Redraw(contact);
            Redraw(contact->GetRealForce());
        }
    }
    ToolView::UpdateAllViews();
}

// The document's mode is switched before the selection is cleared and the views updated, so the
// redraw already finds the new mode. Refresh then sets the list from the selection that is left.
// Without a current document the other steps still run.
void PWIntelEditPalette::SetDisplayMode(bool intel)
{
    if (PlotwrightDocument* editor = PlotwrightDocument::GetCurrent())
        editor->SetDisplayMode(intel);
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    Refresh();
    ToolView::UpdateAllViews();
}

void PWIntelEditPalette::Update(int code, void* argument)
{
    if (code == ToolSelections::kChangeNotice) {
        Refresh();
        return;
    }
    (void)argument;
}

platform::LResult PWIntelEditPalette::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam)
{
    // The low word of wParam carries the control's id and the high word its notification code.
    // Commands not matched here, and other messages, go on to the base dialog.
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        if (id == kLevelList && code == platform::CBN_SELCHANGE) {
            if (platform::ComboBoxControl* list = ComboOf(*this, kLevelList))
                ApplyLevel(list->GetCurSel());
            return 0;
        }
        if (id == kDisplayModeCheck && code == platform::BN_CLICKED) {
            for (platform::Window* child : Children())
                if (child->Id() == kDisplayModeCheck)
                    if (auto* check = dynamic_cast<platform::ButtonControl*>(child))
                        SetDisplayMode(check->GetCheck() == platform::BST_CHECKED);
            // BS_AUTOCHECKBOX makes the box flip itself before the click is reported, so the state
            // read above is the new one.
            return 0;
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

// Assigning by id replaces a template already stored under the same number.
void AddIntelPaletteTemplates(platform::ResourceModule& module)
{
    platform::DialogTemplate intel;
    intel.id = PWIntelEditPalette::kTemplate;
    intel.style = st::WS_CHILD | st::DS_SETFONT;
    intel.box = {0, 0, 84, 48};
    intel.fontName = "Small Fonts";
    intel.pointSize = 8;
    intel.items.push_back(platform::DialogItem("BUTTON", "Intel Display Mode", PWIntelEditPalette::kDisplayModeCheck,
                                    st::BS_AUTOCHECKBOX | st::WS_TABSTOP, {2, 2, 84, 12}));
    // The id -1 marks a label that no lookup asks for.
    intel.items.push_back(platform::DialogItem("STATIC", "Enemy Intelligence Level", -1, st::SS_LEFT, {2, 16, 84, 24}));
    // The height of 90 includes the dropped list, which is why it exceeds the dialog's own 48.
    // There is no sort style, so entries keep the order they were added in, as the level indexes
    // require.
    intel.items.push_back(platform::DialogItem("COMBOBOX", "", PWIntelEditPalette::kLevelList,
                                    st::CBS_DROPDOWNLIST | st::WS_VSCROLL | st::WS_TABSTOP, {2, 26, 82, 90}));
    module.dialogs[intel.id] = intel;

    platform::DialogTemplate side;
    side.id = PWSideSelectedCtl::kTemplate;
    side.style = st::WS_CHILD | st::DS_SETFONT;
    side.box = {0, 0, 84, 18};
    side.fontName = "Small Fonts";
    side.pointSize = 8;
    // Unsorted for the same reason: an entry's position must remain the side's index.
    side.items.push_back(platform::DialogItem("COMBOBOX", "", PWSideSelectedCtl::kSideCombo, st::CBS_DROPDOWNLIST | st::WS_VSCROLL,
                                   {2, 2, 82, 60}));
    module.dialogs[side.id] = side;
}
