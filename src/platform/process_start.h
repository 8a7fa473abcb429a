#pragma once
// Starting another program: by absolute path, without a shell, not waited for;
// and the system's handler for a URL, which is such a program.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts the program with the arguments as they stand; the child is reaped in
// the background. False when it could not be started.
bool StartProcessDetached(const std::string& absolutePath, const std::vector<std::string>& arguments);

// Starts the program (argv[0] as given, the arguments after it) when the path
// is absolute and names an executable regular file, and waits without a time
// limit until it ends. Its exit status, or -1 when it was not started.
int RunProcessAndWait(const std::string& absolutePath, const std::string& argv0,
                      const std::vector<std::string>& arguments);

// A started program this process keeps hold of: its id, and it may be
// stopped, continued, killed and waited for. Whatever still runs when the
// object goes is killed and reaped.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // The program by absolute path, argv[0] being the path, no shell; false
    // when the path is not an executable file or the start failed.
    bool Start(const std::string& absolutePath, const std::vector<std::string>& arguments);
    // The child's process id; 0 before a start or once reaped.
    int GetId() const { return m_pid; }
    bool IsRunning();
    // SIGSTOP, SIGCONT and SIGKILL; false when there is no child to signal.
    bool Stop();
    bool Continue();
    bool Kill();
    // Waits at most the time given for the end: its exit status, 128 plus the
    // signal that ended it, or -1 when it still runs.
    int Wait(int timeoutMs);
    int GetExitStatus() const { return m_status; }

private:
    bool Signal(int signal);
    int m_pid = 0;
    int m_status = -1;
};

// Hands the URL to "xdg-open" as its one argument.
bool OpenUrlWithSystem(const std::string& url);

// What OpenUrlWithSystem calls instead of starting the handler (tests); null
// restores the handler. Answers the opener installed before.
using UrlOpener = std::function<bool(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace platform
