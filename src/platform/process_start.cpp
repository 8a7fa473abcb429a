/*
 * Starts other programs by absolute path and collects their exit status, either in the background,
 * by blocking, or through a ChildProcess that can be signalled and polled. These ways share Spawn
 * for the start, and the waiting ones turn the status into a number with ExitCodeOf. Opening a URL
 * is a detached start unless an opener has been installed.
 */
#include "platform/process_start.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Created on first use; an empty function means that no opener is installed.
UrlOpener& InstalledOpener()
{
    static UrlOpener opener;
    return opener;
}

// Starts the program by absolute path, without a shell; false when the path is
// not an executable file or the start failed.
bool Spawn(const std::string& absolutePath, const std::string& argv0, const std::vector<std::string>& arguments,
           pid_t& pid)
{
    if (absolutePath.empty() || absolutePath.front() != '/')
        return false;
    struct stat info {};
    // Checked beforehand because posix_spawn may report success and let a program that cannot be
    // executed show up merely as a child exiting with 127.
    if (::stat(absolutePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(absolutePath.c_str(), X_OK) != 0)
        return false;
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(argv0.empty() ? absolutePath : argv0);
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, absolutePath.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

// The exit code, or 128 plus the signal that ended the process.
int ExitCodeOf(int status)
{
    // A process ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

bool StartProcessDetached(const std::string& absolutePath, const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    if (!Spawn(absolutePath, "", arguments, pid))
        return false;
    // reaped by a thread of its own so that the caller never waits and no zombie stays
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

int RunProcessAndWait(const std::string& absolutePath, const std::string& argv0,
                      const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    if (!Spawn(absolutePath, argv0, arguments, pid))
        return -1;
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return ExitCodeOf(status);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        Kill();
        Wait(-1);
    }
}

bool ChildProcess::Start(const std::string& absolutePath, const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    // Refused while an earlier child has not been reaped, as its id would be lost.
    if (m_pid > 0 || !Spawn(absolutePath, "", arguments, pid))
        return false;
    m_pid = pid;
    m_status = -1;
    return true;
}

// The test on m_pid is essential: kill with process id 0 would signal this process's whole group.
bool ChildProcess::Signal(int signal) { return m_pid > 0 && ::kill(m_pid, signal) == 0; }
bool ChildProcess::Stop() { return Signal(SIGSTOP); }
bool ChildProcess::Continue() { return Signal(SIGCONT); }
bool ChildProcess::Kill() { return Signal(SIGKILL); }

// Wait has to run first, since it sets m_pid to 0 when the child has ended.
bool ChildProcess::IsRunning() { return Wait(0) == -1 && m_pid > 0; }

// A negative timeout blocks until the end, 0 looks once, and a positive one looks about every 5
// milliseconds until the deadline.
int ChildProcess::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return m_status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(m_pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (got == m_pid) {
            m_pid = 0;
            m_status = ExitCodeOf(status);
            return m_status;
        }
        // The child can no longer be waited for, so its id is dropped and the status stays at the
        // -1 that Start set.
        if (got < 0 && errno != EINTR) {
            m_pid = 0;
            return m_status;
        }
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
            return -1;
        if (got == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool OpenUrlWithSystem(const std::string& url)
{
    if (const UrlOpener& opener = InstalledOpener())
        return opener(url);
    return StartProcessDetached("/usr/bin/xdg-open", {url});
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    UrlOpener before = std::move(InstalledOpener());
    InstalledOpener() = std::move(opener);
    return before;
}

} // namespace platform
