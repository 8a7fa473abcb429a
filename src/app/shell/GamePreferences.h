#pragma once
// "preferences.cfg": the player's 13 display values (label kind, unit filter,
// intel filter, report level, display lines, range rings, five shown flags,
// sound volume notch, military symbols), one decimal line each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZRMapViewOptions;

struct GamePreferenceValues {
    static constexpr int kCount = 13;
    static constexpr size_t kMaxTokenLength = 79;
    // One entry per value read, in file order; an empty entry is a token too
    // long to be a number. At most 13.
    std::vector<std::optional<int32_t>> values;
};

// The values of the text: tokens of non-blank characters read as "/port"
// reads its number, each at most 79 characters.
GamePreferenceValues ParseGamePreferences(const std::string& text);

// The 13 lines written from the options, the report level and the volume notch.
std::string FormatGamePreferences(const ZRMapViewOptions& options, int32_t reportLevel, int32_t volumeNotch);

// What applying changed and what it refused (one text per refused value).
struct GamePreferenceResult {
    std::vector<std::string> refused;
};
// Applies the values present in order; a value outside its option's range
// leaves that option as it was.
GamePreferenceResult ApplyGamePreferences(const GamePreferenceValues& values, ZRMapViewOptions& options,
                                          int32_t& reportLevel, int32_t& volumeNotch, bool& militarySymbols);
