/*
 * Wraps Linux TCP sockets and delivers their readiness as window messages, so that handlers run
 * inside the owning thread's message loop. EnableNotices registers an Entry with the Watcher,
 * whose thread polls the descriptors and posts to a per-thread NoticeWindow; its WindowProc finds
 * the entry again by id, calls the SocketHandler and re-arms the socket. A socket needs its
 * descriptor, from Listen, Accept or Connect, before EnableNotices. The entries are shared between
 * threads under the watcher's mutex, which is not held while a handler runs. Failures become
 * socket error codes, kept per thread.
 */
#include "platform/net.h"

#include "platform/message.h"
#include "platform/window.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

// Codes that net.h does not name are written as plain numbers of the same series. An errno without
// a case stays recognisable: ENOENT, 2 on Linux, gives 20002.
int FromErrno(int err)
{
    switch (err) {
    case 0: return 0;
    case ENOMEM: return error::NotEnoughMemory;
    case EINTR: return error::Interrupted;
    case EACCES:
    case EPERM: return error::AccessDenied;
    case EFAULT: return error::Fault;
    case EINVAL: return error::InvalidArgument;
    case EMFILE:
    case ENFILE: return error::TooManyFiles;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would be a duplicate
    // label.
    case EAGAIN: return error::WouldBlock;
    case EINPROGRESS: return error::InProgress;
    case EALREADY: return error::Already;
    case ENOTSOCK:
    case EBADF: return error::NotSocket;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return error::AddressInUse;
    case EADDRNOTAVAIL: return error::AddressNotAvailable;
    case ENETDOWN: return error::NetworkDown;
    case ENETUNREACH: return error::NetworkUnreachable;
    case ENETRESET: return 10052;
    case ECONNABORTED: return error::ConnectionAborted;
    // a send to a peer that has gone
    case EPIPE:
    case ECONNRESET: return error::ConnectionReset;
    case ENOBUFS: return error::NoBuffers;
    case EISCONN: return 10056;
    case ENOTCONN: return error::NotConnected;
    case ESHUTDOWN: return error::Shutdown;
    case ETIMEDOUT: return error::TimedOut;
    case ECONNREFUSED: return error::ConnectionRefused;
    case EHOSTDOWN: return error::HostDown;
    case EHOSTUNREACH: return error::HostUnreachable;
    default: return error::UnmappedBase + err;
    }
}

int FromAddressInfoError(int gaiError, int err)
{
    switch (gaiError) {
    case 0: return 0;
    case EAI_NONAME: return error::HostNotFound;
    case EAI_AGAIN: return error::TryAgain;
    case EAI_FAIL: return error::NoRecovery;
#ifdef EAI_NODATA
    case EAI_NODATA: return error::NoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return error::NoData;
#endif
    case EAI_MEMORY: return error::NotEnoughMemory;
    case EAI_SYSTEM: return FromErrno(err);
    case EAI_SERVICE: return error::InvalidArgument;
    // glibc's EAI values are negative, so subtracting moves them above the range of unmapped errno
    // values: EAI_FAMILY, -6, gives 21006.
    default: return error::UnmappedBase + 1000 - gaiError;
    }
}

namespace {

// Success does not reset this, so it means something only after a call has reported failure.
thread_local int t_lastError = 0;

int Fail(int code)
{
    t_lastError = code;
    return code;
}

// Reads errno, so it must run before any other library call that could overwrite it.
int FailErrno() { return Fail(FromErrno(errno)); }

std::atomic<std::uint32_t> g_sendTimeoutMs{Socket::kSendTimeoutMs};
// Ids are handed out once and never reused, unlike descriptors, so a late notice for a destroyed
// socket cannot reach a newer one.
std::atomic<std::uint64_t> g_nextId{1};

enum NoticeKind : LParam { kNoticeReceive = 1, kNoticeAccept, kNoticeClose, kNoticeResume };

// wParam carries the socket's id and lParam the NoticeKind.
constexpr std::uint32_t kNoticeMessage = msg::User + 1;
// How often a paused socket asks its handler whether to go on.
constexpr int kResumeCheckMs = 5;

// The watcher's own record of a socket. It copies the descriptor and handler rather than pointing
// at the Socket, so the watcher thread never touches that object.
struct Entry {
    int fd = -1;
    SocketHandler* handler = nullptr;
    WindowHandle window = 0;
    ThreadId thread = 0;
    bool listener = false;
    // True while the watcher may poll the descriptor. It drops to false when a notice is posted
    // and returns in Rearm, so unread data does not fill the queue with repeated notices.
    bool armed = true;
    bool paused = false;
    // A resume question is already in the queue; this stops a new one being added every few
    // milliseconds while the thread is busy.
    bool resumePending = false;
};

// The per-thread window that the watcher's notices go to.
class NoticeWindow : public Window {
public:
    NoticeWindow() : Window("net notices") {}
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
};

// The window is created with the thread's first watched socket and destroyed with its last;
// sockets counts those in between.
struct ThreadNotices {
    std::unique_ptr<NoticeWindow> window;
    int sockets = 0;
};
thread_local ThreadNotices t_notices;

class Watcher {
public:
    static Watcher& Get()
    {
        static Watcher* watcher = new Watcher; // outlives every socket, never joined at exit
        return *watcher;
    }

    // The first entry starts the thread. The wake makes a poll already in progress rebuild its
    // list with the new descriptor.
    void Add(std::uint64_t id, const Entry& entry)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries[id] = entry;
            if (!m_thread.joinable()) {
                m_stop = false;
                m_thread = std::thread([this] { Run(); });
            }
        }
        Wake();
    }

    // True when it was there.
    bool Remove(std::uint64_t id, Entry* removed = nullptr)
    {
        std::thread finished;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_entries.find(id);
            if (it != m_entries.end()) {
                if (removed)
                    *removed = it->second;
                m_entries.erase(it);
                found = true;
            }
            if (m_entries.empty() && m_thread.joinable()) {
                m_stop = true;
                // Moving the thread out leaves m_thread not joinable, which is the state in which
                // Add starts a new one. The join must wait until the lock is released, because Run
                // needs the same mutex to see m_stop and return.
                finished = std::move(m_thread);
            }
        }
        Wake();
        if (finished.joinable())
            finished.join();
        return found;
    }

    // Runs f on the entry under the lock, or returns false when the id is gone. f must not call
    // back into the watcher, since the mutex is not recursive, and must not keep the reference.
    template <class F>
    bool With(std::uint64_t id, F f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return false;
        f(it->second);
        return true;
    }

    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }

    void Wake()
    {
        const std::uint64_t one = 1;
        // The eventfd keeps its count until it is read, so a wake written just before the watcher
        // enters poll still ends that poll.
        [[maybe_unused]] ssize_t n = ::write(m_wake, &one, sizeof one);
    }

private:
    Watcher() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    // Each round rebuilds the poll list from the entries, waits without the lock, then posts
    // notices for what became ready and questions for what is paused.
    void Run()
    {
        std::vector<pollfd> fds;
        std::vector<std::uint64_t> ids;
        for (;;) {
            // Slot 0 is the wake descriptor, with a dummy id beside it so that fds and ids share
            // the same index.
            fds.assign(1, pollfd{m_wake, POLLIN, 0});
            ids.assign(1, 0);
            bool anyPaused = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stop)
                    return;
                for (auto& [id, e] : m_entries) {
                    if (e.paused)
                        anyPaused = true;
                    if (e.armed && !e.paused && e.fd >= 0) {
                        fds.push_back(pollfd{e.fd, POLLIN, 0});
                        ids.push_back(id);
                    }
                }
            }
            // Without a paused socket the wait has no limit and depends on Wake for every change
            // of the entries.
            const int ready = ::poll(fds.data(), fds.size(), anyPaused ? kResumeCheckMs : -1);
            if (fds[0].revents & POLLIN) {
                std::uint64_t value;
                // Empties the counter; the descriptor is non-blocking, so the read fails and ends
                // the loop once nothing is left.
                while (::read(m_wake, &value, sizeof value) > 0) {
                }
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            if (ready > 0)
                for (std::size_t i = 1; i < fds.size(); ++i) {
                    if (!fds[i].revents)
                        continue;
                    auto it = m_entries.find(ids[i]);
                    // The lock was free during the poll, so the socket may have been removed,
                    // paused or given another descriptor; the result counts only if the entry
                    // still matches what was polled.
                    if (it == m_entries.end() || !it->second.armed || it->second.paused || it->second.fd != fds[i].fd)
                        continue;
                    // Cleared under the lock together with the post, so the next round leaves this
                    // socket out until Rearm.
                    it->second.armed = false;
                    PostMessage(it->second.window, kNoticeMessage, static_cast<WParam>(ids[i]),
                                it->second.listener ? kNoticeAccept : kNoticeReceive);
                }
            for (auto& [id, e] : m_entries)
                if (e.paused && !e.resumePending) {
                    e.resumePending = true;
                    PostMessage(e.window, kNoticeMessage, static_cast<WParam>(id), kNoticeResume);
                }
        }
    }

    std::mutex m_mutex;
    std::map<std::uint64_t, Entry> m_entries;
    std::thread m_thread;
    bool m_stop = false;
    int m_wake;
};

// After a notice: notify again at once while data waits, else hand the socket
// back to the watcher.
void Rearm(std::uint64_t id)
{
    // Posting again instead of calling the handler in a loop lets other messages of the thread run
    // between two receives. A closed peer stays readable, so OnReceive keeps coming until the
    // handler closes, disables or pauses the socket.
    Watcher& watcher = Watcher::Get();
    int fd = -1;
    WindowHandle window = 0;
    bool listener = false;
    if (!watcher.With(id, [&](Entry& e) {
            // A handler that paused the socket leaves fd at -1 here, and nothing is re-armed until
            // OnResume agrees.
            if (!e.paused) {
                fd = e.fd;
                window = e.window;
                listener = e.listener;
            }
        }) ||
        fd < 0)
        return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && p.revents) {
        PostMessage(window, kNoticeMessage, static_cast<WParam>(id), listener ? kNoticeAccept : kNoticeReceive);
        return;
    }
    // Data that arrives between the poll above and this line is not lost: the watcher's poll
    // reports any data still waiting, not just new arrivals.
    watcher.With(id, [](Entry& e) { e.armed = true; });
    watcher.Wake();
}

LResult NoticeWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    if (message != kNoticeMessage)
        return 0;
    const std::uint64_t id = wParam;
    Watcher& watcher = Watcher::Get();
    SocketHandler* handler = nullptr;
    // Copies the handler out and releases the lock before calling it, because handlers may call
    // Close or PauseReceive, which take the same lock. A notice whose socket has gone finds no
    // entry and is dropped.
    if (!watcher.With(id, [&](Entry& e) {
            handler = e.handler;
            // Cleared before OnResume is asked, so that after a false answer the watcher can ask
            // again.
            if (lParam == kNoticeResume)
                e.resumePending = false;
        }) ||
        !handler)
        return 0;
    // The handler may destroy the socket: afterwards only the id is used.
    switch (lParam) {
    case kNoticeReceive:
        handler->OnReceive();
        Rearm(id);
        break;
    case kNoticeAccept:
        handler->OnAccept();
        Rearm(id);
        break;
    case kNoticeClose:
        handler->OnClose();
        break;
    case kNoticeResume:
        // The entry is looked up again after OnResume, which may have removed it. A false answer
        // leaves the socket paused.
        if (handler->OnResume() && watcher.With(id, [](Entry& e) { e.paused = false; }))
            Rearm(id);
        break;
    default:
        break;
    }
    return 0;
}

void SetOption(int fd, int level, int name, int value) { ::setsockopt(fd, level, name, &value, sizeof value); }

// Accepts only dotted IPv4 text, with empty meaning any address; host names are not resolved.
bool ParseAddress(const std::string& text, in_addr& out)
{
    if (text.empty()) {
        out.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return ::inet_pton(AF_INET, text.c_str(), &out) == 1;
}

} // namespace

int GetLastError() { return t_lastError; }
void SetLastError(int code) { t_lastError = code; }

Socket::Socket() : m_id(g_nextId.fetch_add(1)) {}

Socket::~Socket() { Close(); }

void Socket::SetSendTimeoutForTests(std::uint32_t ms) { g_sendTimeoutMs = ms; }

// Takes ownership of fd. Close comes first, so the old descriptor and its notices are gone, and
// EnableNotices has to be called again for the new one.
void Socket::Adopt(int fd)
{
    Close();
    m_fd = fd;
}

void Socket::ConfigureStream()
{
    const int fd = m_fd.load();
    SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    // a peer that vanishes (powered off, cable pulled) ends as a lost connection
    SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleS);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalS);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
    const std::uint32_t ms = g_sendTimeoutMs.load();
    // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500000 us. A value of
    // 0 would mean no time limit.
    timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Bad arguments, or a failure to create the new socket, leave a socket that is already open
// untouched; from Adopt on, the old one is closed.
int Socket::Listen(const std::string& bindAddress, int port, int backlog)
{
    if (port < 1 || port > 65535)
        return Fail(error::InvalidArgument);
    in_addr address{};
    if (!ParseAddress(bindAddress, address))
        return Fail(error::AddressNotAvailable);
    // Non-blocking, so an Accept whose connection has meanwhile gone answers WouldBlock instead of
    // stalling the message loop.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FailErrno();
    Adopt(fd);
    SetOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    sa.sin_addr = address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, backlog) != 0) {
        // The code is taken before Close, whose system calls may overwrite errno.
        const int code = FailErrno();
        Close();
        return code;
    }
    m_listening = true;
    return 0;
}

int Socket::Accept(Socket& into)
{
    // The new descriptor does not inherit the listener's non-blocking mode on Linux. It blocks,
    // which is what SendAll and its send timeout rely on.
    const int fd = ::accept4(m_fd.load(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return FailErrno();
    into.Adopt(fd);
    into.ConfigureStream();
    return 0;
}

// Tries the resolved addresses in order and reports the error of the last one tried. The current
// descriptor is replaced only on success.
int Socket::Connect(const std::string& host, int port, std::uint32_t timeoutMs)
{
    if (port < 1 || port > 65535 || host.empty())
        return Fail(error::InvalidArgument);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int gai = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (gai != 0)
        return Fail(FromAddressInfoError(gai, errno));
    // One deadline covers all addresses, but not the name lookup before it. With 10000 ms, a first
    // address that refuses after 50 ms leaves 9950 ms for the next, while one that never answers
    // uses up everything.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int code = error::HostNotFound;
    for (addrinfo* a = list; a; a = a->ai_next) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            code = FromErrno(errno);
            continue;
        }
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                // Assumed until poll reports an outcome; getsockopt then overwrites it with the
                // real result, which is 0 for a completed connection.
                err = ETIMEDOUT;
                for (;;) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
                    if (left <= 0)
                        break;
                    pollfd p{fd, POLLOUT, 0};
                    const int r = ::poll(&p, 1, static_cast<int>(left));
                    // A signal only interrupts the wait; the remaining time is worked out afresh
                    // from the deadline.
                    if (r < 0 && errno == EINTR)
                        continue;
                    if (r > 0) {
                        socklen_t len = sizeof err;
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                    }
                    break;
                }
            }
        }
        // The socket was non-blocking only to limit the connect. It goes back to blocking mode
        // before Adopt because SendAll expects to wait.
        if (err == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            ::freeaddrinfo(list);
            Adopt(fd);
            ConfigureStream();
            return 0;
        }
        ::close(fd);
        code = FromErrno(err);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    ::freeaddrinfo(list);
    return Fail(code);
}

int Socket::Receive(std::uint8_t* bytes, std::size_t max, std::size_t& got)
{
    got = 0;
    for (;;) {
        // The descriptor itself blocks for the sake of sends, so each receive asks not to wait.
        // max must be above 0, or an empty read would look like a closed peer.
        const ssize_t n = ::recv(m_fd.load(), bytes, max, MSG_DONTWAIT);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return FailErrno();
    }
}

// The timeout applies to each send, so it starts again after any progress. If the kernel takes 200
// of 300 bytes, the loop goes on with the last 100. After an error part of the data may already be
// on its way, and the count is not reported, so the message cannot simply be sent again on the
// same stream.
int Socket::SendAll(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::send(m_fd.load(), bytes, count, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // the send timeout ran out with nothing taken
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return Fail(error::TimedOut);
            return FailErrno();
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Leaves the descriptor open, so its number cannot be reused while another thread is still inside
// a send; Close releases it later.
void Socket::Shutdown()
{
    const int fd = m_fd.load();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void Socket::Close()
{
    // Notices end first, so the watcher does not list the descriptor again once its number is free
    // for reuse.
    DisableNotices();
    // The exchange hands the descriptor to one caller only, so a repeated Close does nothing and
    // no number is closed twice.
    const int fd = m_fd.exchange(-1);
    // The watcher's poll may still hold the socket after the close, and a
    // listening socket would go on taking connections until it lets go.
    if (fd >= 0 && m_listening.exchange(false))
        ::shutdown(fd, SHUT_RDWR);
    if (fd >= 0)
        ::close(fd);
}

int Socket::GetLocalPort() const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_fd.load() < 0 || ::getsockname(m_fd.load(), reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return 0;
    return ntohs(sa.sin_port);
}

// Calling it again replaces the handler and moves the notices to the current thread. That thread
// must run a message loop for the handler to be called.
void Socket::EnableNotices(SocketHandler* handler)
{
    DisableNotices();
    if (!t_notices.window)
        t_notices.window = std::make_unique<NoticeWindow>();
    ++t_notices.sockets;
    Entry e;
    e.fd = m_fd.load();
    e.handler = handler;
    e.window = t_notices.window->Handle();
    e.thread = CurrentThreadId();
    int acceptsConnections = 0;
    socklen_t len = sizeof acceptsConnections;
    // Asks the kernel whether the socket listens, which decides between OnAccept and OnReceive for
    // each readiness notice.
    e.listener = ::getsockopt(e.fd, SOL_SOCKET, SO_ACCEPTCONN, &acceptsConnections, &len) == 0 && acceptsConnections;
    Watcher::Get().Add(m_id, e);
}

void Socket::DisableNotices()
{
    Entry removed;
    if (!Watcher::Get().Remove(m_id, &removed))
        return;
    // The counter and window are thread-local, so only the thread that enabled the notices may
    // adjust them.
    if (removed.thread == CurrentThreadId() && t_notices.sockets > 0 && --t_notices.sockets == 0)
        t_notices.window.reset();
}

void Socket::PauseReceive()
{
    Watcher::Get().With(m_id, [](Entry& e) { e.paused = true; });
    // Ends a poll that may have no time limit, so the watcher starts its short resume rounds.
    Watcher::Get().Wake();
}

void Socket::PostClose()
{
    Watcher::Get().With(m_id, [&](Entry& e) {
        // Posted under the lock, so the window comes from an entry that is still registered; with
        // notices disabled nothing is posted.
        PostMessage(e.window, kNoticeMessage, static_cast<WParam>(m_id), kNoticeClose);
    });
}

// The port field stays 0, so bind picks a port and getsockname reads it back. The socket is closed
// before returning, so the port is not reserved for the caller.
int FindFreePort(const std::string& bindAddress)
{
    in_addr address{};
    if (!ParseAddress(bindAddress, address))
        return 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = address;
    socklen_t len = sizeof sa;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
        port = ntohs(sa.sin_port);
    ::close(fd);
    return port;
}

std::string GetHostName()
{
    char name[256] = {};
    // One byte is held back because a truncated name may come without a terminator; the zeroed
    // array supplies it.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::vector<std::string> GetLocalAddresses()
{
    std::vector<std::string> out, loopback;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* sa = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (!::inet_ntop(AF_INET, &sa->sin_addr, text, sizeof text))
                continue;
            auto& into = (ntohl(sa->sin_addr.s_addr) >> 24) == 127 ? loopback : out;
            if (std::find(into.begin(), into.end(), text) == into.end())
                into.emplace_back(text);
        }
        ::freeifaddrs(list);
    }
    // a machine without interfaces listed still has its name's addresses
    if (out.empty()) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        const std::string host = GetHostName();
        // Also reached when only loopback addresses were listed. Without a socket type in the
        // hints, getaddrinfo can return an address several times, hence the duplicate check below.
        if (!host.empty() && ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0) {
            for (addrinfo* a = found; a; a = a->ai_next) {
                char text[INET_ADDRSTRLEN] = {};
                const auto* sa = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
                if (::inet_ntop(AF_INET, &sa->sin_addr, text, sizeof text) &&
                    (ntohl(sa->sin_addr.s_addr) >> 24) != 127 &&
                    std::find(out.begin(), out.end(), text) == out.end())
                    out.emplace_back(text);
            }
            ::freeaddrinfo(found);
        }
    }
    out.insert(out.end(), loopback.begin(), loopback.end());
    return out;
}

std::size_t GetWatchedSocketCount() { return Watcher::Get().Count(); }

} // namespace platform::net
