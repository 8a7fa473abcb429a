/*
 * Wraps the Linux file calls behind replaceable virtual methods and adds one-byte file locks with
 * a bounded wait. Callers reach the methods through Files(), which returns the layer last given to
 * SetFileCalls, or a built-in object when none is installed. Reads and writes carry their own
 * offset and loop until done, so short transfers and interrupted calls stay hidden from callers.
 * The lock functions work on a descriptor directly and do not pass through the installed layer.
 */
#include "platform/system_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileCalls& SystemCalls()
{
    // Allocated once and never deleted, so file calls made while other static objects are being
    // destroyed still find it.
    static FileCalls* calls = new FileCalls;
    return *calls;
}

std::atomic<FileCalls*>& Installed()
{
    static std::atomic<FileCalls*> installed{nullptr};
    return installed;
}

} // namespace

int FileCalls::Open(const char* path, int flags, unsigned mode)
{
    for (;;) {
        const int fd = ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

bool FileCalls::Close(int fd)
{
    // After EINTR the descriptor is gone all the same on Linux: never close it twice.
    return ::close(fd) == 0 || errno == EINTR;
}

long FileCalls::ReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset)
{
    std::size_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (done < count) {
        // pread leaves the descriptor's own position alone, so users of one descriptor do not move
        // each other's place.
        const ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // The end of the file is no failure: asking for 100 bytes where 60 remain returns 60.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool FileCalls::WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset)
{
    std::size_t done = 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (done < count) {
        const ssize_t n = ::pwrite(fd, in + done, count - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written with some still to go counts as failure, otherwise the loop could
        // spin for ever. Bytes written before a failure stay in the file.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileCalls::Sync(int fd)
{
    // The bytes and what reading them back needs (the size), not the times: a save in
    // place then waits for its own blocks, not for the file system's log as well.
    for (;;) {
        if (::fdatasync(fd) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool FileCalls::Truncate(int fd, std::int64_t size)
{
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

std::int64_t FileCalls::Size(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool FileCalls::Unlink(const char* path)
{
    return ::unlink(path) == 0;
}

bool FileCalls::Rename(const char* from, const char* to)
{
    return ::rename(from, to) == 0;
}

bool FileCalls::SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

FileCalls& Files()
{
    FileCalls* installed = Installed().load(std::memory_order_acquire);
    return installed ? *installed : SystemCalls();
}

FileCalls* SetFileCalls(FileCalls* calls)
{
    // Ownership does not pass: the caller keeps the layer alive while it is installed. The release
    // here pairs with the acquire in Files(), so another thread sees a fully built layer.
    return Installed().exchange(calls, std::memory_order_acq_rel);
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a/b" gives "/a", while "/a" gives "/" because cutting at position 0 would leave an empty
    // text.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace platform

namespace platform {

namespace {

bool SetByteLock(int fd, std::int64_t byte, short type)
{
    // Zeroing also clears l_pid, which open-file-description locks require to be 0.
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(byte);
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Where the file system has no such locks, all are granted.
        return errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
    }
}

} // namespace

bool LockByte(int fd, std::int64_t byte, ByteLock kind, int waitMs)
{
    const short type = kind == ByteLock::kShared ? F_RDLCK : F_WRLCK;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The pauses run 1, 2, 4, 8, 16 and then 20 ms. The deadline is checked only after a failed
    // try, so the last pause may run a little past it.
    for (int pause = 1;; pause = std::min(pause * 2, 20)) {
        if (SetByteLock(fd, byte, type))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

void UnlockByte(int fd, std::int64_t byte)
{
    SetByteLock(fd, byte, F_UNLCK);
}

} // namespace platform
