// The built game program run headless as a test run on the demo: from the
// process start to the start window painted, from NEW to the game window with
// the demo loaded, and the run's game minutes per second (beside the game
// loop's own figure in bench_game_loop). Each figure is the wall time the
// benchmark sees as the lines of the run's log appear. And the demo as
// `make run` plays it without a display: its whole two days, with the game
// minutes per second and the end state's signature that the program prints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's environment: this one's without a display or the program's
// own settings, with its settings folder and the given run setting.
std::vector<std::string> ProgramEnvironment(const fs::path& configFolder, const std::string& setting)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("HALBERD_TEST_RUN=", 0) != 0 && entry.rfind("HALBERD_DEMO=", 0) != 0 &&
            entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("XDG_CONFIG_HOME=" + configFolder.string());
    environment.push_back(setting);
    return environment;
}

// Starts the built program in that environment, its output to the given
// file (or nowhere); its debug output to nowhere when asked. 0 if it could
// not start.
pid_t SpawnProgram(std::vector<std::string> environment, const char* output, bool quietDebug)
{
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = std::string(HALBERD_PROGRAM_DIR) + "/Halberd";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output ? output : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quietDebug)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

struct RunTimes {
    double startWindow = 0; // s from the spawn
    double gameWindow = 0;  // s from NEW
    double minutesPerSecond = 0;
    bool ok = false;
};

RunTimes RunProgram(int minutes)
{
    RunTimes times;
    const fs::path folder = fs::temp_directory_path() / ("halberd-bench-start-" + std::to_string(::getpid()));
    fs::create_directories(folder / "config");
    const fs::path log = folder / "run.log";
    fs::remove(log);
    const Clock::time_point spawned = Clock::now();
    const pid_t pid = SpawnProgram(
        ProgramEnvironment(folder / "config", "HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=" +
                                                  std::to_string(minutes) + ";speed=4;seed=5;log=" + log.string()),
        nullptr, false);
    if (pid == 0)
        return times;
    Clock::time_point painted{}, chosen{}, shown{};
    int status = 0;
    for (;;) {
        const std::string text = ReadText(log);
        const Clock::time_point now = Clock::now();
        if (painted == Clock::time_point{} && text.find("The start window is painted") != std::string::npos)
            painted = now;
        if (chosen == Clock::time_point{} && text.find("NEW is chosen") != std::string::npos)
            chosen = now;
        if (shown == Clock::time_point{} && text.find("The game window shows") != std::string::npos)
            shown = now;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string text = ReadText(log);
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    times.startWindow = seconds(spawned, painted);
    times.gameWindow = seconds(chosen, shown);
    const size_t at = text.find(" game minutes per second");
    if (at != std::string::npos) {
        const size_t begin = text.rfind(", ", at);
        times.minutesPerSecond = std::atof(text.substr(begin + 2, at - begin - 2).c_str());
    }
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && painted != Clock::time_point{} &&
               shown != Clock::time_point{};
    fs::remove_all(folder);
    return times;
}

void BM_ProgramStartHeadless(benchmark::State& state)
{
    double startWindow = 0, gameWindow = 0, rate = 0;
    int runs = 0;
    for (auto _ : state) {
        const RunTimes times = RunProgram(static_cast<int>(state.range(0)));
        if (!times.ok) {
            state.SkipWithError("the program's test run did not pass");
            return;
        }
        state.SetIterationTime(times.startWindow + times.gameWindow);
        startWindow += times.startWindow;
        gameWindow += times.gameWindow;
        rate += times.minutesPerSecond;
        ++runs;
    }
    state.counters["start_window_s"] = startWindow / runs;
    state.counters["new_to_game_window_s"] = gameWindow / runs;
    state.counters["game_minutes_per_s"] = rate / runs;
}
BENCHMARK(BM_ProgramStartHeadless)->Arg(240)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's own headless demo, as `make run` starts it without a display
// (only its seed fixed, so that the signature shows a speed change moved
// nothing): the rate and signature from the summary line it prints last.
struct DemoRun {
    double seconds = 0;
    double minutesPerSecond = 0;
    std::string signatureSeed;
    bool ok = false;
};

DemoRun RunDemo(const std::string& demoSettings)
{
    DemoRun run;
    const fs::path folder = fs::temp_directory_path() / ("halberd-bench-demo-" + std::to_string(::getpid()));
    fs::create_directories(folder / "config");
    const fs::path output = folder / "demo.out";
    const Clock::time_point spawned = Clock::now();
    // the debug output (a line per sound played) is not the benchmark's
    const pid_t pid =
        SpawnProgram(ProgramEnvironment(folder / "config", "HALBERD_DEMO=" + demoSettings), output.c_str(), true);
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid) {
        fs::remove_all(folder);
        return run;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - spawned).count();
    const std::string text = ReadText(output);
    const size_t rate = text.find(" game minutes per second");
    const size_t seed = text.find("signature seed ", rate == std::string::npos ? 0 : rate);
    if (rate != std::string::npos && seed != std::string::npos) {
        const size_t begin = text.rfind(", ", rate);
        run.minutesPerSecond = std::atof(text.substr(begin + 2, rate - begin - 2).c_str());
        const size_t digits = seed + std::strlen("signature seed ");
        run.signatureSeed = text.substr(digits, text.find(',', digits) - digits);
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && text.find("Test run passed") != std::string::npos;
    fs::remove_all(folder);
    return run;
}

void BM_DemoTwoDaysHeadless(benchmark::State& state)
{
    DemoRun run;
    for (auto _ : state) {
        run = RunDemo("seed=7");
        if (!run.ok) {
            state.SkipWithError("the program's headless demo did not pass (the content target builds its data)");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["game_minutes_per_s"] = run.minutesPerSecond;
    // whole, as a counter would round it
    state.SetLabel("signature seed " + run.signatureSeed);
}
BENCHMARK(BM_DemoTwoDaysHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
