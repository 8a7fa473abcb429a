// The program's start-up pieces: the intro player started only as the
// program folder's executable file and waited for, the single-instance marker
// that refuses nobody, and the keyboard hook that minimises the game on
// Alt+Tab and Alt+Escape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/CGameControl.h"
#include "app/shell/GameApplication.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/instance_marker.h"
#include "platform/keyboard_hook.h"
#include "platform/message.h"
#include "platform/process_start.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    Scratch()
    {
        path = fs::temp_directory_path() / ("halberd-application-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path path;
};

} // namespace

// Started by its absolute path without a shell and waited for; anything but an
// executable regular file, or a relative name, is not started at all.
TEST(IntroPlayer, OnlyAnExecutableRegularFileByItsAbsolutePathIsStartedAndWaitedFor)
{
    Scratch scratch;
    const fs::path intro = scratch.path / "intro.dat";
    const fs::path marker = scratch.path / "played";
    {
        std::ofstream out(intro);
        out << "#!/bin/sh\nsleep 0.3\necho \"$0\" > '" << marker.string() << "'\n";
    }
    EXPECT_EQ(platform::RunProcessAndWait(intro.string(), "intro.dat", {}), -1) << "not executable yet";
    EXPECT_FALSE(fs::exists(marker));
    ::chmod(intro.c_str(), 0755);
    EXPECT_EQ(platform::RunProcessAndWait(intro.string(), "intro.dat", {}), 0);
    EXPECT_TRUE(fs::exists(marker)) << "waited until it ended";
    fs::create_directories(scratch.path / "folder.dat");
    ::chmod((scratch.path / "folder.dat").c_str(), 0755);
    EXPECT_EQ(platform::RunProcessAndWait((scratch.path / "folder.dat").string(), "intro.dat", {}), -1);
    EXPECT_EQ(platform::RunProcessAndWait("intro.dat", "intro.dat", {}), -1);
    EXPECT_EQ(platform::RunProcessAndWait((scratch.path / "missing.dat").string(), "intro.dat", {}), -1);
}

// A second copy of the game makes the same marker and starts all the same.
TEST(InstanceMarker, ASecondCopyHoldsTheSameMarkerAndIsNotRefused)
{
    // The markers go in the test's own folder, which goes with it.
    Scratch scratch;
    struct RuntimeFolder {
        explicit RuntimeFolder(const fs::path& folder)
        {
            if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
                saved = old;
            had = std::getenv("XDG_RUNTIME_DIR") != nullptr;
            ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        }
        ~RuntimeFolder()
        {
            if (had)
                ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::string saved;
        bool had = false;
    } runtime(scratch.path);
    const std::string name = "halberd_test_" + std::to_string(::getpid());
    const platform::InstanceMarker first = platform::CreateInstanceMarker(name);
    ASSERT_GE(first.descriptor, 0);
    EXPECT_FALSE(first.heldByAnother);
    const platform::InstanceMarker second = platform::CreateInstanceMarker(name);
    ASSERT_GE(second.descriptor, 0);
    EXPECT_TRUE(second.heldByAnother);
    EXPECT_TRUE(platform::IsInstanceMarkerHeld(name));
    ::close(first.descriptor);
    ::close(second.descriptor);
    EXPECT_FALSE(platform::IsInstanceMarkerHeld(name));
    EXPECT_LT(platform::CreateInstanceMarker("../escape").descriptor, 0);
}

// Alt+Tab and Alt+Escape minimise the top-level window, on the press and the
// release alike; Tab or Escape alone leave it. The key still reaches its window.
TEST(KeyboardHook, AltTabAndAltEscapeMinimiseTheGame)
{
    namespace msg = platform::msg;
    CGameControl control;
    ASSERT_TRUE(platform::CreateWindowEx(control, 0, "Halberd", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                         {0, 0, 640, 480}, nullptr, 0));
    const platform::HookHandle hook = platform::SetThreadKeyboardHook(&GameApplication::KeyboardHookProc);
    ASSERT_NE(hook, 0u);
    struct Case {
        std::uint32_t message;
        std::uint16_t key;
        std::uint32_t state;
        bool minimised;
    } cases[] = {{msg::KeyDown, platform::vk::Tab, 0, false},
                 {msg::KeyDown, 0x1B, 0, false},
                 {msg::SysKeyDown, platform::vk::Tab, platform::KeyAlt, true},
                 {msg::SysKeyUp, 0x1B, platform::KeyAlt, true},
                 {msg::SysKeyDown, 'A', platform::KeyAlt, false}};
    for (const Case& c : cases) {
        platform::ShowWindow(control, platform::ShowState::Shown);
        platform::Message message;
        message.window = control.Handle();
        message.message = c.message;
        message.wParam = c.key;
        message.keyState = c.state;
        platform::DispatchMessage(message);
        EXPECT_EQ(control.GetShowState() == platform::ShowState::Minimized, c.minimised) << c.key;
    }
    EXPECT_TRUE(platform::UnhookThreadKeyboardHook(hook));
    EXPECT_FALSE(platform::UnhookThreadKeyboardHook(hook));
}
