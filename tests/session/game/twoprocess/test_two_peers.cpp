// Two players' programs, each a session_peer process, play the demo against
// each other over 127.0.0.1: through the lobby into the game, in lockstep with
// equal digests every minute; a killed peer halts the other with its text; a
// stopped one makes the other wait at most a few minutes ahead.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net.h"
#include "platform/process_start.h"
#include "session/game/GNClient.h"
#include "session/game/GNServer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool WaitFor(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class TwoPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-peers-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        port = platform::net::FindFreePort("127.0.0.1");
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        host.Kill();
        joiner.Kill();
        host.Wait(-1);
        joiner.Wait(-1);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Both programs, the joiner a moment after the host (it would try again
    // until the host listens).
    void Start(int minutes, const std::string& hostPassword = "", const std::string& joinerPassword = "")
    {
        std::filesystem::remove(HostDigests());
        std::filesystem::remove(JoinerDigests());
        ASSERT_TRUE(host.Start(HALBERD_SESSION_PEER,
                               {"host", std::to_string(port), "Hosta", std::to_string(minutes), HostDigests(), hostPassword}));
        ASSERT_TRUE(joiner.Start(HALBERD_SESSION_PEER, {"join", std::to_string(port), "Joan", std::to_string(minutes),
                                                        JoinerDigests(), joinerPassword}));
    }
    std::string HostDigests() const { return folder + "/host.txt"; }
    std::string JoinerDigests() const { return folder + "/joiner.txt"; }
    size_t Minutes(const std::string& path) const
    {
        size_t n = 0;
        for (const std::string& line : ReadLines(path))
            n += line.rfind("halted", 0) != 0;
        return n;
    }

    std::string folder;
    int port = 0;
    platform::ChildProcess host, joiner;
};

TEST_F(TwoPeers, PlayTheDemoThroughTheLobbyWithEqualDigestsEveryMinute)
{
    Start(240, "hostpass", "joinpass");
    EXPECT_EQ(host.Wait(240000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    const std::vector<std::string> hosts = ReadLines(HostDigests());
    const std::vector<std::string> joiners = ReadLines(JoinerDigests());
    ASSERT_EQ(hosts.size(), 240u);
    ASSERT_EQ(joiners.size(), 240u);
    for (size_t minute = 0; minute < hosts.size(); ++minute)
        ASSERT_EQ(hosts[minute], joiners[minute]) << "minute " << minute + 1;
    // one minute after another
    EXPECT_NE(hosts.front(), hosts.back());
}

TEST_F(TwoPeers, AKilledPeerHaltsTheOtherWithItsText)
{
    struct Case {
        bool killHost;
        const char* text;
    };
    for (const Case c : {Case{false, GNServer::kLostOpponentText}, Case{true, GNClient::kLostHostText}}) {
        SCOPED_TRACE(c.killHost ? "the host killed" : "the joiner killed");
        port = platform::net::FindFreePort("127.0.0.1");
        Start(100000);
        platform::ChildProcess& victim = c.killHost ? host : joiner;
        platform::ChildProcess& survivor = c.killHost ? joiner : host;
        const std::string victimDigests = c.killHost ? HostDigests() : JoinerDigests();
        const std::string survivorDigests = c.killHost ? JoinerDigests() : HostDigests();
        ASSERT_TRUE(WaitFor([&] { return Minutes(victimDigests) >= 60; }, 120));
        ASSERT_TRUE(victim.Kill());
        EXPECT_EQ(victim.Wait(10000), 128 + SIGKILL);
        EXPECT_EQ(survivor.Wait(60000), 3);
        const std::vector<std::string> lines = ReadLines(survivorDigests);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), std::string("halted: ") + c.text);
        // what both played is the same game
        const std::vector<std::string> dead = ReadLines(victimDigests);
        const size_t both = std::min(dead.size(), lines.size() - 1);
        for (size_t minute = 0; minute < both; ++minute)
            ASSERT_EQ(lines[minute], dead[minute]) << "minute " << minute + 1;
    }
}

TEST_F(TwoPeers, AStoppedJoinerMakesTheHostWaitAtMostThreeMinutesPastTheLastConfirmed)
{
    Start(60);
    ASSERT_TRUE(WaitFor([&] { return Minutes(JoinerDigests()) >= 20; }, 120));
    ASSERT_TRUE(joiner.Stop());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t stoppedAt = Minutes(JoinerDigests());
    const size_t hostAhead = Minutes(HostDigests());
    std::this_thread::sleep_for(std::chrono::seconds(9));
    // the host has played the minutes granted and waits
    EXPECT_EQ(Minutes(HostDigests()), hostAhead);
    EXPECT_LE(hostAhead, stoppedAt + 4);
    EXPECT_EQ(Minutes(JoinerDigests()), stoppedAt);
    ASSERT_TRUE(joiner.Continue());
    EXPECT_EQ(host.Wait(120000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    EXPECT_EQ(ReadLines(HostDigests()), ReadLines(JoinerDigests()));
}

} // namespace
