// The state digest of every minute of the demo scaled to a thousand units'
// first two hours, against the digests recorded in tests/simulation/digests:
// speed work must leave every result as it was. (The demo's two days and the
// dense battle are checked against theirs in the simulation tests.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../simulation/RecordedDigests.h"
#include "support/HeadlessDemo.h"
#include "support/ScaledDemo.h"
#include "support/StateDigest.h"

namespace {

// The scaled demo as its benchmark opens it: the computer on both sides.
constexpr int32_t kScaledSeed = 1944;
constexpr int kScaledMinutes = 2 * 60;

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
    simtest::CompareWithRecord("scaled_demo_2h.txt",
                               "The demo scaled to " + std::to_string(scaleddemo::kUnits) +
                                   " units, its first two hours, seed " + std::to_string(kScaledSeed),
                               run);
}

} // namespace
