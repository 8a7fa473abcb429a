// The game program on a real X server: its start-up options dialog, its start
// window, and the game window on the demo with the clock moving at speed 2.
// The screenshots are test-output/xvfb-halberd-options.png,
// xvfb-halberd-start.png and xvfb-halberd-game-1.png, -2.png.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/image.h"
#include "platform/xvfb/XServer.h"
#endif

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef HALBERD_XVFB
namespace {

const int kWidth = 1024;
const int kHeight = 768;

// The built program on the display with the environment's additions.
pid_t StartProgram(const std::string& display, const std::vector<std::string>& extra,
                   const std::vector<std::string>& arguments = {})
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("HALBERD_TEST_RUN=", 0) != 0 && entry.rfind("SDL_", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("SDL_VIDEODRIVER=x11");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = std::string(HALBERD_PROGRAM_DIR) + "/Halberd";
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    return pid;
}

int Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The number of pixels that differ within the rectangle.
int Differences(const platform::Image& a, const platform::Image& b, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += a.GetPixelWord(x, y) != b.GetPixelWord(x, y) ? 1 : 0;
    return count;
}

} // namespace
#endif

TEST(HalberdXvfb, TheStartWindowAndTheGameWindowWithItsClockShowOnARealScreen)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    std::filesystem::create_directories("test-output");
    const std::string output = std::filesystem::absolute("test-output").string();
    const std::string config = output + "/xvfb-halberd-config";
    std::filesystem::create_directories(config);
    const platform::Image bare = xvfbtest::Screenshot(x, kWidth, kHeight);

    // Without "/resolution" the start-up options dialog asks first.
    pid_t program = StartProgram(server.display, {"XDG_CONFIG_HOME=" + config});
    ASSERT_NE(program, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const platform::Image options = xvfbtest::Screenshot(x, kWidth, kHeight);
    EXPECT_TRUE(platform::WritePngFile(options, output + "/xvfb-halberd-options.png"));
    EXPECT_GT(Differences(bare, options, kWidth / 2 - 100, kHeight / 2 - 50, kWidth / 2 + 100, kHeight / 2 + 50),
              1000)
        << "the dialog in the middle of the screen";
    Stop(program);

    // The start window waits for the player.
    program = StartProgram(server.display, {"XDG_CONFIG_HOME=" + config}, {"/resolution", "debug"});
    ASSERT_NE(program, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const platform::Image start = xvfbtest::Screenshot(x, kWidth, kHeight);
    EXPECT_TRUE(platform::WritePngFile(start, output + "/xvfb-halberd-start.png"));
    EXPECT_GT(Differences(bare, start, 0, 0, kWidth, kHeight), kWidth * kHeight / 2);
    Stop(program);

    // A paced test run at speed 2: the clock moves between two screenshots.
    program = StartProgram(server.display, {"XDG_CONFIG_HOME=" + config,
                                            "HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;speed=2;"
                                            "paced=1;seed=3"});
    ASSERT_NE(program, 0);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const platform::Image first = xvfbtest::Screenshot(x, kWidth, kHeight);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const platform::Image second = xvfbtest::Screenshot(x, kWidth, kHeight);
    EXPECT_TRUE(platform::WritePngFile(first, output + "/xvfb-halberd-game-1.png"));
    EXPECT_TRUE(platform::WritePngFile(second, output + "/xvfb-halberd-game-2.png"));
    EXPECT_GT(Differences(start, first, 0, 30, kWidth, kHeight), kWidth * kHeight / 4) << "the map shows";
    EXPECT_GT(Differences(first, second, 0, 0, 200, 24), 0) << "the clock moved";
    Stop(program);
    XCloseDisplay(x);
    std::filesystem::remove_all(config);
#endif
}
