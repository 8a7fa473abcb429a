// The process's end: a game still open when the program's own objects go is
// closed by the object that holds it, and what the game reaches as it closes
// is still there. The address sanitizer run reports a read of freed memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/documents/GameEventThread.h"
#include "support/GameOpening.h"

namespace {

// Held by an object of the whole program.
std::unique_ptr<scentest::OpenedGame>& HeldGame()
{
    static std::unique_ptr<scentest::OpenedGame> game;
    return game;
}

[[noreturn]] void PlayAMinuteThenEndTheProcess()
{
    // The holder is made first, so that it goes after what the game makes.
    std::unique_ptr<scentest::OpenedGame>& held = HeldGame();
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    held = std::make_unique<scentest::OpenedGame>(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs", options);
    {
        GameEventThread driver;
        driver.Start();
        driver.RunMinute();
    }
    std::exit(0);
}

} // namespace

TEST(ProcessExit, AGameHeldByAProgramWideObjectClosesAtTheEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayAMinuteThenEndTheProcess(), ::testing::ExitedWithCode(0), "");
}
