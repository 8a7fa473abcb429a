/*
 * Looks up names without regard to letter case, reads files up to a limit and saves them through a
 * temporary file. A save resolves symbolic links to the real target, writes a locked temporary
 * beside it, flushes it and renames it over the target, so a reader finds the old content or the
 * new, not a mixture. The lock joins two sides: a save holds it until after the rename, and the
 * cleaner removes just those temporaries whose lock it can take. Character devices and FIFOs
 * cannot be replaced this way and are written directly.
 */
#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folds A to Z alone, whatever the locale; other bytes, such as those of accented UTF-8 letters,
// must match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string SystemJoin(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

// readlink adds no terminating zero, hence the length from n. "/opt/app/run" gives "/opt/app", and
// "/run" gives "/" rather than an empty string.
std::string ProgramFolder()
{
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return GetCurrentDirectory();
    std::string path(buf.data(), static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return GetCurrentDirectory();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string GetCurrentDirectory()
{
    std::vector<char> buf(256);
    for (;;) {
        if (::getcwd(buf.data(), buf.size()))
            return std::string(buf.data());
        // A buffer that is too short is doubled from 256 bytes up to a last try at 2 MiB; another
        // failure, such as a removed current folder, answers an empty string at once.
        if (errno != ERANGE || buf.size() > (1u << 20))
            return std::string();
        buf.resize(buf.size() * 2);
    }
}

bool SetCurrentDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string native = ToNativePath(path);
    if (::chdir(native.c_str()) == 0)
        return true;
    // the program's folder names are given without regard to letter case
    if (IsPathSeparator(native.front()))
        return false;
    std::optional<std::string> found = FindCaseInsensitive(".", native);
    return found && ::chdir(found->c_str()) == 0;
}

std::string ToNativePath(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool IsSafePathComponent(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '\0' || IsPathSeparator(c))
            return false;
    return true;
}

// Walks the path one part at a time, an exact name winning over one that differs in case. For
// "Maps/town.dat" where the disk has "maps/Town.DAT", current goes from the folder to "maps" and
// then to "maps/Town.DAT". A choice is not revisited: if both "Maps" and "maps" exist and just the
// second holds the file, nothing is found. Empty and "." parts are skipped, while ".." ends the
// search.
std::optional<std::string> FindCaseInsensitive(const std::string& folder, const std::string& relativePath)
{
    if (!relativePath.empty() && IsPathSeparator(relativePath.front()))
        return std::nullopt;
    std::string current = folder;
    std::size_t pos = 0;
    while (pos <= relativePath.size()) {
        std::size_t end = pos;
        while (end < relativePath.size() && !IsPathSeparator(relativePath[end]))
            ++end;
        std::string part = relativePath.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (!IsSafePathComponent(part))
            return std::nullopt;
        std::string exact = SystemJoin(current, part);
        if (Exists(exact)) {
            current = exact;
            continue;
        }
        std::optional<std::string> found;
        // The list is sorted by byte value, so of several matches the same one wins each time,
        // capitals first: "README" before "readme".
        for (const FolderEntry& e : ListFolder(current))
            if (SameIgnoringCase(e.name, part)) {
                found = SystemJoin(current, e.name);
                break;
            }
        if (!found)
            return std::nullopt;
        current = *found;
    }
    if (!Exists(current))
        return std::nullopt;
    return current;
}

// A folder that cannot be opened looks the same as an empty one. A symbolic link to a folder is
// not marked as a folder, since lstat does not follow it.
std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    std::vector<FolderEntry> out;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return out;
    while (struct dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        bool isFolder = ::lstat(SystemJoin(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back({name, isFolder});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return out;
}

namespace {

bool IsTemporaryLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Waits for the lock and answers false when the file has lost its last name by then. A flock that
// fails for another reason than an interruption does not by itself refuse the file.
bool LockAsTemporary(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A cleaner that took the file for a killed save's before the lock was ours
    // has removed it.
    struct stat st;
    return !(::fstat(fd, &st) == 0 && st.st_nlink == 0);
}

// On success pattern holds the real name and the caller owns the descriptor; closing it gives up
// the lock.
int CreateLockedTemporary(std::string& pattern)
{
    const std::string original = pattern;
    for (;;) {
        // An earlier turn has overwritten the six X's, and mkostemp fails without them.
        pattern = original;
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (LockAsTemporary(fd))
            return fd;
        ::close(fd); // its name may be free again: another one
    }
}

void RemoveStaleTemporaries(const std::string& pattern)
{
    const std::size_t slash = pattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "XXXXXX") != 0)
        return;
    const std::string prefix = name.substr(0, name.size() - 6);
    for (const FolderEntry& entry : ListFolder(folder)) {
        // "save.dat.tmpXXXXXX" matches "save.dat.tmpa1B2c3" but not "save.dat.tmpa1B2c3.bak",
        // whose length differs.
        if (entry.isFolder || entry.name.size() != name.size() || entry.name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(entry.name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.name.end(),
                         IsTemporaryLetter))
            continue;
        const std::string path = SystemJoin(folder, entry.name);
        // O_NOFOLLOW passes over symbolic links, and O_NONBLOCK keeps a FIFO with a matching name
        // from holding up the save.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // Between open and flock the save may have finished and renamed its file, and the name may
        // belong to another file by now. So the name is removed only if it still leads to the
        // inode that was locked.
        struct stat held;
        struct stat named;
        // a live save holds its lock until its file is renamed into place
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Follows links by hand so that a save through a link changes its target and leaves the link in
// place. A name that does not exist yet, also at the end of a link, is a file to create.
SaveTarget ResolveSaveTarget(const std::string& path)
{
    SaveTarget target;
    std::string at = path;
    const auto refuse = [&](const std::string& why) {
        target.kind = SaveTarget::Kind::kRefused;
        target.path = at;
        target.problem = "\"" + path + "\" " + why;
        return target;
    };
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops <= 40; ++hops) {
        // Turns 0 to 40 allow 40 links and then the target; with a 41st link the loop runs out.
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return refuse(std::string("cannot be looked at: ") + std::strerror(errno));
            target.kind = SaveTarget::Kind::kFile;
            target.path = at;
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            std::string to(PATH_MAX, '\0');
            const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= to.size())
                return refuse("is a symbolic link that cannot be read");
            to.resize(static_cast<std::size_t>(n));
            if (to.front() != '/') {
                // A relative link counts from the folder that holds it: "/a/b/link" to "../c"
                // becomes "/a/b/../c".
                const std::size_t slash = at.find_last_of('/');
                if (slash != std::string::npos)
                    to = at.substr(0, slash + 1) + to;
            }
            at = to;
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            target.kind = SaveTarget::Kind::kFile;
            target.path = at;
            return target;
        }
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            target.kind = SaveTarget::Kind::kStream;
            target.path = at;
            return target;
        }
        if (S_ISDIR(st.st_mode))
            return refuse("is a folder, not a file");
        return refuse("is a device or socket, not a file");
    }
    return refuse("is a symbolic link whose links never end");
}

// rename would replace a link or a FIFO without asking, so the kind is looked at again just before
// it.
bool MayRenameOver(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool WriteThrough(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    // Never created and never truncated: it is there, and it is not a file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Checked on the open descriptor, because the name may lead elsewhere since it was resolved; a
    // regular file found here is left unwritten.
    bool ok = ::fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

bool ReplaceFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* problem,
                           unsigned mode)
{
    const auto failed = [&](const std::string& why) {
        if (problem)
            *problem = why;
        return false;
    };
    const SaveTarget resolved = ResolveSaveTarget(ToNativePath(path));
    if (resolved.kind == SaveTarget::Kind::kRefused)
        return failed(resolved.problem);
    if (resolved.kind == SaveTarget::Kind::kStream) {
        if (!WriteThrough(resolved.path, bytes.data(), bytes.size()))
            return failed("\"" + path + "\" cannot be written: " + std::strerror(errno));
        return true;
    }
    const std::string& target = resolved.path;
    std::string name = target + ".tmpXXXXXX";
    RemoveStaleTemporaries(name);
    int fd = CreateLockedTemporary(name);
    if (fd < 0)
        return failed("\"" + path + "\" cannot be written: " + std::strerror(errno));
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the mode asked for
    if (ok)
        ok = ::fchmod(fd, mode) == 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file with missing content.
    if (ok)
        ok = ::fsync(fd) == 0;
    // renamed while still locked, so that no cleaner takes it for a killed save's;
    // a name that became something else meanwhile is not renamed over
    if (ok && !MayRenameOver(target)) {
        ok = false;
        errno = EEXIST;
    }
    if (ok)
        ok = ::rename(name.c_str(), target.c_str()) == 0;
    // unlink and close may overwrite errno, so the cause is kept first.
    const int error = errno;
    if (!ok)
        ::unlink(name.c_str());
    ::close(fd);
    if (!ok)
        return failed("\"" + path + "\" cannot be written: " + std::strerror(error));
    // the new name on the disk too
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // The new file is already in place, so a folder that cannot be opened or flushed does not turn
    // the save into a failure.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool RemoveRegularFile(const std::string& path)
{
    const std::string native = ToNativePath(path);
    struct stat st;
    return ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(native.c_str()) == 0;
}

// The caller owns the descriptor. Symbolic links are followed, and the kind is checked on what was
// opened, not on the name.
int OpenRegularFile(const std::string& path)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer before fstat can tell.
    const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// No value means a failure or a file over the limit; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        // The size from fstat is not final: with a limit of 100, a file of 90 bytes that grows to
        // 120 meanwhile passes the first check and is refused here.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            return std::nullopt;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

} // namespace platform
