/*
 * Keeps the program's one factory and one system service in the programwide pointers and passes
 * requests on to them, doing without when none is registered. The wait cursor counts nested
 * requests and holds one platform cursor, made by the factory, until the count is back at zero.
 * The directory classes put back the folder that was current at their construction. The path
 * helpers that answer a bool leave the caller's string as it was when they answer false.
 */
#include "foundation/base/ZRPlatformServices.h"

#include "foundation/base/ZRProgramObjects.h"
#include "platform/system.h"

#include <cctype>

namespace {

// The wait cursor is used on the main thread only.
ZRWaitCursorImp* platformCursor = nullptr;
std::int32_t waitRequests = 0;

const char* const documentFolders[] = {"Maps", "Estabs", "Scenarios", "Saved Games", "Force Lists", "Scenarios", "."};

} // namespace

ZRFactory::ZRFactory() { programwide::factory = this; }

ZRFactory::~ZRFactory()
{
    // Another factory may have taken the registration over since; only the current holder clears
    // it.
    if (programwide::factory == this)
        programwide::factory = nullptr;
}

ZRFactory* ZRFactory::GetInstance() { return programwide::factory; }
void ZRFactory::SetInstance(ZRFactory* factory) { programwide::factory = factory; }

ZRSystem* ZRSystem::GetInstance() { return programwide::system; }
void ZRSystem::Register(ZRSystem* system) { programwide::system = system; }
void ZRSystem::Unregister(ZRSystem* system)
{
    if (programwide::system == system)
        programwide::system = nullptr;
}

void ProcessPendingMessages()
{
    if (programwide::system)
        programwide::system->ProcessPendingMessages();
}

ZRWaitCursor::ZRWaitCursor()
{
    // A request made without a factory is still counted, and a later one tries again to create the
    // cursor.
    if (!platformCursor && programwide::factory)
        platformCursor = programwide::factory->CreateWaitCursor();
    ++waitRequests;
}

ZRWaitCursor::~ZRWaitCursor()
{
    // Held at zero from below. Two nested requests count 2, 1, 0, and only the step to 0 deletes
    // the cursor.
    waitRequests = waitRequests - 1 > 0 ? waitRequests - 1 : 0;
    if (waitRequests == 0) {
        delete platformCursor;
        platformCursor = nullptr;
    }
}

std::int32_t ZRWaitCursor::GetRequestCount() { return waitRequests; }
bool ZRWaitCursor::HasPlatformCursor() { return platformCursor != nullptr; }

CurrentDirectorySaver::CurrentDirectorySaver() : savedDirectory(platform::GetCurrentDirectory()) {}

CurrentDirectorySaver::~CurrentDirectorySaver()
{
    // a recorded folder that has gone away is left alone
    platform::SetCurrentDirectory(savedDirectory);
}

// The base is constructed first, so the old folder is recorded before the change.
CurrentDirectoryChanger::CurrentDirectoryChanger(const std::string& path)
    : success(platform::SetCurrentDirectory(path))
{
}

std::string GetCurrentDirectoryText() { return platform::GetCurrentDirectory(); }

bool GetFileTitle(const std::string& path, std::string& title)
{
    // Stops just after the last separator: "Maps\a.txt" gives "a.txt", and a path ending in a
    // separator gives an empty name, which is refused.
    std::size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1]))
        --start;
    std::string name = path.substr(start);
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || c == ':' ||
            static_cast<unsigned char>(c) < 32)
            return false;
    title = name;
    return true;
}

bool ReplaceWithFileTitle(std::string& path)
{
    std::string title;
    if (!GetFileTitle(path, title))
        return false;
    path = title;
    return true;
}

bool StripFileTitle(std::string& path)
{
    std::string title;
    if (!GetFileTitle(path, title))
        return false;
    // The title is the tail of the path, so "Maps\a.txt" keeps "Maps\", separator included.
    path.erase(path.size() - title.size());
    return true;
}

bool MakeRelativeToDirectory(std::string& path, const std::string& currentDirectory)
{
    std::string prefix = currentDirectory;
    if (prefix.empty())
        return false;
    // Ends the prefix at a folder boundary, so that "C:\Map" does not match "C:\Maps\a.txt".
    if (!platform::IsPathSeparator(prefix.back()))
        prefix += '\\';
    if (path.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = path[i];
        char b = prefix[i];
        // the stored form's "\" and the native "/" separate alike
        if (platform::IsPathSeparator(a) && platform::IsPathSeparator(b))
            continue;
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
            return false;
    }
    path.erase(0, prefix.size());
    return true;
}

bool MakeRelativeToCurrentDirectory(std::string& path)
{
    return MakeRelativeToDirectory(path, platform::GetCurrentDirectory());
}

const char* GetDocumentFolderName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(documentFolders)))
        return nullptr;
    return documentFolders[kind];
}
