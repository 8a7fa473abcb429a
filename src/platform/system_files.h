#pragma once
// The file-system calls under files that must survive a crash in the middle of a
// save. The process has one set of them, the system's own unless a test has put a
// layer in front that fails or stops at a chosen call.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileCalls {
public:
    virtual ~FileCalls() = default;

    // open(2): a descriptor, or -1 with errno set.
    virtual int Open(const char* path, int flags, unsigned mode);
    virtual bool Close(int fd);
    // Up to count bytes from offset: the number read (short at the end of the file),
    // or -1 on failure.
    virtual long ReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset);
    // Every byte or false.
    virtual bool WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset);
    // Puts the file's bytes and size on the disk.
    virtual bool Sync(int fd);
    virtual bool Truncate(int fd, std::int64_t size);
    // The file's size, or -1.
    virtual std::int64_t Size(int fd);
    virtual bool Unlink(const char* path);
    virtual bool Rename(const char* from, const char* to);
    // Puts the folder's entries (files made, renamed or removed in it) on the disk.
    virtual bool SyncFolder(const std::string& folder);
};

// The calls in use.
FileCalls& Files();
// Installs a layer (null: the system's own calls again); returns the one it replaces.
FileCalls* SetFileCalls(FileCalls* calls);

// The folder part of a path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

} // namespace platform

namespace platform {

// Locks on one byte of a file that every opener sees, other descriptors of this
// process included (open-file-description locks); a descriptor's lock goes when it
// is closed. Asking for another kind on a byte one holds converts the lock. The wait
// is bounded: false when the lock could not be had within waitMs (0: one try). An
// exclusive lock needs a descriptor open for writing. A file system without such
// locks grants every one.
enum class ByteLock { kShared, kExclusive };
bool LockByte(int fd, std::int64_t byte, ByteLock kind, int waitMs);
void UnlockByte(int fd, std::int64_t byte);

} // namespace platform
