#include "app/testing/FileSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/base/ZRPlatformServices.h"
#include "platform/system.h"

namespace {

// The search serves the network file transfer, which sends what it finds:
// it goes no deeper than this, and never into a linked folder.
constexpr int kMaxDepth = 32;

// A link to a file elsewhere is not offered: what is found may be sent away.
bool IsPlainFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SearchHere(std::string& path, FPFileSpecCriteria& criteria, int depth)
{
    const std::string here = platform::GetCurrentDirectory();
    if (here.empty())
        return false;
    for (const platform::FolderEntry& entry : platform::ListFolder(here)) {
        if (entry.isFolder) {
            if (depth >= kMaxDepth)
                continue;
            CurrentDirectoryChanger into(here + "/" + entry.name);
            if (into.Succeeded() && SearchHere(path, criteria, depth + 1))
                return true;
        } else if (IsPlainFile(here + "/" + entry.name) && criteria.Accept(entry.name)) {
            path = here + "/" + entry.name;
            return true;
        }
    }
    return false;
}

} // namespace

bool FindFileInFolders(std::string& path, FPFileSpecCriteria& criteria)
{
    CurrentDirectorySaver saver;
    return SearchHere(path, criteria, 0);
}

bool TryOpenFile(std::string& outPath, const std::string& path)
{
    const int fd = platform::OpenRegularFile(platform::ToNativePath(path));
    if (fd < 0)
        return false;
    ::close(fd);
    outPath = path;
    return true;
}
