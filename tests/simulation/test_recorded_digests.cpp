// The state digest of every minute of the dense battle's first six hours
// against the digests recorded in tests/simulation/digests. (The demo's two
// days are checked against theirs by the demo's one headless run, in
// test_headless_run_demo.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RecordedDigests.h"
#include "support/HeadlessBattle.h"

namespace {

using simtest::CompareWithRecord;

// The dense battle of the headless benchmark: 111 copies of the battle's nine
// units, close to a thousand units in a narrow strip of the valley.
constexpr int kDenseCopies = 111;
constexpr int kDenseMinutes = 6 * 60;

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

} // namespace
