/*
 * Turns the player's display settings into text and back, and puts them into a ZRMapViewOptions.
 * Parsing only splits and converts; range checks wait until the values are applied. A value
 * carries no label in the text, so its position alone says which setting it is, and the name
 * table, the writer and the applying switch must keep one order. The report level and the volume
 * notch travel beside the options object as separate arguments.
 */
#include "app/shell/GamePreferences.h"

#include <cctype>
#include <climits>
#include <sstream>

#include "foundation/base/ZRMapViewOptions.h"

namespace {

// As the command line reads "/port": blanks, one sign, digits up to the first
// other character; 0 without a digit.
int32_t PreferencesLeadingNumber(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The cap is one above INT32_MAX so that the lowest negative number survives, and 64 bits hold
    // ten times the cap without overflow. "9999999999" ends as 2147483647, "-9999999999" as
    // -2147483648.
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// Indexed by the value's position, for the refusal texts; a new setting needs its name at the same
// place as its case in ApplyGamePreferences.
const char* const kNames[GamePreferenceValues::kCount] = {
    "unit label kind", "unit filter",      "intel filter",  "report level",     "display lines",
    "range rings",     "grid",             "units",         "eliminated units", "objectives",
    "tasks",           "sound volume",     "military symbols"};

} // namespace

// Short text gives fewer entries and empty text none; tokens after the thirteenth are not read.
GamePreferenceValues ParseGamePreferences(const std::string& text)
{
    GamePreferenceValues result;
    size_t i = 0;
    while (result.values.size() < GamePreferenceValues::kCount) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // An overlong token still takes its place as an empty entry. Dropping it would shift each
        // later value onto the wrong setting.
        if (i - start > GamePreferenceValues::kMaxTokenLength)
            result.values.emplace_back();
        else
            result.values.emplace_back(PreferencesLeadingNumber(text.substr(start, i - start)));
    }
    return result;
}

std::string FormatGamePreferences(const ZRMapViewOptions& options, int32_t reportLevel, int32_t volumeNotch)
{
    std::ostringstream out;
    const int32_t values[GamePreferenceValues::kCount] = {
        options.GetSymbolType(),       options.GetUnitFilter(),       options.GetEnemyDisplay(),
        reportLevel,                   options.GetLinkDisplay(),      options.GetRangeDisplay(),
        options.GetGrid() ? 1 : 0,     options.GetUnits() ? 1 : 0,    options.GetEliminatedUnits() ? 1 : 0,
        options.GetObjectives() ? 1 : 0, options.GetTasks() ? 1 : 0,  volumeNotch,
        options.GetMilitarySymbols() ? 1 : 0};
    // The line ends count as blanks for ParseGamePreferences, so this text reads back as the same
    // 13 numbers.
    for (int32_t value : values)
        out << value << "\r\n";
    return out.str();
}

GamePreferenceResult ApplyGamePreferences(const GamePreferenceValues& values, ZRMapViewOptions& options,
                                          int32_t& reportLevel, int32_t& volumeNotch, bool& militarySymbols)
{
    GamePreferenceResult result;
    // Settings past the end of a short list keep their state. The second bound protects kNames,
    // since the vector is public and can be filled elsewhere.
    for (size_t line = 0; line < values.values.size() && line < GamePreferenceValues::kCount; ++line) {
        const std::optional<int32_t>& entry = values.values[line];
        // A unit filter of 15 gives "preferences.cfg: the unit filter 15 is not taken".
        auto refuse = [&](const std::string& why) {
            result.refused.push_back(std::string("preferences.cfg: the ") + kNames[line] + " " + why +
                                     " is not taken");
        };
        if (!entry) {
            refuse("value longer than 79 characters");
            continue;
        }
        const int32_t v = *entry;
        auto inRange = [&](int32_t low, int32_t high) {
            if (v >= low && v <= high)
                return true;
            refuse(std::to_string(v));
            return false;
        };
        switch (line) {
        case 0:
            if (inRange(0, 13))
                options.SetSymbolType(v);
            break;
        case 1:
            if (inRange(0, 14))
                options.SetUnitFilter(v);
            break;
        // 6 becomes 2. The loop ends only if NextEnemyDisplay comes round to the wanted value, so
        // the modulus must match its cycle; the same holds for the two display cases below.
        case 2:
            // Stepped on from the new view's value to the value modulo 4; a
            // negative value leaves it.
            if (v >= 0)
                while (options.GetEnemyDisplay() != v % 4)
                    options.NextEnemyDisplay();
            break;
        case 3:
            // A negative remainder would be no level at all.
            if (v >= 0)
                reportLevel = v % 4;
            else
                refuse(std::to_string(v));
            break;
        case 4:
            if (v >= 0)
                while (options.GetLinkDisplay() != v % 3)
                    options.NextLinkDisplay();
            break;
        case 5:
            if (v >= 0)
                while (options.GetRangeDisplay() != v % 5)
                    options.NextRangeDisplay();
            break;
        // For the flags any number but 0 means shown, negative ones too; a token without digits
        // reads as 0 and hides.
        case 6:
            options.SetGrid(v != 0);
            break;
        case 7:
            options.SetUnits(v != 0);
            break;
        case 8:
            options.SetEliminatedUnits(v != 0);
            break;
        case 9:
            options.SetObjectives(v != 0);
            break;
        case 10:
            options.SetTasks(v != 0);
            break;
        case 11:
            if (inRange(0, 5))
                volumeNotch = v;
            break;
        // The caller's flag takes the value in any case, while the options are toggled only when
        // they differ, as toggling equal states would reverse the setting.
        case 12:
            militarySymbols = v != 0;
            if (options.GetMilitarySymbols() != militarySymbols)
                options.ToggleMilitarySymbols();
            break;
        default:
            break;
        }
    }
    return result;
}
