#pragma once
// The application base: common start-up, and the main thread's message loop
// with its per-message step and the delivery of queued notifications when idle.
#include "platform/message.h"

#include <memory>
#include <string>

// What the start-up needs of the platform (the program file, the display,
// message boxes, the profile store), replaceable in tests. The defaults: the
// program file of the process, a display taken to have 32 bits per pixel (no
// display module answers yet), the platform's message box, and a profile key
// that the profile store already lives below.
class ZRApplicationServices {
public:
    virtual ~ZRApplicationServices() = default;
    // Full path of the program file; empty when it cannot be read.
    virtual std::string GetProgramFilePath();
    virtual int GetScreenBitsPerPixel();
    // A message box with no owner and an OK button only; returns when it is closed.
    virtual void ShowMessage(const std::string& caption, const std::string& text);
    virtual void SetProfileKey(const std::string& key);
};

class ZRApplication {
public:
    ZRApplication();
    ZRApplication(const ZRApplication&) = delete;
    ZRApplication& operator=(const ZRApplication&) = delete;
    virtual ~ZRApplication();

    static ZRApplication* GetApplication();
    static platform::Window* GetMainWindow();
    static void SetMainWindow(platform::Window* window);

    // Installs the start-up services (null: the defaults). The caller keeps ownership.
    static void SetServices(ZRApplicationServices* services);

    // Loads the program's accelerator table of that resource number.
    bool LoadAcceleratorTable(int resource);

    // Working directory, colour depth, profile key, text filter, random seed;
    // false when the display has too few colours.
    virtual bool InitInstance();
    // The main thread's loop; returns the exit code.
    virtual int Run();
    virtual bool PreTranslateMessage(platform::Message& message);
    virtual bool OnIdle(long count);
    virtual int ExitInstance();

    virtual std::string GetApplicationName() const = 0;
    // Runs after every message; the base's step does nothing.
    virtual void OnEachMessage();

    const std::string& GetProfileKey() const { return m_profileKey; }
    platform::ThreadId GetThreadId() const { return m_thread; }

    // The text of the colour-depth message.
    static std::string ColourDepthMessage(const std::string& applicationName);

    // One message through pre-translation and dispatch; false on the quit
    // message. Long work lets waiting messages through with it.
    bool PumpMessage();

protected:
    // Messages after which idle work is due again.
    bool IsIdleMessage(const platform::Message& message);

private:
    bool TestColourDepth();

    std::shared_ptr<const platform::AcceleratorTable> m_accelerators;
    platform::Window* m_mainWindow = nullptr;
    platform::ThreadId m_thread;
    platform::Message m_current;
    int m_exitCode = 0;
    bool m_hasMousePos = false;
    platform::LParam m_lastMousePos = 0;
    std::string m_profileKey;
};
