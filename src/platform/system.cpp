#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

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
        std::string exact = Join(current, part);
        if (Exists(exact)) {
            current = exact;
            continue;
        }
        std::optional<std::string> found;
        for (const FolderEntry& e : ListFolder(current))
            if (SameIgnoringCase(e.name, part)) {
                found = Join(current, e.name);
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
        bool isFolder = ::lstat(Join(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back({name, isFolder});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return out;
}

bool ReplaceFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string target = ToNativePath(path);
    std::string temp = target + ".tmpXXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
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
    // mkstemp makes the file private; give it the usual permissions of a data file
    if (ok)
        ok = ::fchmod(fd, 0644) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(name.data(), target.c_str()) == 0;
    if (!ok)
        ::unlink(name.data());
    return ok;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    std::FILE* f = std::fopen(ToNativePath(path).c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        if (n == 0)
            break;
        if (out.size() + n > maxBytes) {
            std::fclose(f);
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return out;
}

} // namespace platform
