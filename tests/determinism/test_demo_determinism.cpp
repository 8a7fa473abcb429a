// The demo with the computer on both sides, played twice from each seed in this
// process and once more in another: every minute's signature (clock, seed,
// objects, events) and every hour's full-state digest must agree. The second
// game in this process runs after the first, with the heap laid out anew, so
// that state kept between games (statics, caches) or read in address order
// shows. HALBERD_DETERMINISM_SEEDS ("7", "1-20" or "3,5,8") and
// HALBERD_DETERMINISM_HOURS size the run; scripts/determinism-hunt runs the
// full hunt.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/GameEventThread.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNSyncSignature.h"
#include "support/GameOpening.h"
#include "support/StateDigest.h"
#include "support/TemporaryFolder.h"

extern char** environ;

namespace {

constexpr const char* kChildVariable = "HALBERD_DETERMINISM_CHILD";
constexpr int kDefaultHours = 12;

std::vector<int32_t> Seeds()
{
    std::vector<int32_t> seeds;
    const char* text = std::getenv("HALBERD_DETERMINISM_SEEDS");
    std::stringstream list(text && *text ? text : "7");
    for (std::string item; std::getline(list, item, ',');) {
        const size_t dash = item.find('-');
        const int32_t first = std::atoi(item.substr(0, dash).c_str());
        const int32_t last = dash == std::string::npos ? first : std::atoi(item.substr(dash + 1).c_str());
        for (int32_t seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}

int Hours()
{
    const char* text = std::getenv("HALBERD_DETERMINISM_HOURS");
    const int hours = text ? std::atoi(text) : 0;
    return hours > 0 ? hours : kDefaultHours;
}

// What a game showed: a line a minute, the full digest on every hour.
struct Played {
    std::vector<std::string> minutes;
    std::vector<std::string> hours;
};

Played PlayDemo(int32_t seed, int hours)
{
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.seed = seed;
    scentest::OpenedGame game(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs", options);
    Played played;
    GameEventThread driver;
    driver.Start();
    for (int minute = 1; minute <= hours * 60; ++minute) {
        const bool running = driver.RunMinute();
        GNSyncSignature signature;
        signature.Compute(game.Root());
        played.minutes.push_back(std::to_string(game.Root().GetCurrentTime().GetMinutes()) + " " +
                                 std::to_string(signature.seed) + " " + std::to_string(signature.objectCount) + " " +
                                 std::to_string(signature.eventCount));
        if (minute % 60 == 0 || !running)
            played.hours.push_back(scentest::ComputeStateDigest(game.Root()).ToString());
        if (!running)
            break;
    }
    return played;
}

// Blocks of many sizes held while a game plays, so that its objects lie
// elsewhere than those of the game before.
std::vector<std::unique_ptr<char[]>> ShiftTheHeap(int32_t seed)
{
    std::mt19937 sizes(uint32_t(seed) * 2654435761u);
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int n = 0; n < 3000 + seed % 977; ++n) {
        const size_t size = 16 + sizes() % 4096;
        blocks.emplace_back(new char[size]);
        blocks.back()[0] = char(n);
    }
    return blocks;
}

// The first difference of two plays, or empty.
std::string Compare(const Played& a, const Played& b)
{
    for (size_t i = 0; i < std::min(a.minutes.size(), b.minutes.size()); ++i)
        if (a.minutes[i] != b.minutes[i])
            return "minute " + std::to_string(i + 1) + ": " + a.minutes[i] + " against " + b.minutes[i];
    for (size_t i = 0; i < std::min(a.hours.size(), b.hours.size()); ++i)
        if (a.hours[i] != b.hours[i])
            return "hour " + std::to_string(i + 1) + ": " + a.hours[i] + " against " + b.hours[i];
    if (a.minutes.size() != b.minutes.size() || a.hours.size() != b.hours.size())
        return "the games ran " + std::to_string(a.minutes.size()) + " and " + std::to_string(b.minutes.size()) +
               " minutes";
    return "";
}

void Write(const Played& played, const std::string& path)
{
    std::ofstream out(path);
    for (const std::string& line : played.minutes)
        out << "m " << line << '\n';
    for (const std::string& line : played.hours)
        out << "h " << line << '\n';
}

Played Read(const std::string& path)
{
    Played played;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 2)
            (line[0] == 'm' ? played.minutes : played.hours).push_back(line.substr(2));
    return played;
}

// The same game played by a fresh copy of this program.
bool PlayInChild(int32_t seed, int hours, const std::string& path)
{
    const std::string entry = std::string(kChildVariable) + "=" + path + ";" + std::to_string(seed) + ";" +
                              std::to_string(hours);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, env.data()) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DemoDeterminism, SameSeedGamesAgreeInOneProcessAndInTwo)
{
    // Run as the other process: play, write, stop.
    if (const char* child = std::getenv(kChildVariable)) {
        std::stringstream fields(child);
        std::string path, seed, hours;
        std::getline(fields, path, ';');
        std::getline(fields, seed, ';');
        std::getline(fields, hours, ';');
        Write(PlayDemo(std::atoi(seed.c_str()), std::atoi(hours.c_str())), path);
        return;
    }
    testsupport::TemporaryFolder folder("determinism");
    ASSERT_FALSE(folder.path.empty());
    const int hours = Hours();
    for (const int32_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played first = PlayDemo(seed, hours);
        ASSERT_EQ(first.hours.size(), size_t(hours));
        Played second;
        {
            const auto blocks = ShiftTheHeap(seed);
            second = PlayDemo(seed, hours);
        }
        EXPECT_EQ(Compare(first, second), "") << "in one process";
        const std::string path = folder.path + "/seed" + std::to_string(seed) + ".txt";
        ASSERT_TRUE(PlayInChild(seed, hours, path));
        EXPECT_EQ(Compare(first, Read(path)), "") << "in two processes";
        std::printf("seed %d: %d hours, %s\n", seed, hours, first.hours.back().c_str());
    }
}

} // namespace
