#pragma once
// TCP over IPv4 stream sockets. Listening, accepting, connecting and receiving
// happen on the thread that owns the socket's notices (the user-interface
// thread); sending blocks on whatever thread calls it. One watcher thread polls
// every socket that wants notices and posts them to the owning thread's queue,
// so they run inside its message loop (any back end, modal loops included).
//
// Errors are reported as socket error codes in the Windows Sockets numbering,
// which the session's texts are keyed on.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

namespace error {
constexpr int NotEnoughMemory = 8;
constexpr int Interrupted = 10004;
constexpr int AccessDenied = 10013;
constexpr int Fault = 10014;
constexpr int InvalidArgument = 10022;
constexpr int TooManyFiles = 10024;
constexpr int WouldBlock = 10035;
constexpr int InProgress = 10036;
constexpr int Already = 10037;
constexpr int NotSocket = 10038;
constexpr int AddressInUse = 10048;
constexpr int AddressNotAvailable = 10049;
constexpr int NetworkDown = 10050;
constexpr int NetworkUnreachable = 10051;
constexpr int ConnectionAborted = 10053;
constexpr int ConnectionReset = 10054;
constexpr int NoBuffers = 10055;
constexpr int NotConnected = 10057;
constexpr int Shutdown = 10058;
constexpr int TimedOut = 10060;
constexpr int ConnectionRefused = 10061;
constexpr int HostDown = 10064;
constexpr int HostUnreachable = 10065;
constexpr int HostNotFound = 11001;
constexpr int TryAgain = 11002;
constexpr int NoRecovery = 11003;
constexpr int NoData = 11004;
// An errno with no counterpart: this base plus the errno, listed nowhere.
constexpr int UnmappedBase = 20000;
} // namespace error

// The code of an errno value, and of a getaddrinfo result (errno for EAI_SYSTEM).
int FromErrno(int err);
int FromAddressInfoError(int gaiError, int err);

// The code the calling thread's last failed call left (0: none).
int GetLastError();
void SetLastError(int code);

// What a socket's notices call, on the thread that enabled them. A handler may
// destroy its socket from inside a call.
class SocketHandler {
public:
    virtual ~SocketHandler() = default;
    // Data waits, or the peer closed or failed: one Receive tells which.
    virtual void OnReceive() {}
    // A connection waits on a listening socket.
    virtual void OnAccept() {}
    // Posted by PostClose: the transport failed on another thread.
    virtual void OnClose() {}
    // Asked now and then while receiving is paused; true resumes the notices.
    virtual bool OnResume() { return true; }
};

class Socket {
public:
    // The largest single receive the callers make.
    static constexpr std::size_t kReceiveMax = 128;
    // Connects that get no answer give up after this.
    static constexpr std::uint32_t kConnectTimeoutMs = 10000;
    // A send that makes no progress for this long fails.
    static constexpr std::uint32_t kSendTimeoutMs = 60000;
    // A silent peer is probed after this idle time, this often, this many times.
    static constexpr int kKeepAliveIdleS = 30;
    static constexpr int kKeepAliveIntervalS = 10;
    static constexpr int kKeepAliveProbes = 3;

    Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    // Each answers 0 or the error code (also left as the thread's last error).
    // Binds (address reuse on) to a dotted IPv4 address, empty for any, and listens.
    int Listen(const std::string& bindAddress, int port, int backlog);
    // Takes one pending connection into `into`, without waiting.
    int Accept(Socket& into);
    // Resolves the host (a name or a dotted address) and connects to the first
    // address that answers within the timeout.
    int Connect(const std::string& host, int port, std::uint32_t timeoutMs = kConnectTimeoutMs);
    // One receive of at most `max` bytes, without waiting. got = 0 with answer 0:
    // the peer closed; WouldBlock when nothing waits.
    int Receive(std::uint8_t* bytes, std::size_t max, std::size_t& got);
    // Sends every byte, blocking while the socket is full; never raises SIGPIPE.
    int SendAll(const std::uint8_t* bytes, std::size_t count);
    // Ends both directions; a send blocked on another thread returns at once.
    void Shutdown();
    // Stops the notices and closes the descriptor.
    void Close();

    bool IsOpen() const { return m_fd.load() >= 0; }
    int GetDescriptor() const { return m_fd.load(); }
    // The local port bound, 0 when none.
    int GetLocalPort() const;

    // Notices for this socket run the handler on the calling thread from now on.
    void EnableNotices(SocketHandler* handler);
    void DisableNotices();
    // No receive notices until the handler's OnResume answers true.
    void PauseReceive();
    // From any thread: the handler's OnClose runs on its thread.
    void PostClose();

    // Tests shorten the send timeout of sockets made afterwards.
    static void SetSendTimeoutForTests(std::uint32_t ms);

private:
    void Adopt(int fd);
    void ConfigureStream();

    std::atomic<int> m_fd{-1};
    std::uint64_t m_id;
    std::atomic<bool> m_listening{false};
};

// A free port on the address, found by binding port 0 (0 when none).
int FindFreePort(const std::string& bindAddress = "127.0.0.1");

// The machine's name, and its IPv4 addresses as dotted text (loopback last).
std::string GetHostName();
std::vector<std::string> GetLocalAddresses();

// Sockets with notices at the moment (the watcher's list); for tests.
std::size_t GetWatchedSocketCount();

} // namespace platform::net
