#pragma once
// Abstract services through which the model reaches the platform without naming
// it (the factory, the system service, the wait cursor), the scoped directory
// changers, the path helpers and the names of the program's data folders.
#include <cstdint>
#include <string>

class FPAnimation;

class ZRWaitCursorImp {
public:
    ZRWaitCursorImp() = default;
    ZRWaitCursorImp(const ZRWaitCursorImp&) = delete;
    ZRWaitCursorImp& operator=(const ZRWaitCursorImp&) = delete;
    virtual ~ZRWaitCursorImp() = default;
};

// The program-wide factory; constructing one makes it the program's factory.
class ZRFactory {
public:
    ZRFactory();
    ZRFactory(const ZRFactory&) = delete;
    ZRFactory& operator=(const ZRFactory&) = delete;
    virtual ~ZRFactory();

    virtual ZRWaitCursorImp* CreateWaitCursor() = 0;
    virtual FPAnimation* CreateAnimation() = 0;

    static ZRFactory* GetInstance();
    // Gives the registration back to an earlier factory (tests that install their own).
    static void SetInstance(ZRFactory* factory);
};

class ZRSystem {
public:
    ZRSystem() = default;
    ZRSystem(const ZRSystem&) = delete;
    ZRSystem& operator=(const ZRSystem&) = delete;
    virtual ~ZRSystem() = default;

    virtual void ProcessPendingMessages() = 0;

    static ZRSystem* GetInstance();

protected:
    static void Register(ZRSystem* system);
    static void Unregister(ZRSystem* system);
};

// Lets waiting window messages through during long work; nothing without a
// registered system service.
void ProcessPendingMessages();

// A scoped request for the wait cursor; nested requests share one platform cursor.
class ZRWaitCursor {
public:
    ZRWaitCursor();
    ZRWaitCursor(const ZRWaitCursor&) = delete;
    ZRWaitCursor& operator=(const ZRWaitCursor&) = delete;
    virtual ~ZRWaitCursor();

    static std::int32_t GetRequestCount();
    static bool HasPlatformCursor();
};

class CurrentDirectorySaver {
public:
    CurrentDirectorySaver();
    CurrentDirectorySaver(const CurrentDirectorySaver&) = delete;
    CurrentDirectorySaver& operator=(const CurrentDirectorySaver&) = delete;
    ~CurrentDirectorySaver();

    const std::string& GetSavedDirectory() const { return savedDirectory; }

private:
    std::string savedDirectory;
};

class CurrentDirectoryChanger : public CurrentDirectorySaver {
public:
    explicit CurrentDirectoryChanger(const std::string& path);
    bool Succeeded() const { return success; }

private:
    bool success = false;
};

// The current directory as text (empty when it cannot be read).
std::string GetCurrentDirectoryText();

// The title of a path: its file name part, as the file dialogs show it.
// False when the path has no valid file name.
bool GetFileTitle(const std::string& path, std::string& title);
bool ReplaceWithFileTitle(std::string& path);
bool StripFileTitle(std::string& path);
bool MakeRelativeToCurrentDirectory(std::string& path);
// The same against a given current directory.
bool MakeRelativeToDirectory(std::string& path, const std::string& currentDirectory);

// The default folder of the file dialogs by document kind; null for a kind without one.
const char* GetDocumentFolderName(int kind);
