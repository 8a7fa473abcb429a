/*
 * Keeps a dialog's controls and its stored scenario options in step. The setters store what they
 * are given and, once the controls exist, call Refresh, which writes the whole state out to the
 * controls. In the other direction, ReceiveNotification writes a player's change into the stored
 * options and then calls the OnOptionsChanged hook. The single player's dialog loads details and
 * options in its constructor, before there are controls to fill, and keeps the chosen command
 * apart from the options.
 */
#include "session/game/ScenarioSetupDialog.h"

#include <cstdlib>

#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "session/game/GNSessionResources.h"

namespace {

// Shares its index with kNotchValues: notch 2 is both "Regular" and 0.5, so an entry changed in
// one table needs its partner changed in the other.
const char* const kNotchTexts[ScenarioSetupDialog::kNotchCount] = {"None", "Partial", "Regular", "Realistic",
                                                                   "Painfully Realistic"};
// Made once, when the program starts.
const CPodFloat kNotchValues[ScenarioSetupDialog::kNotchCount] = {CPodFloat(0.0), CPodFloat(0.25), CPodFloat(0.5),
                                                                  CPodFloat(0.75), CPodFloat(1.0)};
const char* const kSupplyTexts[] = {"Normal Supply", "More Supply", "Less Supply"};

// The weather of each button, in the order of the buttons' ids.
struct WeatherButton {
    std::uint32_t id;
    int32_t weather;
};
// The weather numbers don't follow the order of the ids, so both directions go through this table:
// Refresh to pick the button to select, ReceiveNotification to get the weather from the button
// clicked.
const WeatherButton kWeatherButtons[] = {{ScenarioSetupDialog::kHistoricalWeather, 3},
                                         {ScenarioSetupDialog::kBetterWeather, 0},
                                         {ScenarioSetupDialog::kWorseWeather, 1},
                                         {ScenarioSetupDialog::kSeasonalWeather, 2}};

// Turns a control id into its index in a pair of per-side ids; with kSupplyBoxes, 1542 gives side
// 1. The -1 for other ids lets the caller try the next pair.
int SideOfControl(const std::uint32_t (&ids)[2], std::uint32_t id)
{
    for (int side = 0; side < 2; ++side)
        if (ids[side] == id)
            return side;
    return -1;
}

} // namespace

ScenarioSetupDialog::ScenarioSetupDialog(std::uint32_t templateId, platform::Window* parent)
    : KSDialog(templateId, parent), m_templateId(templateId)
{
    RegisterSessionResources();
}

bool ScenarioSetupDialog::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    return CreateSessionControl(static_cast<std::int32_t>(m_templateId), id, replacement);
}

// Scans upwards and replaces the best notch only on a strictly smaller distance, which is what
// gives a tie to the lower one. A delay of 0.6 is 0.1 from notch 2 and 0.15 from notch 3, so it
// gives 2.
int ScenarioSetupDialog::NearestNotch(CPodFloat delay)
{
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int notch = 0; notch < kNotchCount; ++notch) {
        // Widened to 64 bits before the subtraction, so that raw values far apart don't overflow a
        // narrower type.
        const int64_t distance = std::llabs(static_cast<int64_t>(kNotchValues[notch].GetRaw()) - delay.GetRaw());
        if (distance < bestDistance) {
            best = notch;
            bestDistance = distance;
        }
    }
    return best;
}

// A notch outside 0 to 4, such as the -1 that Refresh uses for no selection, gives a
// default-constructed value instead of reading past the table.
CPodFloat ScenarioSetupDialog::NotchValue(int notch)
{
    return notch >= 0 && notch < kNotchCount ? kNotchValues[notch] : CPodFloat();
}

const char* ScenarioSetupDialog::NotchText(int notch)
{
    return notch >= 0 && notch < kNotchCount ? kNotchTexts[notch] : "";
}

// Takes both together so that the single Refresh never pairs new details with the options of the
// previous scenario.
void ScenarioSetupDialog::SetDetailsAndOptions(const GNScenarioDetails& details, const GNScenarioOptions& options)
{
    m_hasDetails = true;
    m_details = details;
    m_options = options;
    if (m_built)
        Refresh();
}

// Only the flag is dropped: m_details and m_options keep their contents, and the other methods
// must test m_hasDetails before they use the details.
void ScenarioSetupDialog::ClearDetails()
{
    m_hasDetails = false;
    if (m_built)
        Refresh();
}

void ScenarioSetupDialog::SetOptions(const GNScenarioOptions& options)
{
    m_options = options;
    if (m_built)
        Refresh();
}

void ScenarioSetupDialog::SetLocked(bool locked)
{
    m_locked = locked;
    if (m_built)
        Refresh();
}

// Appends without clearing, so the caller passes an empty vector. A side without commands still
// gets an entry, "Name - ", which keeps the position in the list equal to the side index that
// GetSideCommandId expects.
void ScenarioSetupDialog::GetSideList(std::vector<std::string>& out) const
{
    if (!m_hasDetails)
        return;
    for (const GNSideDescription& side : m_details.sides)
        out.push_back(side.name + " - " + (side.commands.empty() ? std::string() : side.commands.front().name));
}

// Accepts a combo box's selection as it comes, since -1 for no selection is answered with -1.
int32_t ScenarioSetupDialog::GetSideCommandId(int sideIndex) const
{
    if (!m_hasDetails || sideIndex < 0 || static_cast<size_t>(sideIndex) >= m_details.sides.size())
        return -1;
    const GNSideDescription& side = m_details.sides[static_cast<size_t>(sideIndex)];
    return side.commands.empty() ? -1 : side.commands.front().commandId;
}

// The inverse of GetSideCommandId for sides that have a command. Sides without one are skipped, as
// front() on an empty list is undefined.
int ScenarioSetupDialog::FindSideOfCommand(int32_t commandId) const
{
    if (!m_hasDetails)
        return -1;
    for (size_t i = 0; i < m_details.sides.size(); ++i)
        if (!m_details.sides[i].commands.empty() && m_details.sides[i].commands.front().commandId == commandId)
            return static_cast<int>(i);
    return -1;
}

KSComboBoxControl* ScenarioSetupDialog::GetCombo(std::uint32_t id)
{
    return dynamic_cast<KSComboBoxControl*>(GetControl(id));
}

// A template without the control is accepted, so shared code can set texts that a particular
// dialog doesn't show.
void ScenarioSetupDialog::SetText(std::uint32_t id, const std::string& text)
{
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void ScenarioSetupDialog::OnInitDialog()
{
    KSDialog::OnInitDialog();
    // The notch count must be set before Refresh selects a notch on the slider.
    if (auto* slider = dynamic_cast<KSSliderControl*>(GetControl(kDelaySlider)))
        slider->SetNotchCount(kNotchCount);
    Refresh();
    // From here on the setters refresh the controls themselves; before this they only store, and
    // the Refresh above shows what they stored.
    m_built = true;
}

// Rewrites the controls from m_details, m_options and m_locked without changing any of them, so it
// can be repeated after any change.
void ScenarioSetupDialog::Refresh()
{
    SetText(kTitle, m_hasDetails ? m_details.title : std::string());
    SetText(kDescription, m_hasDetails ? m_details.description : std::string());
    // The dialog always shows two sides, the first two of the details.
    for (int index = 0; index < 2; ++index) {
        const GNSideDescription* side =
            m_hasDetails && static_cast<size_t>(index) < m_details.sides.size() ? &m_details.sides[index] : nullptr;
        const std::string name = side ? side->name : std::string();
        SetText(kReinforcementLabels[index], name);
        SetText(kSupplyLabels[index], name);
        KSComboBoxControl* reinforcements = GetCombo(kReinforcementBoxes[index]);
        KSComboBoxControl* supply = GetCombo(kSupplyBoxes[index]);
        // Emptied first, because Refresh runs many times and would otherwise add the same entries
        // again.
        for (KSComboBoxControl* box : {reinforcements, supply})
            if (box)
                box->ClearAllItems();
        if (side) {
            if (reinforcements)
                for (const std::string& text : side->reinforcementTexts)
                    reinforcements->AddItem(text.c_str());
            if (supply)
                for (const char* text : kSupplyTexts)
                    supply->AddItem(text);
        }
        // The options may hold fewer sides than the details. A side without an entry shows no
        // selection (-1), and the entry is created only when the player picks something.
        const GNSideOptions* option =
            static_cast<size_t>(index) < m_options.sides.size() ? &m_options.sides[index] : nullptr;
        if (reinforcements)
            reinforcements->SetCurrentOption(side && option ? option->reinforcementChoice : -1);
        if (supply)
            supply->SetCurrentOption(side && option ? option->supplySchedule : -1);
    }
    auto* slider = dynamic_cast<KSSliderControl*>(GetControl(kDelaySlider));
    if (!m_hasDetails) {
        SetText(kDelayLabel, "");
        if (slider)
            slider->SetSelectedNotch(-1);
    } else {
        // Reached only with details; without them the radio buttons keep their last selection and
        // are merely disabled below.
        for (const WeatherButton& button : kWeatherButtons)
            if (auto* radio = dynamic_cast<KSRadioButtonControl*>(GetControl(button.id)))
                radio->Select(button.weather == m_options.weather);
        // Only the display is rounded to a notch. A stored delay of 0.6 shows as "Regular" but
        // stays 0.6 until the slider is moved.
        const int notch = NearestNotch(m_options.ordersDelay);
        if (slider)
            slider->SetSelectedNotch(notch);
        SetText(kDelayLabel, NotchText(notch));
    }
    const bool enabled = m_hasDetails && !m_locked;
    for (std::uint32_t id : {kReinforcementBoxes[0], kReinforcementBoxes[1], kSupplyBoxes[0], kSupplyBoxes[1],
                             kHistoricalWeather, kBetterWeather, kWorseWeather, kSeasonalWeather, kDelaySlider})
        if (KSControl* control = GetControl(id))
            control->Enable(enabled);
}

// A change handled here ends here; everything else, including a combo box that belongs to neither
// side, goes on to KSDialog. The options are updated before OnOptionsChanged, so an override reads
// the new values from GetOptions.
void ScenarioSetupDialog::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    // Grows the list on demand: a choice for side 1 with no entries yet makes two, side 0 with
    // default values.
    auto sideOption = [this](int side) -> GNSideOptions& {
        if (m_options.sides.size() <= static_cast<size_t>(side))
            m_options.sides.resize(static_cast<size_t>(side) + 1);
        return m_options.sides[static_cast<size_t>(side)];
    };
    if (code == kKSNotify_ComboOptionChanged && sender) {
        auto* box = dynamic_cast<KSComboBoxControl*>(sender);
        const int position = box ? box->GetCurrentOption() : -1;
        if (const int side = SideOfControl(kReinforcementBoxes, id); side >= 0) {
            sideOption(side).reinforcementChoice = position;
            OnOptionsChanged();
            return;
        }
        if (const int side = SideOfControl(kSupplyBoxes, id); side >= 0) {
            sideOption(side).supplySchedule = position;
            OnOptionsChanged();
            return;
        }
    }
    if (code == kKSNotify_RadioButtonClicked && sender) {
        for (const WeatherButton& button : kWeatherButtons)
            if (button.id == id) {
                m_options.weather = button.weather;
                OnOptionsChanged();
                return;
            }
    }
    // Needs no test of sender: a null one gives id 0, which is not the slider's.
    if (code == kKSNotify_SliderNotchChanged && id == kDelaySlider) {
        auto* slider = dynamic_cast<KSSliderControl*>(sender);
        const int notch = slider ? slider->GetSelectedNotch() : 0;
        SetText(kDelayLabel, NotchText(notch));
        m_options.ordersDelay = NotchValue(notch);
        OnOptionsChanged();
        return;
    }
    KSDialog::ReceiveNotification(code, sender);
}

SinglePlayerSetupDialog::SinglePlayerSetupDialog(ScenScenario& scenario, platform::Window* parent)
    : ScenarioSetupDialog(kTemplateId, parent)
{
    // The details must be in place before GetSideCommandId is asked for the default command, that
    // of side 0; it is -1 when there is none.
    GNScenarioDetails details;
    details.ReadFromScenario(scenario);
    GNScenarioOptions options;
    options.InitForNewGame(scenario);
    SetDetailsAndOptions(details, options);
    m_player.commandId = GetSideCommandId(0);
    SetLocked(false);
}

// The base fills the shared controls first. The play-as box is filled only here, as Refresh
// doesn't touch it, so a later SetLocked leaves its enabled state alone.
void SinglePlayerSetupDialog::OnInitDialog()
{
    ScenarioSetupDialog::OnInitDialog();
    if (KSComboBoxControl* playAs = GetCombo(kPlayAs)) {
        playAs->ClearAllItems();
        std::vector<std::string> sides;
        GetSideList(sides);
        for (const std::string& text : sides)
            playAs->AddItem(text.c_str());
        // Selects by command id, so the box shows the default set in the constructor.
        playAs->SetCurrentOption(FindSideOfCommand(m_player.commandId));
        playAs->Enable(!IsLocked());
    }
    if (platform::Window* window = GetWindow())
        window->SetText("New Scenario Options");
    SetText(platform::IDOK, "Begin Scenario");
    SetText(1563, "Scenario:");
    SetText(1564, "Scenario Options");
    // Comes last, when the lists, selections and texts are all set.
    NotifySessionDialogReady(*this);
}

void SinglePlayerSetupDialog::ReceiveNotification(int code, KSControl* sender)
{
    // The side played is kept in m_player, not in the scenario options, so this change neither
    // reaches the base nor calls OnOptionsChanged.
    if (code == kKSNotify_ComboOptionChanged && sender && sender->GetControlID() == kPlayAs) {
        auto* box = dynamic_cast<KSComboBoxControl*>(sender);
        m_player.commandId = GetSideCommandId(box ? box->GetCurrentOption() : -1);
        return;
    }
    ScenarioSetupDialog::ReceiveNotification(code, sender);
}
