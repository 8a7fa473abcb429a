/*
 * Edits a weather region: six probabilities for each of three weather types, and a grid with one
 * row per day. OnInitDialog copies the weights into rows and puts the grid in place; the combo's
 * selection then decides which row DoDataExchange shows or reads. An edit losing focus stores its
 * value in that row, and choosing another type shows the other row. The region itself is written
 * in OnOK, first the days through the grid's CommitToRegion and then the three rows of weights.
 */
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/PlotwrightResources.h"

#include "display/media/text/TextConversions.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "foundation/base/ZRAlert.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"

#include <algorithm>
#include <cstdio>

namespace {

// The order is the type number: the combo's position indexes rows and is passed to the region as
// the type.
constexpr const char* kTypeNames[] = {"Better Weather", "Worse Weather", "Seasonal Weather"};
constexpr int kSunriseColumn = 3, kSunsetColumn = 4, kMinColumn = 5, kMaxColumn = 6;

// Turns a position from 0 to 5 into a field of the row, unchecked. The order has to match
// kProbabilityEdits and the labels in the template, or a value would land in the wrong weight. The
// reference lets the caller write into the row.
CPodFloat& WeightAt(WeatherPatternWeights& row, int position)
{
    CPodFloat* const fields[] = {&row.persistWeight, &row.clearWeight,    &row.rainWeight,
                                 &row.lateRainWeight, &row.fogWeight, &row.snowWeight};
    return *fields[position];
}

std::string ProbabilityText(CPodFloat value)
{
    char text[48];
    // Raw values count 4096 as 1.0, so 2048 is shown as 0.50 and 410 as 0.10.
    std::snprintf(text, sizeof text, "%1.2f", static_cast<double>(value.GetRaw()) / 4096.0);
    return text;
}

GridTextEditCell* RightAlignedEditCell(const std::string& text)
{
    auto* cell = new GridTextEditCell(text);
    cell->alignment = 1;
    return cell;
}

} // namespace

// ---- the grid ----

std::string PWWeatherPatternGridCtrl::HourText(int hour)
{
    char text[24];
    std::snprintf(text, sizeof text, "%s%d:00", hour < 10 ? "0" : "", hour);
    return text;
}

// Reads the text as hours and minutes run together and drops the minutes: "06:30" becomes 0630 and
// gives 6, "18.45" gives 18. Text that does not read gives 0, which lies outside both ranges in
// CommitToRegion and so leads to the warning there.
int PWWeatherPatternGridCtrl::ReadHourText(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ':' && c != ';' && c != '.' && c != ',')
            digits += c;
    // more than four digits is no clock time, and would not fit the number read
    const auto first = digits.find_first_not_of(" \t");
    // Blanks around the number do not count towards the four characters allowed.
    const auto last = digits.find_last_not_of(" \t");
    if (first != std::string::npos && last - first + 1 > 4)
        return 0;
    std::int32_t n = 0;
    if (!TextToInt(digits.c_str(), n) || n < 0 || n > 2399)
        return 0;
    return n / 100;
}

void PWWeatherPatternGridCtrl::OnCreated()
{
    const std::pair<const char*, std::int32_t> columnsOf[kColumns] = {
        {"", 35}, {"Pattern", 90}, {"Ground", 90}, {"Sunrise", 55}, {"Sunset", 55}, {"MinTemp", 60}, {"MaxTemp", 60}};
    for (const auto& [title, width] : columnsOf)
        AddHeaderColumn(title, width, -1);
    InsertColumns(kColumns, -1);
    int row = 0;
    // Rows follow the order of the region's days, and CommitToRegion relies on this to pair each
    // row with its day again. Only the first column shows a number counted from 1.
    for (const ScenDailyWeather& day : region.GetDays()) {
        InsertRows(1, -1);
        SetCell(GetCellIndex(0, row), new GridTextCell(IntToText(row + 1), 0));
        SetCell(GetCellIndex(1, row), new FPWeatherPatternGridCell(day.GetPattern()));
        SetCell(GetCellIndex(2, row), new FPGroundConditionGridCell(day.GetGroundType()));
        SetCell(GetCellIndex(kSunriseColumn, row), RightAlignedEditCell(HourText(day.GetSunriseHour())));
        SetCell(GetCellIndex(kSunsetColumn, row), RightAlignedEditCell(HourText(day.GetSunsetHour())));
        SetCell(GetCellIndex(kMinColumn, row), RightAlignedEditCell(IntToText(day.GetMinTemperature())));
        SetCell(GetCellIndex(kMaxColumn, row), RightAlignedEditCell(IntToText(day.GetMaxTemperature())));
        ++row;
    }
}

// Gives an empty string when the cell is missing or is not a text cell, so callers need no check
// of their own.
std::string PWWeatherPatternGridCtrl::CellText(int column, int row) const
{
    const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(column, row)));
    return cell ? cell->GetText() : std::string{};
}

// Writes each row into its day and returns whether a sunrise or sunset had to be moved. Walks days
// and rows together and stops at the shorter of the two.
bool PWWeatherPatternGridCtrl::CommitToRegion()
{
    bool adjusted = false;
    int row = 0;
    for (ScenDailyWeather& day : region.GetDays()) {
        if (row >= GetRowCount())
            break;
        // If the cell is not a combo, the day keeps its pattern; the ground type is treated the
        // same way.
        if (const auto* pattern = dynamic_cast<const GridComboCell*>(GetCell(GetCellIndex(1, row))))
            day.SetPattern(pattern->GetCurrentIndex());
        if (const auto* ground = dynamic_cast<const GridComboCell*>(GetCell(GetCellIndex(2, row))))
            day.SetGroundType(ground->GetCurrentIndex());
        const int rawSunrise = ReadHourText(CellText(kSunriseColumn, row));
        const int rawSunset = ReadHourText(CellText(kSunsetColumn, row));
        // A sunrise typed as 12:00 becomes 10, and one that did not read arrives as 0 and becomes
        // 2. The raw hours are kept for the comparison that decides on the warning.
        const int sunrise = std::clamp(rawSunrise, 2, 10);
        const int sunset = std::clamp(rawSunset, 14, 22);
        adjusted = adjusted || sunrise != rawSunrise || sunset != rawSunset;
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        // A temperature that does not read counts as 0, without a warning.
        if (!TextToInt(CellText(kMinColumn, row).c_str(), minimum))
            minimum = 0;
        if (!TextToInt(CellText(kMaxColumn, row).c_str(), maximum))
            maximum = 0;
        day.SetSunriseHour(sunrise);
        day.SetSunsetHour(sunset);
        day.SetMaxTemperature(maximum);
        // The minimum never exceeds the maximum: 15 typed against a maximum of 10 is stored as 10.
        day.SetMinTemperature(std::min(minimum, maximum));
        ++row;
    }
    // One warning covers all rows, and it comes after the adjusted hours have been stored.
    if (adjusted) {
        platform::Beep();
        ZRWarning("Sunrise must be between 0200 and 1000 and sunset must be between 1400 and 2200. The values have "
                  "been adjusted to within these bounds.");
    }
    // The region is marked as changed even if every value was the same as before.
    region.SetChanged();
    return adjusted;
}

// ---- the dialog ----

PWWeatherDialog::PWWeatherDialog(ScenWeatherRegion& region) : region(region)
{
    AttachItem(kTypeCombo, typeCombo);
    // Ties edit i to id i, the same position that WeightAt takes.
    for (std::size_t i = 0; i < edits.size(); ++i)
        AttachItem(kProbabilityEdits[i], edits[i]);
}

bool PWWeatherDialog::OnInitDialog()
{
    // Adding the names in type order makes the combo's index equal to the row's. The weights are
    // copied, so typing does not reach the region before OnOK.
    for (int type = 0; type < kDialogTypes; ++type) {
        typeCombo.AddString(kTypeNames[type]);
        rows[static_cast<std::size_t>(type)] = region.GetPatternWeights(type);
    }
    if (!grid)
        grid = std::make_unique<PWWeatherPatternGridCtrl>(region);
    grid->ReplaceDialogItem(kGridPlaceholder, *this);
    // The selection must be set before the exchange: DoDataExchange returns at once when no type
    // is selected, and the edits would stay empty.
    typeCombo.SetCurSel(0);
    UpdateData(false);
    return true;
}

// Works on the selected type only. On reading, an accepted value is stored and its text left as
// typed; a rejected one falls through to the line that also serves for showing, which puts the
// stored value back in the edit.
void PWWeatherDialog::DoDataExchange(platform::DataExchange& exchange)
{
    const int type = typeCombo.GetCurSel();
    if (type < 0 || type >= kDialogTypes)
        return;
    WeatherPatternWeights& row = rows[static_cast<std::size_t>(type)];
    for (int position = 0; position < 6; ++position) {
        platform::EditControl& edit = edits[static_cast<std::size_t>(position)];
        CPodFloat& stored = WeightAt(row, position);
        if (exchange.saveAndValidate) {
            // The test x == x fails only for a value that is not a number, which is turned away
            // like unreadable text.
            double x = 0;
            // a value beyond the fixed point's range would wrap into a wrong weight
            if (TextToReal(edit.GetWindowText().c_str(), x) && x == x && x <= kLargestProbability) {
                const CPodFloat typed(x);
                // The sign is tested after conversion to fixed point, so a negative weight is
                // refused and the old one shown again.
                if (typed.GetRaw() >= 0) {
                    stored = typed;
                    continue;
                }
            }
        }
        edit.SetWindowText(ProbabilityText(stored));
    }
}

void PWWeatherDialog::OnOK()
{
    // The result only says whether hours were adjusted; the dialog closes either way.
    if (grid)
        grid->CommitToRegion();
    // Pressing Enter can reach this point while an edit still has the focus, before any
    // EN_KILLFOCUS has stored its text, so the page is read once more.
    UpdateData(true);
    // All three types are written, including those that were never shown.
    for (int type = 0; type < kDialogTypes; ++type)
        region.SetPatternWeights(type, rows[static_cast<std::size_t>(type)]);
    EndDialog(platform::IDOK);
}

platform::LResult PWWeatherDialog::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        if (id == kTypeCombo && code == platform::CBN_SELCHANGE) {
            // The combo already holds the new type here. Reading the edits at this point would
            // store the old type's numbers in the new type's row, so the page is only shown; the
            // old values were stored when their edit lost the focus.
            UpdateData(false);
            return 0;
        }
        // The notice code alone is not enough, since other controls may send it; only the six
        // probability edits lead to a read.
        if (code == platform::EN_KILLFOCUS &&
            std::find(kProbabilityEdits.begin(), kProbabilityEdits.end(), id) != kProbabilityEdits.end()) {
            UpdateData(true);
            return 0;
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

namespace {

namespace st = platform::styles;

} // namespace

void AddWeatherDialogTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(PWWeatherDialog::kTemplate, "Weather", {0, 0, 346, 300});
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    add(platform::DialogItem("STATIC", "Weather type", -1, st::SS_LEFT, {7, 9, 60, 19}));
    add(platform::DialogItem("COMBOBOX", "", PWWeatherDialog::kTypeCombo, st::CBS_DROPDOWNLIST | st::WS_VSCROLL | st::WS_TABSTOP,
                    {62, 7, 170, 70}));
    // In the order of WeightAt: "Stable" labels persistWeight.
    const char* labels[] = {"Stable Probability", "Clear Probability",     "Rain Probability",
                            "Late Rain Probability", "Fog Probability", "Snow Probability"};
    for (int position = 0; position < 6; ++position) {
        const std::int32_t column = position % 2;
        const std::int32_t line = position / 2;
        const std::int32_t x = 7 + column * 170;
        const std::int32_t y = 26 + line * 16;
        add(platform::DialogItem("STATIC", labels[position], -1, st::SS_LEFT, {x, y + 2, x + 80, y + 12}));
        add(platform::DialogItem("EDIT", "", PWWeatherDialog::kProbabilityEdits[static_cast<std::size_t>(position)],
                        st::WS_BORDER | st::WS_TABSTOP, {x + 82, y, x + 140, y + 12}));
    }
    add(platform::DialogItem("STATIC",
                    "\"Stable\" weather will duplicate the previous day's weather pattern.  Each day the probability of "
                    "stable weather decreases by 0.05 no matter what value you enter here.",
                    -1, st::SS_LEFT, {7, 76, 339, 96}));
    // Marks the area for the grid; OnInitDialog replaces this item with the real control, so its
    // id has to stay in step with kGridPlaceholder.
    add(platform::DialogItem("STATIC", "", PWWeatherDialog::kGridPlaceholder, st::SS_LEFT, {13, 109, 333, 246}));
    add(platform::DialogItem("STATIC", "Note that sunrise and sunset times are rounded down to the nearest hour.", -1,
                    st::SS_LEFT, {13, 248, 333, 258}));
    // last, so that it lies under the grid and the note it frames
    add(platform::DialogItem("BUTTON", "Historical Weather", -1, st::BS_GROUPBOX, {7, 98, 339, 262}));
    // As the default button, this one also answers the Enter key.
    add(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {226, 272, 280, 286}));
    add(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {285, 272, 339, 286}));
    module.dialogs[t.id] = t;
}
