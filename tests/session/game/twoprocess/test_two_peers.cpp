// Two players' programs, each a session_peer process, play the demo against
// each other over 127.0.0.1: through the lobby into the game, in lockstep with
// equal digests every minute; a killed peer halts the other with its text and
// a save that reopens in the state of the halt; a stopped one makes the other
// wait at most a few minutes ahead.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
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
#include "session/game/GNActionManagers.h"
#include "session/game/GNClient.h"
#include "session/game/GNClientGameSetup.h"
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

// Whether a plain TCP connection to 127.0.0.1:port is taken.
bool CanConnect(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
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

// A relay on 127.0.0.1 between the joiner and the host that holds every byte
// for a while in each direction, and on request stops reading from the host
// for a time, so that the host's sends pile up in the sockets.
class DelayingProxy {
public:
    DelayingProxy(int hostPort, std::chrono::milliseconds delay) : m_hostPort(hostPort), m_delay(delay)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = Loopback(0);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~DelayingProxy()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_listener, m_joiner, m_host})
            if (fd >= 0)
                ::close(fd);
    }
    // From now on, nothing is read from the host for the time given.
    void StopReadingHost(std::chrono::milliseconds time)
    {
        m_hostReadFrom = Clock::now() + time;
    }
    size_t MostHeld() const { return m_mostHeld; }

    int port = 0;

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void Run()
    {
        while (!m_stop && m_joiner < 0) {
            pollfd watch{m_listener, POLLIN, 0};
            if (::poll(&watch, 1, 50) > 0)
                m_joiner = ::accept(m_listener, nullptr, nullptr);
        }
        if (m_stop)
            return;
        // The joiner may come before the host listens: try until it does.
        sockaddr_in address = Loopback(m_hostPort);
        for (;;) {
            m_host = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(m_host, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                break;
            ::close(m_host);
            m_host = -1;
            if (m_stop)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        int on = 1;
        for (int fd : {m_joiner, m_host})
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::deque<Chunk> toHost, toJoiner;
        char buffer[65536];
        bool open = true;
        while (!m_stop && open) {
            const bool readHost = Clock::now() >= m_hostReadFrom.load();
            pollfd watch[2] = {{m_joiner, POLLIN, 0}, {m_host, static_cast<short>(readHost ? POLLIN : 0), 0}};
            ::poll(watch, 2, 5);
            for (int side = 0; side < 2; ++side) {
                if (!(watch[side].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(watch[side].fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    open = false;
                    break;
                }
                (side == 0 ? toHost : toJoiner).push_back({Clock::now() + m_delay, std::string(buffer, n)});
            }
            size_t held = 0;
            for (auto* queue : {&toHost, &toJoiner}) {
                const int target = queue == &toHost ? m_host : m_joiner;
                while (!queue->empty() && queue->front().due <= Clock::now()) {
                    const std::string& bytes = queue->front().bytes;
                    for (size_t sent = 0; sent < bytes.size();) {
                        const ssize_t n = ::send(target, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0) {
                            open = false;
                            break;
                        }
                        sent += static_cast<size_t>(n);
                    }
                    queue->pop_front();
                }
                for (const Chunk& chunk : *queue)
                    held += chunk.bytes.size();
            }
            m_mostHeld = std::max<size_t>(m_mostHeld, held);
        }
        // Either side gone: the other sees the end.
        ::shutdown(m_joiner, SHUT_RDWR);
        ::shutdown(m_host, SHUT_RDWR);
    }

    int m_hostPort;
    std::chrono::milliseconds m_delay;
    int m_listener = -1, m_joiner = -1, m_host = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<Clock::time_point> m_hostReadFrom{Clock::time_point{}};
    std::atomic<size_t> m_mostHeld{0};
    std::thread m_thread;
};

// A process's resident memory in kB, from its status file.
long ResidentKilobytes(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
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
    void Start(int minutes, const std::string& hostPassword = "", const std::string& joinerPassword = "",
               const std::vector<std::string>& hostOptions = {}, const std::vector<std::string>& joinerOptions = {})
    {
        std::filesystem::remove(HostDigests());
        std::filesystem::remove(JoinerDigests());
        std::vector<std::string> hostArguments{"host", std::to_string(port), "Hosta", std::to_string(minutes),
                                               HostDigests(), hostPassword};
        hostArguments.insert(hostArguments.end(), hostOptions.begin(), hostOptions.end());
        std::vector<std::string> joinerArguments{"join", std::to_string(joinerPort ? joinerPort : port), "Joan",
                                                 std::to_string(minutes),
                                                 JoinerDigests(), joinerPassword};
        joinerArguments.insert(joinerArguments.end(), joinerOptions.begin(), joinerOptions.end());
        ASSERT_TRUE(host.Start(HALBERD_SESSION_PEER, hostArguments));
        ASSERT_TRUE(joiner.Start(HALBERD_SESSION_PEER, joinerArguments));
    }
    // The minutes' digests, without the lines that tell something else.
    static std::vector<std::string> Digests(const std::string& path)
    {
        std::vector<std::string> digests;
        for (const std::string& line : ReadLines(path))
            if (line.find(':') == std::string::npos)
                digests.push_back(line);
        return digests;
    }
    static std::vector<std::string> Tagged(const std::string& path, const std::string& tag)
    {
        std::vector<std::string> found;
        for (const std::string& line : ReadLines(path))
            if (line.rfind(tag + ": ", 0) == 0)
                found.push_back(line.substr(tag.size() + 2));
        return found;
    }
    std::string HostDigests() const { return folder + "/host.txt"; }
    std::string JoinerDigests() const { return folder + "/joiner.txt"; }
    size_t Minutes(const std::string& path) const
    {
        size_t n = 0;
        for (const std::string& line : ReadLines(path))
            n += line.find(':') == std::string::npos;
        return n;
    }

    std::string folder;
    int port = 0;
    // Where the joiner connects, when not straight to the host.
    int joinerPort = 0;
    platform::ChildProcess host, joiner;
};

// The host saves at minute 120 and both play on; then the host chooses that
// save in the lobby, the joiner finds its copy of the file, each player gives
// his password (the joiner a wrong one first, and is asked again) and both
// play on from the save in step.
TEST_F(TwoPeers, PlayTheDemoThroughTheLobbyWithEqualDigestsEveryMinuteAndPlayOnFromASave)
{
    const std::string saved = folder + "/" + std::filesystem::path(folder).filename().string() + ".hbg";
    Start(240, "hostpass", "joinpass", {"save=120:" + saved});
    // Once the lobby has closed and the game runs, the host listens no more:
    // a third player's connection is refused.
    ASSERT_TRUE(WaitFor([&] { return Minutes(HostDigests()) >= 5; }, 120));
    EXPECT_FALSE(CanConnect(port));
    EXPECT_EQ(host.Wait(240000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    const std::vector<std::string> hosts = Digests(HostDigests());
    const std::vector<std::string> joiners = Digests(JoinerDigests());
    ASSERT_EQ(hosts.size(), 240u);
    ASSERT_EQ(joiners.size(), 240u);
    for (size_t minute = 0; minute < hosts.size(); ++minute)
        ASSERT_EQ(hosts[minute], joiners[minute]) << "minute " << minute + 1;
    // one minute after another
    EXPECT_NE(hosts.front(), hosts.back());
    const std::vector<std::string> atSave = Tagged(HostDigests(), "at save");
    ASSERT_EQ(atSave.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(saved));
    // the save's clock lies between minute 120 and the three granted past it
    const uint32_t savedClock = std::stoul(atSave[0]);
    EXPECT_GE(savedClock, std::stoul(hosts[119]));
    EXPECT_LE(savedClock, std::stoul(hosts[123]));
    // the busiest minute of this honest game, its orders and the model's
    // reports included, lies far below what the host lets a player send
    const std::vector<std::string> busiest = Tagged(HostDigests(), "busiest minute");
    ASSERT_EQ(busiest.size(), 1u);
    EXPECT_GE(std::stoul(busiest[0]), 1u);
    EXPECT_LT(std::stoul(busiest[0]) * 100, GNServerActionManager::kMaxPlayerActionsPerMinute);
    RecordProperty("busiest minute", busiest[0]);

    // The joiner has its own copy of the save, in the folder it plays in.
    const std::string joinerFolder = JoinerDigests() + ".d";
    std::filesystem::create_directories(joinerFolder);
    std::filesystem::copy_file(saved, joinerFolder + "/" + std::filesystem::path(saved).filename().string());
    port = platform::net::FindFreePort("127.0.0.1");
    Start(30, "hostpass", "joinpass", {"open=" + saved}, {"wrongfirst", "ownfolder"});
    EXPECT_EQ(host.Wait(120000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    const std::vector<std::string> hostsAgain = Digests(HostDigests());
    const std::vector<std::string> joinersAgain = Digests(JoinerDigests());
    ASSERT_EQ(hostsAgain.size(), 30u);
    EXPECT_EQ(hostsAgain, joinersAgain);
    // the game goes on from the save's clock
    EXPECT_EQ(std::stoul(hostsAgain[0]), savedClock + 1);
    const auto told = [](const std::vector<std::string>& alerts) {
        return std::count(alerts.begin(), alerts.end(), GNClientGameSetupManager::kInvalidPasswordText);
    };
    EXPECT_EQ(told(Tagged(JoinerDigests(), "alert")), 1);
    EXPECT_EQ(told(Tagged(HostDigests(), "alert")), 0);
}

// A peer without a display keeps in its units' snapshots only what the game
// reads back of them; against one that keeps them whole, as a player's
// display does, it plays the same game: every minute's whole state is equal.
TEST_F(TwoPeers, APeerWithoutADisplayPlaysTheSameGameAsOneWithADisplay)
{
    Start(90, "", "", {"seed=1944", "noorders", "watched"}, {"noorders"});
    EXPECT_EQ(host.Wait(240000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    const std::vector<std::string> hosts = Digests(HostDigests());
    const std::vector<std::string> joiners = Digests(JoinerDigests());
    ASSERT_EQ(hosts.size(), 90u);
    ASSERT_EQ(joiners.size(), 90u);
    for (size_t minute = 0; minute < hosts.size(); ++minute)
        ASSERT_EQ(hosts[minute], joiners[minute]) << "minute " << minute + 1;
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
        EXPECT_EQ(Tagged(survivorDigests, "halted"), std::vector<std::string>{c.text});
        // the survivor saved the halted game, and it reopens as a two-player
        // saved game in exactly the halted state
        const std::vector<std::string> atHalt = Tagged(survivorDigests, "at halt");
        ASSERT_EQ(atHalt.size(), 1u);
        const std::vector<std::string> reopened = Tagged(survivorDigests, "reopened");
        ASSERT_EQ(reopened.size(), 1u);
        EXPECT_EQ(reopened[0], atHalt[0]);
        // what both played is the same game
        const std::vector<std::string> lines = Digests(survivorDigests);
        const std::vector<std::string> dead = Digests(victimDigests);
        const size_t both = std::min(dead.size(), lines.size());
        ASSERT_GE(both, 55u);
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
    // the host plays the minutes granted and then waits: on a busy machine it
    // may take seconds to reach them, so it is watched until it stands still
    size_t hostAhead = Minutes(HostDigests());
    bool standing = false;
    for (int look = 0; look < 30 && !standing; ++look) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const size_t now = Minutes(HostDigests());
        standing = now == hostAhead;
        hostAhead = now;
    }
    EXPECT_TRUE(standing);
    EXPECT_LE(hostAhead, stoppedAt + 4);
    EXPECT_EQ(Minutes(JoinerDigests()), stoppedAt);
    ASSERT_TRUE(joiner.Continue());
    EXPECT_EQ(host.Wait(120000), 0);
    EXPECT_EQ(joiner.Wait(60000), 0);
    EXPECT_EQ(Digests(HostDigests()), Digests(JoinerDigests()));
}

// A joiner that sends, after ten minutes, one message no honest peer sends is
// dropped: both halt with the lost-connection texts, both save the same state,
// and what the host played up to its halt is the game the two play without
// that message, which never reaches the host's own client.
TEST_F(TwoPeers, AHostileJoinerIsDroppedAndTheHostPlayedTheGameWithoutItsMessage)
{
    const std::vector<std::string> fixed{"seed=4242", "noorders"};
    Start(20, "", "", fixed, {"noorders"});
    ASSERT_EQ(host.Wait(120000), 0);
    ASSERT_EQ(joiner.Wait(60000), 0);
    const std::vector<std::string> honest = Digests(HostDigests());
    ASSERT_EQ(honest.size(), 20u);
    ASSERT_EQ(Digests(JoinerDigests()), honest);
    const std::vector<std::string> honestPlayer = Tagged(HostDigests(), "own player");
    ASSERT_EQ(honestPlayer.size(), 1u);
    EXPECT_NE(honestPlayer[0].find("password=0"), std::string::npos) << honestPlayer[0];
    // an honest joiner's only traffic the host's client hears is its speed
    const auto forged = [this] {
        std::vector<std::string> found;
        for (const std::string& heard : Tagged(HostDigests(), "heard"))
            if (heard.rfind("speed 1 ", 0) != 0)
                found.push_back(heard);
        return found;
    };
    EXPECT_EQ(forged(), std::vector<std::string>{});

    for (const char* kind : {"action", "speed", "password", "report"}) {
        SCOPED_TRACE(kind);
        port = platform::net::FindFreePort("127.0.0.1");
        Start(20, "", "", fixed, {"noorders", std::string("hostile=") + kind + ":10"});
        EXPECT_EQ(host.Wait(120000), 3);
        EXPECT_EQ(joiner.Wait(60000), 3);
        const std::vector<std::string> sent = Tagged(JoinerDigests(), "sent");
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].rfind(std::string(kind) + " after ", 0), 0u) << sent[0];
        const size_t sentAfter = std::stoul(sent[0].substr(sent[0].rfind(' ') + 1));
        EXPECT_EQ(Tagged(HostDigests(), "halted"), std::vector<std::string>{GNServer::kLostOpponentText});
        EXPECT_EQ(Tagged(JoinerDigests(), "halted"), std::vector<std::string>{GNClient::kLostHostText});
        // the host saved its halted game, which reopens in that state; the
        // joiner's halt save holds the same state, both having played the
        // minutes the host had granted
        const std::vector<std::string> atHalt = Tagged(HostDigests(), "at halt");
        ASSERT_EQ(atHalt.size(), 1u);
        EXPECT_EQ(Tagged(HostDigests(), "reopened"), atHalt);
        EXPECT_EQ(Tagged(JoinerDigests(), "at halt"), atHalt);
        EXPECT_EQ(Tagged(JoinerDigests(), "reopened"), atHalt);
        // both played the honest game up to the drop, the host within the
        // grants of the joiner's minute when it sent the message
        const std::vector<std::string> hosts = Digests(HostDigests());
        EXPECT_GE(hosts.size() + 4, sentAfter);
        EXPECT_LE(hosts.size(), sentAfter + 5);
        for (size_t minute = 0; minute < hosts.size() && minute < honest.size(); ++minute)
            ASSERT_EQ(hosts[minute], honest[minute]) << "minute " << minute + 1;
        const std::vector<std::string> joiners = Digests(JoinerDigests());
        for (size_t minute = 0; minute < joiners.size() && minute < honest.size(); ++minute)
            ASSERT_EQ(joiners[minute], honest[minute]) << "minute " << minute + 1;
        // what the digests would not show: the host's player as an honest
        // game leaves it, and nothing forged relayed to the host's client
        // (where a speed for user 0 would set the host's own entry)
        EXPECT_EQ(Tagged(HostDigests(), "own player"), honestPlayer);
        EXPECT_EQ(forged(), std::vector<std::string>{});
    }
}

// 100 ms each way between the two, then 5 s in which the joiner's side reads
// nothing from the host: the two stay in step, neither gets more than three
// minutes past what the other has confirmed, and memory stays bounded.
TEST_F(TwoPeers, StayInStepBehindARelayThatDelaysAndThenStopsReading)
{
    DelayingProxy proxy(port, std::chrono::milliseconds(100));
    ASSERT_GT(proxy.port, 0);
    joinerPort = proxy.port;
    Start(60);
    long mostResident = 0;
    size_t mostApart = 0;
    bool stalled = false;
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    while (host.IsRunning() || joiner.IsRunning()) {
        ASSERT_LT(Clock::now(), deadline);
        const size_t hostMinutes = Minutes(HostDigests()), joinerMinutes = Minutes(JoinerDigests());
        mostApart = std::max(mostApart, hostMinutes > joinerMinutes ? hostMinutes - joinerMinutes
                                                                     : joinerMinutes - hostMinutes);
        if (!stalled && joinerMinutes >= 20) {
            proxy.StopReadingHost(std::chrono::seconds(5));
            stalled = true;
        }
        mostResident = std::max({mostResident, ResidentKilobytes(host.GetId()), ResidentKilobytes(joiner.GetId())});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(host.Wait(1000), 0);
    EXPECT_EQ(joiner.Wait(1000), 0);
    EXPECT_TRUE(stalled);
    const std::vector<std::string> hosts = Digests(HostDigests());
    ASSERT_EQ(hosts.size(), 60u);
    EXPECT_EQ(hosts, Digests(JoinerDigests()));
    // a minute is written once it has been played; the files are read a
    // moment apart, hence one more than the three granted ahead
    EXPECT_LE(mostApart, 4u);
    EXPECT_LT(mostResident, 1024L * 1024);
    EXPECT_LT(proxy.MostHeld(), 1024u * 1024);
}

} // namespace
