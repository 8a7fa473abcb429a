/*
 * Exercises a scenario summary as raw record bytes, as a record in a database, and as the source
 * of the play and load verdicts. Byte tests start from one filled sample, encode it with a test
 * helper at a chosen record version, and compare what ReadBytes recovers or refuses. The database
 * test goes from FillFrom through Write to Read, with a process-wide text filter set only around
 * the write. Summaries that are read into start out default, so a field absent from the record
 * shows its default value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/pod/CPodTextFilter.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenarioSummary.h"
#include "support/ScenarioBuilder.h"

namespace {

// Fields hold non-default values, so one lost in reading shows up. The extra texts' lengths, 1 and
// 2, are also built into an offset in the malformed-blob test; change both together.
ScenarioSummary Sample()
{
    ScenarioSummary summary;
    summary.savedByVersion = {4, 1, 230};
    summary.requiredVersion = {3, 0, 90};
    summary.name = "Bridge";
    summary.briefing = "Take the bridge.";
    summary.duration = ZRDuration(2880);
    summary.mapName = "Valley";
    summary.mapFileName = "Valley.hbm";
    summary.estabFileName = "Armies.hbe";
    summary.hiddenFromList = 1;
    summary.extraTexts = {"x", "yz"};
    return summary;
}

TEST(ScenarioSummary, ReadsEveryRecordVersion)
{
    const ScenarioSummary written = Sample();
    for (int32_t version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = scentest::WriteSummaryRecord(version, written);
        ScenarioSummary read;
        ASSERT_TRUE(read.ReadBytes(bytes.data(), bytes.size()));
        EXPECT_EQ(read.savedByVersion, written.savedByVersion);
        EXPECT_EQ(read.requiredVersion, written.requiredVersion);
        EXPECT_EQ(read.name, "Bridge");
        EXPECT_EQ(read.briefing, "Take the bridge.");
        EXPECT_EQ(read.duration.GetMinutes(), 2880u);
        // Fields newer than the record's version keep their defaults. A version 3 record, for
        // example, yields the map name but no file names, hidden flag 0 and two extra texts.
        EXPECT_EQ(read.mapName, version >= 3 ? "Valley" : "");
        EXPECT_EQ(read.mapFileName, version >= 5 ? "Valley.hbm" : "");
        EXPECT_EQ(read.estabFileName, version >= 5 ? "Armies.hbe" : "");
        EXPECT_EQ(read.hiddenFromList, version >= 4 ? 1 : 0);
        EXPECT_EQ(read.extraTexts.size(), version >= 2 ? 2u : 0u);
    }
    // This program writes record version 5, and reads its own bytes back.
    const std::vector<uint8_t> own = written.ToBytes();
    // Whole-buffer equality pins field order and widths as well as values.
    EXPECT_EQ(own, scentest::WriteSummaryRecord(5, written));
}

TEST(ScenarioSummary, MalformedBlobsAreRefusedBeforeAnyAllocation)
{
    const std::vector<uint8_t> good = scentest::WriteSummaryRecord(5, Sample());
    ScenarioSummary read;
    // Every truncation of a good record is refused.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(read.ReadBytes(good.data(), n)) << n;
    // Many of the refused prefixes contain the complete name, yet it is still empty: a failed read
    // leaves it untouched.
    EXPECT_EQ(read.name, "");

    // Overwrites four bytes of a copy, low byte first. The unsigned cast makes -1 become FF FF FF
    // FF without shifting a negative number.
    auto withInt = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return bytes;
    };
    // Eight 4-byte values, 32 bytes, come before the name's length. The extra-text count is found
    // from the end instead: two 4-byte lengths, 1 + 2 text bytes and the count itself put it 15
    // bytes before the end.
    const size_t nameLength = 4 * 8;
    // A negative length, a length of 1048576, and an extra-text count the rest cannot hold.
    for (const std::vector<uint8_t>& bad : {withInt(nameLength, -1), withInt(nameLength, 1048576),
                                            withInt(good.size() - 4 * 2 - 1 - 2 - 4, 0x40000000)})
        EXPECT_FALSE(read.ReadBytes(bad.data(), bad.size()));
    // The longest text accepted is 1048575 bytes.
    ScenarioSummary longest = Sample();
    // One byte below the 1048576 refused above, so the two cases fix the limit from both sides.
    longest.briefing.assign(1048575, 'b');
    const std::vector<uint8_t> bytes = longest.ToBytes();
    EXPECT_TRUE(read.ReadBytes(bytes.data(), bytes.size()));
}

TEST(ScenarioSummary, VersionChecksCompareBuildNumbersOnly)
{
    struct Case {
        ProgramVersion saved;
        ProgramVersion required;
        bool accepted;
        const char* playMessage;
        const char* loadMessage;
    };
    // The saved build may be at most 235 and the required build at least 87. Row two passes
    // despite major version 5, since 200 is below 235; rows three and four each miss a limit by
    // one. The "or later" message quotes the saved version, not the required one.
    const Case cases[] = {
        {{4, 1, 235}, {4, 1, 235}, true, "", ""},
        {{5, 0, 200}, {3, 0, 87}, true, "", ""},
        {{4, 1, 240}, {4, 1, 235}, false,
         "Sorry, this scenario requires version 4.1.240 or later of Halberd to play.",
         "Sorry, this scenario requires version 4.1.240 or later of the Halberd Plotwright."},
        {{4, 1, 235}, {3, 0, 86}, false, "Sorry, this scenario is too old to be played in this version of Halberd.",
         "Sorry, this scenario is too old to be loaded in this version of the Halberd Plotwright."},
    };
    for (const Case& c : cases) {
        ScenarioSummary summary;
        summary.savedByVersion = c.saved;
        summary.requiredVersion = c.required;
        // An accepted summary leaves both messages empty.
        std::string play;
        std::string load;
        EXPECT_EQ(summary.CheckPlayable(play), c.accepted);
        EXPECT_EQ(summary.CheckLoadable(load), c.accepted);
        EXPECT_EQ(play, c.playMessage);
        EXPECT_EQ(load, c.loadMessage);
    }
    EXPECT_EQ(kProgramVersion.ToText(), "4.1.235");
    EXPECT_EQ(kOldestReadableVersion.ToText(), "3.0.87");
}

class UpperFilter : public CPodTextFilter {
public:
    void Filter(std::string& text) override
    {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    }
};

TEST(ScenarioSummary, WriteFillsFromTheScenarioAndFiltersNameAndBriefing)
{
    scentest::ScenarioBuilder builder;
    builder.Settings("Bridge", scentest::At(1944, 6, 5, 6, 0), scentest::At(1944, 6, 5, 17, 59), "hold");
    builder.Root().SetEstabFileName("Armies.hbe");
    ScenarioSummary summary;
    summary.extraTexts = {"dropped"};
    summary.FillFrom(builder.Root());
    // From 6:00 to 17:59 is 719 minutes; the summary holds one more.
    EXPECT_EQ(summary.duration.GetMinutes(), 720u);
    EXPECT_EQ(summary.summaryKind, 2);
    EXPECT_TRUE(summary.extraTexts.empty());

    UpperFilter filter;
    // The filter is a local object reached through a global pointer, so it must be unset before
    // the test ends. Unsetting it before Read also proves that the capitals were stored by Write.
    SetArchiveTextFilter(&filter);
    summary.Write(builder.Database());
    SetArchiveTextFilter(nullptr);

    ScenarioSummary read;
    ASSERT_TRUE(read.Read(builder.Database()));
    EXPECT_EQ(read.name, "BRIDGE");
    EXPECT_EQ(read.briefing, "HOLD");
    // Mixed case survives here: file names bypass the filter.
    EXPECT_EQ(read.estabFileName, "Armies.hbe");
    EXPECT_EQ(read.savedByVersion, kProgramVersion);
    // The object's own texts are not changed by the filter.
    EXPECT_EQ(summary.name, "Bridge");

    // A database without a summary record makes Read return false.
    CPodDatabase empty;
    EXPECT_FALSE(read.Read(empty));
}

} // namespace
