#pragma once
// Code run in a child process whose address space is capped, for tests of what
// happens when memory runs out. Sanitizer builds reserve far more address space
// than any cap leaves, so their tests skip.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>

namespace memorylimit {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif

// The address space the process has mapped, in bytes.
inline std::size_t InUse()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs the body in a child that may map `headroom` bytes beyond what it has when
// the body starts (prepare the input before). The body's result (0 to 124) is the
// child's exit code; an exception that escapes it gives 125, a signal -1.
inline int RunWithHeadroom(std::size_t headroom, const std::function<int()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 125;
        try {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = static_cast<rlim_t>(InUse() + headroom);
            if (::setrlimit(RLIMIT_AS, &limit) == 0)
                code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace memorylimit
