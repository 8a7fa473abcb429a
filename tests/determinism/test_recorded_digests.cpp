// The state digest of every minute of the demo's two days, of the dense
// battle's first six hours and of the demo scaled to a thousand units' first
// two hours, against the digests recorded in tests/determinism/digests: speed
// work must leave every result as it was.
// Where a change of results is meant, `scripts/record-digests` records them
// again (the test then writes the files instead of reading them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessBattle.h"
#include "support/HeadlessDemo.h"
#include "support/ScaledDemo.h"
#include "support/StateDigest.h"

namespace {

constexpr int32_t kDemoSeed = 19440512;
constexpr int kDemoMinutes = 48 * 60;
// The dense battle of the headless benchmark: 111 copies of the battle's nine
// units, close to a thousand units in a narrow strip of the valley.
constexpr int kDenseCopies = 111;
constexpr int kDenseMinutes = 6 * 60;
// The scaled demo as its benchmark opens it: the computer on both sides.
constexpr int32_t kScaledSeed = 1944;
constexpr int kScaledMinutes = 2 * 60;

std::string RecordPath(const char* name)
{
    return std::string(HALBERD_SOURCE_DIR) + "/tests/determinism/digests/" + name;
}

bool Recording()
{
    const char* value = std::getenv("HALBERD_RECORD_DIGESTS");
    return value && *value && std::string(value) != "0";
}

std::vector<std::string> ReadRecord(const std::string& path)
{
    std::vector<std::string> digests;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            digests.push_back(line);
    return digests;
}

// Compares the run's digests, one a minute, with the record; or, when
// recording, writes them.
void CompareWithRecord(const char* name, const std::string& title, const std::vector<std::string>& run)
{
    const std::string path = RecordPath(name);
    if (Recording()) {
        std::ofstream out(path, std::ios::trunc);
        out << "# " << title << ": the state digest after each minute\n";
        out << "# (clock, seed, objects, events, hash); scripts/record-digests writes this file.\n";
        for (const std::string& digest : run)
            out << digest << '\n';
        ASSERT_TRUE(out.good()) << path;
        return;
    }
    const std::vector<std::string> recorded = ReadRecord(path);
    ASSERT_FALSE(recorded.empty()) << "no digests recorded in " << path;
    for (size_t minute = 0; minute < std::min(run.size(), recorded.size()); ++minute)
        ASSERT_EQ(run[minute], recorded[minute]) << "first difference after minute " << minute + 1;
    EXPECT_EQ(run.size(), recorded.size());
}

TEST(RecordedDigests, TheDemosTwoDaysGiveTheRecordedDigestEveryMinute)
{
    scentest::HeadlessDemo demo(HALBERD_PROGRAM_DIR, kDemoSeed);
    CompareWithRecord("demo_48h.txt", "The demo's two days, seed " + std::to_string(kDemoSeed),
                      demo.Run(kDemoMinutes));
}

TEST(RecordedDigests, TheDenseBattlesSixHoursGiveTheRecordedDigestEveryMinute)
{
    scentest::HeadlessBattleSetup setup;
    setup.mapPath = std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp";
    setup.copies = kDenseCopies;
    ASSERT_TRUE(std::filesystem::exists(setup.mapPath)) << "the Valmoro map is built by the content target";
    scentest::HeadlessBattle battle(setup);
    ASSERT_TRUE(battle.IsReady());
    CompareWithRecord("dense_battle_6h.txt",
                      "The dense battle's first six hours, " + std::to_string(kDenseCopies) + " copies, seed " +
                          std::to_string(setup.seed),
                      battle.Run(kDenseMinutes));
}

TEST(RecordedDigests, TheScaledDemosFirstTwoHoursGiveTheRecordedDigestEveryMinute)
{
    std::string folder = (std::filesystem::temp_directory_path() / "halberd-scaled-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/Valmoro1000.hbs";
    int copies = 0;
    ASSERT_TRUE(scaleddemo::BuildScaledDemo(path, copies)) << "the demo's map and establishment are built by the content target";
    std::vector<std::string> run;
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.seed = kScaledSeed;
        scentest::OpenedGame game(path, options);
        for (const scentest::StateDigest& digest : scentest::RunMinutes(kScaledMinutes))
            run.push_back(digest.ToString());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    CompareWithRecord("scaled_demo_2h.txt",
                      "The demo scaled to " + std::to_string(scaleddemo::kUnits) + " units, its first two hours, seed " +
                          std::to_string(kScaledSeed),
                      run);
}

} // namespace
