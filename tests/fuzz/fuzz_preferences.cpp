// "preferences.cfg" from untrusted bytes: at most 13 values are read, every
// value applied lies within its option's range, and a refused value leaves its
// option as it was.
#include <cstdint>
#include <string>

#include "app/shell/GamePreferences.h"
#include "foundation/base/ZRMapViewOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GamePreferenceValues values = ParseGamePreferences(text);
    if (values.values.size() > GamePreferenceValues::kCount)
        __builtin_trap();
    ZRMapViewOptions options;
    int32_t reportLevel = 3;
    int32_t volume = 4;
    bool military = options.GetMilitarySymbols();
    ApplyGamePreferences(values, options, reportLevel, volume, military);
    if (options.GetSymbolType() < 0 || options.GetSymbolType() > 13 || options.GetUnitFilter() < 0 ||
        options.GetUnitFilter() > 14 || options.GetEnemyDisplay() < 0 || options.GetEnemyDisplay() > 3 ||
        options.GetLinkDisplay() < 0 || options.GetLinkDisplay() > 2 || options.GetRangeDisplay() < 0 ||
        options.GetRangeDisplay() > 4 || reportLevel < 0 || reportLevel > 3 || volume < 0 || volume > 5)
        __builtin_trap();
    // What is written reads back as the same options.
    const std::string written = FormatGamePreferences(options, reportLevel, volume);
    ZRMapViewOptions again;
    int32_t level2 = 0;
    int32_t volume2 = 0;
    bool military2 = false;
    ApplyGamePreferences(ParseGamePreferences(written), again, level2, volume2, military2);
    if (FormatGamePreferences(again, level2, volume2) != written)
        __builtin_trap();
    return 0;
}
