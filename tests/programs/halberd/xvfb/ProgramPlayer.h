#pragma once
// The built game program run on a test's X server and driven through XTest as
// a player drives it. Only where the build found Xvfb (HALBERD_XVFB).
#ifdef HALBERD_XVFB
#include "platform/image.h"
#include "platform/xvfb/XServer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace xvfbtest {

// The screen the game's screen tests run on, and the colour of the strip
// under an Allied unit's symbol that they look for on it.
constexpr int kGameScreenWidth = 1024;
constexpr int kGameScreenHeight = 768;
constexpr std::uint32_t kAlliedUnitStrip = 0xFFBE00;

// A screenshot's pixel as 0xRRGGBB.
inline std::uint32_t Rgb(const platform::Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

// The game's map shows once an allied unit's strip stands right of the side bar.
inline bool AlliedUnitsShow(const platform::Image& shot)
{
    for (int y = 40; y < kGameScreenHeight - 50; ++y)
        for (int x = 260; x < kGameScreenWidth - 20; ++x)
            if (Rgb(shot, x, y) == kAlliedUnitStrip)
                return true;
    return false;
}

// Copies the built program's entries into a folder, as hard links where the
// file system allows.
inline void CopyProgramFiles(const std::filesystem::path& to, std::initializer_list<const char*> entries)
{
    const std::filesystem::path built = HALBERD_PROGRAM_DIR;
    for (const char* entry : entries) {
        std::error_code failed;
        std::filesystem::copy(built / entry, to / entry,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links,
                              failed);
        if (failed)
            std::filesystem::copy(built / entry, to / entry, std::filesystem::copy_options::recursive);
    }
}

// The built game program copied into a test's own folder under test-output,
// with an empty configuration folder; the folder goes with the object.
class GameProgramFolder {
public:
    explicit GameProgramFolder(const std::string& name)
    {
        path = std::filesystem::absolute("test-output/" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "config");
        CopyProgramFiles(path, {"Halberd", "libhalberd_platform.so", "libksui.so", "Estabs", "Maps", "Graphics",
                                "Sounds", "Scenarios"});
    }
    ~GameProgramFolder() { std::filesystem::remove_all(path); }
    GameProgramFolder(const GameProgramFolder&) = delete;
    GameProgramFolder& operator=(const GameProgramFolder&) = delete;

    std::filesystem::path path;
};

class ProgramPlayer {
public:
    ProgramPlayer(Display* x, const std::string& display, int width, int height)
        : x(x), display(display), width(width), height(height)
    {
    }
    ~ProgramPlayer() { Stop(); }

    // Starts the folder's program with its profile below config, the test's
    // own display and no sound, and the extra environment entries.
    bool Start(const std::filesystem::path& program, const std::string& config,
               const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("HALBERD_", 0) != 0 && entry.rfind("SDL_", 0) != 0 &&
                entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
                environment.push_back(entry);
        }
        for (const std::string& e : {"DISPLAY=" + display, std::string("SDL_VIDEODRIVER=x11"),
                                     std::string("SDL_AUDIODRIVER=dummy"), "XDG_CONFIG_HOME=" + config})
            environment.push_back(e);
        environment.insert(environment.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{(program / name).string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
    }
    // True when the program ended by itself.
    bool Stop()
    {
        if (pid <= 0)
            return false;
        int status = 0;
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        pid = 0;
        return ended;
    }
    bool Running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    // True once the program has ended; its exit code then (-1 when a signal ended it).
    bool Ended(int& code)
    {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
            return false;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = 0;
        return true;
    }

    platform::Image Shot() { return Screenshot(x, width, height); }
    void Move(int px, int py)
    {
        XTestFakeMotionEvent(x, 0, px, py, 0);
        XFlush(x);
        Pause(150);
    }
    void Button(int px, int py, unsigned button)
    {
        // the pointer comes from elsewhere, so that the window sees it arrive
        Move(px - 3, py - 2);
        Move(px, py);
        XTestFakeButtonEvent(x, button, True, 0);
        XFlush(x);
        Pause(80);
        XTestFakeButtonEvent(x, button, False, 0);
        XFlush(x);
        Pause(150);
    }
    void Click(int px, int py) { Button(px, py, 1); }
    // Two presses of the left button in quick succession at one point.
    void DoubleClick(int px, int py)
    {
        Move(px - 3, py - 2);
        Move(px, py);
        for (int i = 0; i < 2; ++i) {
            XTestFakeButtonEvent(x, 1, True, 0);
            XFlush(x);
            Pause(40);
            XTestFakeButtonEvent(x, 1, False, 0);
            XFlush(x);
            Pause(60);
        }
        Pause(150);
    }
    // A key pressed or released, by its key symbol.
    void Key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), down ? True : False, 0);
        XFlush(x);
        Pause(80);
    }
    // Types the text's characters, each with the shift it needs.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            const KeySym symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
            const KeyCode code = XKeysymToKeycode(x, symbol);
            const bool shift =
                XkbKeycodeToKeysym(x, code, 0, 0) != symbol && XkbKeycodeToKeysym(x, code, 0, 1) == symbol;
            if (shift)
                XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), True, 0);
            XTestFakeKeyEvent(x, code, True, 0);
            XFlush(x);
            Pause(40);
            XTestFakeKeyEvent(x, code, False, 0);
            if (shift)
                XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), False, 0);
            XFlush(x);
            Pause(60);
        }
    }
    // Presses the button at one point, moves in steps of 20 pixels to the
    // other and releases it there.
    void Drag(int fromX, int fromY, int toX, int toY, unsigned button)
    {
        Move(fromX, fromY);
        XTestFakeButtonEvent(x, button, True, 0);
        XFlush(x);
        Pause(80);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 20);
        for (int i = 1; i <= steps; ++i) {
            XTestFakeMotionEvent(x, 0, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps, 0);
            XFlush(x);
            Pause(40);
        }
        Pause(150);
        XTestFakeButtonEvent(x, button, False, 0);
        XFlush(x);
        Pause(150);
    }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Screenshots every quarter second until the test holds (true) or the time
    // is up. The limits only end a hang: a busy machine may take three times as long.
    bool WaitFor(const std::function<bool(const platform::Image&)>& test, int seconds)
    {
        for (int i = 0; i < seconds * 12; ++i) {
            if (test(Shot()))
                return true;
            Pause(250);
        }
        return false;
    }

    Display* x;
    std::string display;
    std::string name = "Halberd"; // the program file started
    int width;
    int height;
    pid_t pid = 0;
};

} // namespace xvfbtest
#endif
