/*
 * Runs the scenario page as a dialog over its own copy of the scenario's settings. The constructor
 * fills the copy, DoDataExchange moves it to and from the controls, and CommitEdits passes it on
 * through WriteBack. A change in a timing edit reaches WindowProc, which has OnTimingEdited read
 * the page, derive the end or the duration from the other values and show the result. Three
 * validity flags colour a bad field, switch the "Apply Timings" button and refuse a commit.
 * SetPreviousTimings has to run before a read whose outcome goes to RecomputeTimings, which
 * compares the new values with the ones kept there.
 */
#include "editors/scenario/PWScenarioDataPalette.h"

#include <algorithm>

#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/DDXDateTime.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"

namespace {

// Off while the page itself fills the timing edits, whose changes then are
// not the user's typing.
bool& TimingUpdatesHeard()
{
    // One flag serves every page object, and only DoDataExchange switches it.
    static bool heard = true;
    return heard;
}

bool IsTimingEdit(int id)
{
    return id == PWScenarioDataPalette::kStart || id == PWScenarioDataPalette::kEnd ||
           id == PWScenarioDataPalette::kDuration;
}

// Compares by address, so two equal but separate objects count as different. The entries only need
// a Get(), which lets one template serve commands and weather regions. A null item would match an
// empty entry, so callers pass non-null pointers only.
template <class List, class Item>
bool ListHolds(const List& list, const Item* item)
{
    return std::any_of(list.begin(), list.end(), [item](const auto& entry) { return entry.Get() == item; });
}

} // namespace

PWScenarioDataPalette::PWScenarioDataPalette()
{
    ScenScenario* scenario = ScenScenario::Get();
    m_settings.scenario = scenario;
    // Without a current scenario the copy keeps its defaults, and CommitEdits later succeeds
    // without writing anything.
    if (!scenario)
        return;
    m_settings.hiddenFromList = scenario->IsHiddenFromList() ? 1 : 0;
    m_settings.description = scenario->GetBriefing();
    m_settings.start = scenario->GetStartTime();
    m_settings.end = scenario->GetEndTime();
    // The end belongs to the span, hence the extra one: in ZRDuration's own units, a start at 100
    // and an end at 199 give a duration of 100.
    m_settings.duration = (m_settings.end + ZRDuration(1)) - m_settings.start;
    for (const auto& command : scenario->GetCommands())
        if (command.Get())
            m_settings.commands.emplace_back(command.Get());
    for (const auto& region : scenario->GetWeatherRegions())
        if (region.Get())
            m_settings.weatherRegions.emplace_back(region.Get());
    SetPreviousTimings();
    AttachItem(kCommands, m_commandList);
}

PWScenarioDataPalette::~PWScenarioDataPalette()
{
    // The window goes while m_commandList, which is attached to one of its controls, still exists;
    // members are destroyed only after this body.
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool PWScenarioDataPalette::Create(platform::Window& parent)
{
    if (!CreateFromTemplate(kTemplate, &parent))
        return false;
    for (int id : {kNameLabel, kNameEdit})
        for (platform::Window* child : Children())
            if (child->Id() == id)
                platform::ShowWindow(*child, platform::ShowState::Hidden);
    // Shown only after the name fields are hidden, so the page does not appear with them.
    platform::ShowWindow(*this, platform::ShowState::Shown);
    return true;
}

bool PWScenarioDataPalette::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    UpdateData(false);
    // Passing the present flags as the old ones means no edit counts as changed and none is
    // repainted; what remains is setting the state of the "Apply Timings" button.
    RefreshTimingState(m_startValid, m_endValid, m_durationValid);
    return true;
}

// Records the timings as they stand, so that after the next read RecomputeTimings can tell which
// of them that read altered.
void PWScenarioDataPalette::SetPreviousTimings()
{
    m_settings.previousStart = m_settings.start;
    m_settings.previousEnd = m_settings.end;
    m_settings.previousDuration = m_settings.duration;
}

// Start and end take precedence: if either changed, a duration changed in the same read is
// overwritten. Only the timings in the settings passed in are touched, never the validity flags.
bool PWScenarioDataPalette::RecomputeTimings(Settings& s)
{
    if (s.start != s.previousStart || s.end != s.previousEnd) {
        // An end at or before the start leaves the duration alone and reports no change, so the
        // callers keep the flags that the read produced.
        if (s.end <= s.start)
            return false;
        s.duration = (s.end + ZRDuration(1)) - s.start;
        return true;
    }
    if (s.duration != s.previousDuration) {
        // The inverse of the sum above: start 100 and duration 50 put the end at 149, the last
        // unit inside the span.
        s.end = s.start + s.duration - ZRDuration(1);
        return true;
    }
    return false;
}

// Runs after a read. An end equal to the start fails too. When either value did not read, the
// order is not judged and the flags stay as the exchange set them.
void PWScenarioDataPalette::CheckTimingOrder()
{
    // a span that ends before it starts cannot be played, nor saved
    if (m_startValid && m_endValid && m_settings.end <= m_settings.start)
        m_endValid = false;
}

void PWScenarioDataPalette::DoDataExchange(platform::DataExchange& exchange)
{
    // Kept from before the exchange, so that the refresh at the end can tell which fields turned
    // valid or invalid.
    const bool startWas = m_startValid, endWas = m_endValid, durationWas = m_durationValid;
    if (auto* check = dynamic_cast<platform::ButtonControl*>(exchange.GetControl(kTemplateCheck))) {
        if (exchange.saveAndValidate)
            m_settings.hiddenFromList = check->GetCheck() == platform::BST_CHECKED ? 1 : 0;
        else
            check->SetCheck(m_settings.hiddenFromList ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    }
    // Text that already matches is not set again. This matters because each successful timing edit
    // refills the whole page, description included.
    if (auto* description = dynamic_cast<platform::EditControl*>(exchange.GetControl(kDescription))) {
        if (exchange.saveAndValidate)
            m_settings.description = description->GetWindowText();
        else if (description->GetWindowText() != m_settings.description)
            description->SetWindowText(m_settings.description);
    }
    // Setting the text of a timing edit raises EN_CHANGE, which would lead back into
    // OnTimingEdited in the middle of the exchange. WindowProc still consumes those notices but
    // does not act on them.
    TimingUpdatesHeard() = false;
    DDX_DateTimeRangeValid(exchange, kStart, m_settings.start, m_startValid, kEnd, m_settings.end, m_endValid);
    DDX_DurationValid(exchange, kDuration, m_settings.duration, m_durationValid);
    // Order is checked only on reading; a refill shows the stored values and leaves this test out.
    if (exchange.saveAndValidate)
        CheckTimingOrder();
    TimingUpdatesHeard() = true;
    DDX_Commands(exchange, kCommands, m_settings.commands);
    // Both file names are for display: they come from the scenario in either direction of the
    // exchange and are never read back.
    if (ScenScenario* scenario = m_settings.scenario) {
        if (platform::Window* estab = exchange.GetControl(kEstabFile)) {
            estab->SetText(scenario->GetEstabFileName());
            platform::InvalidateRect(*estab, nullptr, true);
        }
        if (platform::Window* map = exchange.GetControl(kMapButton)) {
            map->SetText(scenario->GetMapFileName());
            platform::InvalidateRect(*map, nullptr, true);
        }
    }
    RefreshTimingState(startWas, endWas, durationWas);
}

// Takes the flags as they were before a change and compares them with the members, so the members
// must already hold their new values.
void PWScenarioDataPalette::RefreshTimingState(bool startWas, bool endWas, bool durationWas)
{
    if (!IsCreated())
        return;
    const std::pair<int, bool> changed[] = {{kStart, startWas != m_startValid},
                                            {kEnd, endWas != m_endValid},
                                            {kDuration, durationWas != m_durationValid}};
    for (platform::Window* child : Children()) {
        for (const auto& [id, flagChanged] : changed)
            if (child->Id() == id && flagChanged) {
                // The text colour is chosen while the edit paints, in the CtlColorEdit branch of
                // WindowProc, so a changed flag shows only after a repaint.
                platform::InvalidateRect(*child, nullptr, true);
                platform::UpdateWindow(*child);
            }
        // One bad field is enough to disable the button.
        if (child->Id() == kApplyTimings)
            platform::EnableWindow(child->Handle(), m_startValid && m_endValid && m_durationValid);
    }
}

// A typed start or end moves the duration, and a typed duration moves the end. If nothing changed,
// or the end is not after the start, the page is not refilled and the typed text stays.
void PWScenarioDataPalette::OnTimingEdited()
{
    SetPreviousTimings();
    UpdateData(true);
    if (RecomputeTimings(m_settings)) {
        // The flags from the read are kept as the old state, so that only fields whose state
        // really changes are repainted. The refill comes last and shows the derived value.
        const bool startWas = m_startValid, endWas = m_endValid, durationWas = m_durationValid;
        m_startValid = m_endValid = m_durationValid = true;
        RefreshTimingState(startWas, endWas, durationWas);
        UpdateData(false);
    }
}

void PWScenarioDataPalette::ApplyTimings()
{
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ShiftTimes(m_settings.start, m_settings.end);
}

// Repeats the read and the derivation of OnTimingEdited, so text that is still only in the
// controls gets into the copy. If the window does not exist, the copy is judged and written as it
// stands.
bool PWScenarioDataPalette::CommitEdits()
{
    if (!m_settings.scenario)
        return true;
    SetPreviousTimings();
    if (IsCreated()) {
        UpdateData(true);
        if (RecomputeTimings(m_settings)) {
            m_startValid = m_endValid = m_durationValid = true;
            UpdateData(false);
        }
    }
    // The first failing field in the order start, end, duration names the reason, so one box
    // appears even when several are bad.
    const char* refusal = !m_startValid  ? "The scenario's start is not a date and time that can be read."
                          : !m_endValid  ? "The scenario's end must be a date and time later than its start."
                          : !m_durationValid ? "The scenario's duration is not a span of time that can be read."
                                             : nullptr;
    if (refusal) {
        platform::MessageBoxRequest box;
        box.text = refusal;
        box.caption = "Scenario";
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        platform::ShowMessageBox(box);
        return false;
    }
    WriteBack();
    return true;
}

// Makes the scenario's lists match the copy by difference: objects missing from the copy are
// deleted, those missing from the scenario are added, and those in both are left alone. The caller
// has checked that the scenario is not null.
void PWScenarioDataPalette::WriteBack()
{
    ScenScenario* scenario = m_settings.scenario;
    scenario->SetHiddenFromList(m_settings.hiddenFromList != 0);
    scenario->SetBriefing(m_settings.description);
    // a copy: a command's delete takes it out of the scenario's list
    std::vector<ScenCommand*> held;
    for (const auto& command : scenario->GetCommands())
        if (command.Get())
            held.push_back(command.Get());
    for (ScenCommand* command : held)
        if (!ListHolds(m_settings.commands, command))
            command->Delete();
    for (const auto& command : m_settings.commands)
        if (command.Get() && !ListHolds(scenario->GetCommands(), command.Get()))
            scenario->AddCommand(command.Get());
    // Regions are gathered before any is deleted, so the loop does not walk the scenario's list
    // while Delete runs.
    std::vector<ScenWeatherRegion*> regions;
    for (const auto& region : scenario->GetWeatherRegions())
        if (region.Get())
            regions.push_back(region.Get());
    for (ScenWeatherRegion* region : regions)
        if (!ListHolds(m_settings.weatherRegions, region))
            region->Delete();
    for (const auto& region : m_settings.weatherRegions) {
        ScenWeatherRegion* r = region.Get();
        if (!r || ListHolds(scenario->GetWeatherRegions(), r))
            continue;
        // A region that belongs to no database yet is put into the scenario's own before the
        // scenario lists it. One that already has a database stays where it is.
        if (!r->GetDatabase() && scenario->GetDatabase())
            scenario->GetDatabase()->Add(r);
        scenario->AddWeatherRegion(r);
    }
    scenario->ShiftTimes(m_settings.start, m_settings.end);
}

platform::LResult PWScenarioDataPalette::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam lParam)
{
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        // Only changes to the three timing edits are taken here; other notices from them go on to
        // the base class.
        if (IsTimingEdit(id) && code == platform::EN_CHANGE) {
            if (TimingUpdatesHeard())
                OnTimingEdited();
            return 0;
        }
        if (id == kApplyTimings && code == platform::BN_CLICKED) {
            ApplyTimings();
            return 0;
        }
        if (id == kMapButton && code == platform::BN_CLICKED) {
            // Posted, not sent, so this handler returns before the frame starts to change the map.
            if (ScenarioMainAppWindow* frame = ScenarioMainAppWindow::GetMainFrame())
                platform::PostMessage(frame->Handle(), platform::msg::Command,
                                      static_cast<platform::WParam>(plotwright::kChangeMap), 0);
            return 0;
        }
    }
    // The message carries the device context in wParam and the edit's handle in lParam. Edits
    // whose flag is good keep the text colour they have.
    if (message == platform::msg::CtlColorEdit) {
        platform::Window* control = platform::FromHandle(static_cast<platform::WindowHandle>(lParam));
        auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam);
        if (control && dc) {
            const int id = control->Id();
            const bool invalid = (id == kStart && !m_startValid) || (id == kEnd && !m_endValid) ||
                                 (id == kDuration && !m_durationValid);
            if (invalid)
                dc->SetTextColor(kInvalidText);
        }
        return 0;
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

namespace {

namespace st = platform::styles;

} // namespace

// Lays out the page that Create later asks for by kTemplate. Boxes are given as left, top, right,
// bottom.
void AddScenarioDataPaletteTemplate(platform::ResourceModule& module)
{
    using P = PWScenarioDataPalette;
    platform::DialogTemplate t;
    t.id = P::kTemplate;
    t.style = st::WS_CHILD | st::DS_SETFONT;
    t.box = {0, 0, 164, 306};
    t.fontName = "Small Fonts";
    t.pointSize = 8;
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    add(platform::DialogItem("STATIC", "Name", P::kNameLabel, st::SS_LEFT, {4, 6, 30, 14}));
    add(platform::DialogItem("EDIT", "", P::kNameEdit, st::WS_BORDER, {32, 4, 160, 16}));
    add(platform::DialogItem("BUTTON", "Template", P::kTemplateCheck, st::BS_AUTOCHECKBOX | st::WS_TABSTOP, {4, 20, 100, 30}));
    add(platform::DialogItem("STATIC", "Description", -1, st::SS_LEFT, {4, 34, 100, 42}));
    add(platform::DialogItem("EDIT", "", P::kDescription, st::WS_BORDER | st::ES_MULTILINE | st::ES_AUTOVSCROLL | st::WS_TABSTOP,
                    {4, 44, 160, 94}));
    add(platform::DialogItem("STATIC", "Commands", -1, st::SS_LEFT, {4, 98, 100, 106}));
    add(platform::DialogItem("LISTBOX", "", P::kCommands, st::WS_BORDER | st::WS_VSCROLL, {4, 108, 160, 168}));
    const char* labels[] = {"Start", "End", "Duration"};
    const int edits[] = {P::kStart, P::kEnd, P::kDuration};
    // The two arrays run in parallel, so a label and its edit share an index. The rows start at
    // 174, 190 and 206, each edit being 12 high with a gap of 4.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t y = 174 + i * 16;
        add(platform::DialogItem("STATIC", labels[i], -1, st::SS_LEFT, {4, y + 2, 42, y + 10}));
        add(platform::DialogItem("EDIT", "", edits[i], st::WS_BORDER | st::WS_TABSTOP, {44, y, 160, y + 12}));
    }
    add(platform::DialogItem("BUTTON", "Apply Timings", P::kApplyTimings, st::WS_TABSTOP, {44, 224, 160, 238}));
    add(platform::DialogItem("STATIC", "Map", -1, st::SS_LEFT, {4, 274, 42, 282}));
    add(platform::DialogItem("BUTTON", "", P::kMapButton, st::WS_TABSTOP, {44, 272, 160, 286}));
    add(platform::DialogItem("STATIC", "Estab File Name", -1, st::SS_LEFT, {4, 290, 70, 298}));
    add(platform::DialogItem("STATIC", "", P::kEstabFile, st::SS_LEFT, {72, 290, 160, 298}));
    module.dialogs[t.id] = t;
}
