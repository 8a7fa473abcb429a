// Closing a game gives back what opening it took: the demo opened and closed
// and played a little many times in one process peaks no higher than after the
// first time.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/GameOpening.h"
#include "support/StateDigest.h"

namespace {

constexpr int kMinutesPlayed = 30;

// The process's peak resident size in kB, from /proc (0 when it cannot be read).
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Starts a new peak from the present size; false where the kernel cannot.
bool ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

void OpenAndCloseDemo()
{
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    scentest::OpenedGame game(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs", options);
    ASSERT_NE(game.GetScenario(), nullptr);
    // Play makes what the opening alone does not: events, tasks, routes, pictures.
    scentest::RunMinutes(kMinutesPlayed);
}

} // namespace

TEST(DemoMemory, OpeningAndClosingTwentyTimesPeaksAsHighAsOnce)
{
    OpenAndCloseDemo();
    if (!ResetPeak())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    OpenAndCloseDemo();
    const long once = PeakResidentKb();
    ASSERT_GT(once, 0);
    for (int i = 0; i < 19; ++i)
        OpenAndCloseDemo();
    const long twenty = PeakResidentKb();
    std::printf("peak resident size: %ld kB after one opening, %ld kB after twenty\n", once, twenty);
    EXPECT_LE(twenty, once + once / 10);
}
