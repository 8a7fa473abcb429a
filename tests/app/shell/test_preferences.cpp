// "preferences.cfg": the 13 values written and read back, the stepping lines,
// and a damaged file: long tokens, values outside their range and a short
// file leave the options they would have set as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/shell/GamePreferences.h"
#include "foundation/base/ZRMapViewOptions.h"

namespace {

// Holds everything a preferences file can change. Report level 3 and volume 4 are the starting
// values, so a refused or absent line shows up as 3 or 4 later on.
struct Applied {
    ZRMapViewOptions options;
    int32_t reportLevel = 3;
    int32_t volume = 4;
    bool military = true;
    GamePreferenceResult result;
};

// Parses the text and applies it to fresh options. The report level, the volume and the military
// flag are passed as variables of their own, next to the view options.
Applied Apply(const std::string& text)
{
    Applied applied;
    // Starts from the view's own setting, so a refused last value leaves both the same.
    applied.military = applied.options.GetMilitarySymbols();
    applied.result = ApplyGamePreferences(ParseGamePreferences(text), applied.options, applied.reportLevel,
                                          applied.volume, applied.military);
    return applied;
}

// Ends each value with a carriage return and line feed, the form FormatGamePreferences writes: "7"
// and "3" give "7\r\n3\r\n".
std::string Lines(std::initializer_list<const char*> values)
{
    std::string text;
    for (const char* v : values)
        text += std::string(v) + "\r\n";
    return text;
}

} // namespace

TEST(GamePreferences, ThirteenZerosClearEveryValue)
{
    // Report level and volume start at 3 and 4, so reading 0 shows that these lines were applied.
    const Applied a = Apply(Lines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(a.options.GetSymbolType(), 0);
    EXPECT_EQ(a.options.GetUnitFilter(), 0);
    EXPECT_EQ(a.options.GetEnemyDisplay(), 0);
    EXPECT_EQ(a.reportLevel, 0);
    EXPECT_EQ(a.options.GetLinkDisplay(), 0);
    EXPECT_EQ(a.options.GetRangeDisplay(), 0);
    EXPECT_FALSE(a.options.GetGrid());
    EXPECT_FALSE(a.options.GetUnits());
    EXPECT_FALSE(a.options.GetEliminatedUnits());
    EXPECT_FALSE(a.options.GetObjectives());
    EXPECT_FALSE(a.options.GetTasks());
    EXPECT_EQ(a.volume, 0);
    EXPECT_FALSE(a.military);
    EXPECT_FALSE(a.options.GetMilitarySymbols());
    EXPECT_TRUE(a.result.refused.empty());
}

TEST(GamePreferences, TheSteppedValuesAreTakenModuloTheirCounts)
{
    // The stepped values wrap: 6 modulo 4 is 2, 7 modulo 4 is 3, 5 modulo 3 is 2 and 9 modulo 5 is
    // 4. The first two values and the volume do not wrap; 13, 14 and 5 are taken as they are.
    const Applied a = Apply(Lines({"13", "14", "6", "7", "5", "9", "1", "1", "1", "1", "1", "5", "1"}));
    EXPECT_EQ(a.options.GetSymbolType(), 13);
    EXPECT_EQ(a.options.GetUnitFilter(), 14);
    EXPECT_EQ(a.options.GetEnemyDisplay(), 2);
    EXPECT_EQ(a.reportLevel, 3);
    EXPECT_EQ(a.options.GetLinkDisplay(), 2);
    EXPECT_EQ(a.options.GetRangeDisplay(), 4);
    EXPECT_EQ(a.volume, 5);
    EXPECT_TRUE(a.military);
    // Negative stepping values leave the new view's values.
    const Applied negative = Apply(Lines({"0", "0", "-1", "0", "-2", "-3"}));
    // An untouched view supplies the expected values, so the test does not repeat the defaults.
    // The text above stops after six values, the last of them the range display.
    const ZRMapViewOptions fresh;
    EXPECT_EQ(negative.options.GetEnemyDisplay(), fresh.GetEnemyDisplay());
    EXPECT_EQ(negative.options.GetLinkDisplay(), fresh.GetLinkDisplay());
    EXPECT_EQ(negative.options.GetRangeDisplay(), fresh.GetRangeDisplay());
}

TEST(GamePreferences, WrittenValuesReadBackTheSame)
{
    ZRMapViewOptions options;
    options.SetSymbolType(7);
    options.SetUnitFilter(3);
    options.NextEnemyDisplay();
    options.NextLinkDisplay();
    options.SetGrid(true);
    options.SetTasks(false);
    // The last two arguments are the report level 2 and the volume 1.
    const std::string text = FormatGamePreferences(options, 2, 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    EXPECT_NE(text.find("7\r\n3\r\n"), std::string::npos);
    const Applied a = Apply(text);
    // Formatting the values read back must give the same text, which compares all 13 at once.
    EXPECT_EQ(FormatGamePreferences(a.options, a.reportLevel, a.volume), text);
    EXPECT_TRUE(a.result.refused.empty());
}

// Out of range or too long: that option stays and the refusal is reported;
// the others are applied. A short file applies as far as it goes.
TEST(GamePreferences, BadValuesLeaveTheirOptionsAndAShortFileAppliesAsFarAsItGoes)
{
    // 100 digits, well over the limit of 79 characters for one token.
    const std::string longToken(100, '7');
    const Applied a =
        Apply(Lines({"14", "15", "1", "-1", "1", "1", "0", "0", "0", "0", "0", "6", longToken.c_str()}));
    const ZRMapViewOptions fresh;
    EXPECT_EQ(a.options.GetSymbolType(), fresh.GetSymbolType());
    EXPECT_EQ(a.options.GetUnitFilter(), fresh.GetUnitFilter());
    EXPECT_EQ(a.options.GetEnemyDisplay(), 1);
    EXPECT_EQ(a.reportLevel, 3);
    EXPECT_EQ(a.volume, 4);
    EXPECT_EQ(a.military, fresh.GetMilitarySymbols());
    // The five are 14, 15, the report level -1, the volume 6 and the long token. They are listed
    // in file order, so the first concerns the label kind and the last the token's length. The
    // limits just below are accepted: 13, 14 and volume 5 pass in the test above.
    ASSERT_EQ(a.result.refused.size(), 5u);
    EXPECT_NE(a.result.refused[0].find("unit label kind 14"), std::string::npos) << a.result.refused[0];
    EXPECT_NE(a.result.refused[4].find("longer than 79"), std::string::npos) << a.result.refused[4];

    // Bare line feeds separate values too. Values that are absent count as unchanged and not as
    // refused.
    const Applied shortFile = Apply("5\n2\n");
    EXPECT_EQ(shortFile.options.GetSymbolType(), 5);
    EXPECT_EQ(shortFile.options.GetUnitFilter(), 2);
    EXPECT_EQ(shortFile.options.GetEnemyDisplay(), fresh.GetEnemyDisplay());
    EXPECT_EQ(shortFile.reportLevel, 3);
    EXPECT_TRUE(shortFile.result.refused.empty());

    // A token of exactly 79 characters is still a number; more than 13 values are not read.
    const std::string edge = std::string(77, '0') + "12";
    // 77 zeros and "12" make 79 characters. The leading zeros do not alter the number, and the
    // text needs no line end after its last value.
    EXPECT_EQ(Apply(edge).options.GetSymbolType(), 12);
    std::string many;
    for (int i = 0; i < 15; ++i)
        many += "1 ";
    // Spaces separate values as well, and the last two of the 15 are dropped.
    EXPECT_EQ(ParseGamePreferences(many).values.size(), 13u);
}
