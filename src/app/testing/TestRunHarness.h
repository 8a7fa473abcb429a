#pragma once
// The test-run harness: the usage statistics of a program run, the test data
// file and test log, the hooks the program calls at fixed points, and the
// test-run mode that HALBERD_TEST_RUN switches on.
//
// The model counts events through CountEvent and cannot link the application
// library: what it reaches (the instance, its life, CountEvent) is inline here.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>
#include <string>

#include "app/testing/TestDataFile.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/Thread.h"

class GamePlan;
class GNGameSettings;
class ZRMapViewOptions;
class ScenScenario;

// What a test run was asked to do: "key=value;…" of HALBERD_TEST_RUN.
struct TestRunSettings {
    std::string scenario;          // below the program folder, or absolute
    uint32_t minutes = 0;          // game minutes to play
    int speed = 4;                 // 1 to 4
    bool hasSeed = false;
    uint32_t seed = 0;
    bool paced = false;            // ticks padded to their length as in a game
    std::string log;               // the test log
    std::string data;              // the test data file
    std::string snapshot;          // left to the program to write
    bool human = false;            // the player drives the game: it waits, paused, for him
};

// The first bad setting answers false with an error that names its key.
bool ParseTestRunSettings(const std::string& text, TestRunSettings& settings, std::string& error);

class TestRunHarness {
public:
    // Kinds of CountEvent.
    static constexpr int kAirStrikeTimeout = 0;
    static constexpr int kAirStrikeUsed = 1;
    static constexpr int kGridEnabled = 2;
    static constexpr int kGridDisabled = 3;
    static constexpr int kSurrenderOffer = 4;
    static constexpr int kSurrenderTimeout = 5;
    static constexpr int kSurrenderAccept = 6;
    static constexpr int kEventKinds = 7;
    static constexpr const char* kEnvironmentVariable = "HALBERD_TEST_RUN";
    static constexpr int kFailedExitCode = 10;

    static TestRunHarness& GetInstance()
    {
        static TestRunHarness harness;
        return harness;
    }

    TestRunHarness(const TestRunHarness&) = delete;
    TestRunHarness& operator=(const TestRunHarness&) = delete;
    ~TestRunHarness()
    {
        if (m_atExit)
            m_atExit(*this);
    }

    // The counter of one kind gains one; any other kind changes nothing.
    void CountEvent(int kind)
    {
        const int counter = EventCounter(kind);
        if (counter < 0)
            return;
        ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
        ++m_statistics.statistics.counters[counter];
    }
    uint32_t GetEventCount(int kind)
    {
        const int counter = EventCounter(kind);
        if (counter < 0)
            return 0;
        ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
        return static_cast<uint32_t>(m_statistics.statistics.counters[counter]);
    }

    bool IsTestRunActive() const { return m_testRunActive.load(); }
    bool HasFailed() const { return m_failed.load(); }
    // The settings error, or the summary of the run once written.
    std::string GetText() const;
    // The game loop pads its ticks in a game and in a paced test run.
    bool PacesTicks() const { return !m_testRunActive.load() || m_paced.load(); }

    void SetAllowNoReinforcements(bool allow) { m_allowNoReinforcements = allow; }
    void SetOrdersDelay(CPodFloat delay) { m_ordersDelay = delay; }
    // 1 on a game event thread, 3 on another Thread, 2 on a thread without one.
    int GetThreadKind() const;

    // ---- usage statistics, under the statistics lock ----
    // 0 800x600, 1 1024x768, 2 1280x1024, 3 larger.
    void CountResolution(int index);
    // One sample of the current document's plan and map view.
    void SampleUsage();
    // One sample of a plan and map view options (either may be null).
    void SampleUsage(const GamePlan* plan, const ZRMapViewOptions* options);
    // The statistics into the open data file's header region.
    void FlushStatistics();
    // A copy of the statistics, taken under the lock.
    UsageStatistics GetStatistics();
    void ClearStatistics();

    // ---- test data ----
    TestFileTimeStamp MakeTimeStamp() const;
    // Stamped, then appended while the data file is open.
    void AddEntry(TestFileEntry& entry);
    void AddComment(const std::string& text);
    // A new data file (build 0) or an existing one of build 0; closed on failure.
    bool OpenDataFile(const std::string& path, bool create);
    void CloseDataFile();
    bool IsDataFileOpen() const { return m_dataFile.IsOpen(); }
    // The last statistics flushed, then the data file and the log closed: the
    // program's end calls it before its own objects go, so that nothing is
    // written while the process's objects are being destroyed.
    void CloseFiles();

    // ---- test log ----
    bool OpenLog(const std::string& path);
    void CloseLog();
    // The log after a fresh stamp's text and ": "; the caller ends the line.
    std::ostream& LogLine();

    // ---- test run ----
    // Random options for each side and an automatic player on a random command,
    // drawn from the platform's 15-bit generator, each choice logged.
    void PrepareRandomGame(ScenScenario& scenario, GNGameSettings& settings);
    // Ends the process at once with exit code 10.
    [[noreturn]] static void Abort();
    [[noreturn]] static void Abort(void*, void*);
    void InstallExceptionDecision();
    // 0: an exception goes on to the next handler.
    static int ShouldHandleException(int code, void* information);

    // Switches test-run mode on from the settings' text: opens the log and the
    // data file and seeds the generator. False with the error (GetText) when a
    // setting is bad or a file cannot be opened; the run has then failed.
    bool ConfigureTestRun(const std::string& text);
    // Test-run mode off, its files closed, the failed flag cleared.
    void EndTestRun();
    const TestRunSettings& GetSettings() const { return m_settings; }
    void SetFailed() { m_failed.store(true); }
    // The run's one summary line: minutes played, wall seconds, game minutes
    // per second and the final state digest. Too few minutes fail the run.
    // A run the player ended himself (a human run) is not failed for the
    // minutes it did not play.
    void WriteRunSummary(ScenScenario& scenario, uint32_t minutesPlayed, bool endedByPlayer = false);
    // The exit code of the program: 10 for a failed test run.
    int GetExitCode(int normal) const { return IsTestRunActive() && HasFailed() ? kFailedExitCode : normal; }

    // ---- hooks ----
    void OnGameThreadStart(Thread* thread);
    void OnGameThreadEnd(Thread* thread);
    void OnGameThreadException(const std::exception& failure);
    void OnScenarioChosen(const std::string& path);
    void OnGameStarting(ScenScenario& scenario, const GNGameSettings& settings);
    void OnGameOver();
    void OnGameStopped();
    // SampleUsage then FlushStatistics, once a game minute.
    void OnMinuteAdvanced();

private:
    TestRunHarness()
    {
        if (const char* text = std::getenv(kEnvironmentVariable))
            if (s_configureFromEnvironment)
                s_configureFromEnvironment(*this, text);
    }

    static int EventCounter(int kind)
    {
        static constexpr int kCounters[kEventKinds] = {
            UsageStatistics::kAirstrikesTimeoutCount, UsageStatistics::kAirstrikesSuccessfulCount,
            UsageStatistics::kGridEnabledCount,       UsageStatistics::kGridDisabledCount,
            UsageStatistics::kSurrenderOfferCount,    UsageStatistics::kSurrenderTimeoutCount,
            UsageStatistics::kSurrenderAcceptCount};
        return kind >= 0 && kind < kEventKinds ? kCounters[kind] : -1;
    }

    // Set by the application library, which alone can read the settings; a
    // program without it never runs a test.
    static inline void (*s_configureFromEnvironment)(TestRunHarness&, const char*) = nullptr;
    friend struct TestRunHarnessLink;

    std::atomic<bool> m_testRunActive{false};
    std::string m_text;
    bool m_allowNoReinforcements = true;
    CPodFloat m_ordersDelay{-1.0};
    std::atomic<bool> m_failed{false};
    TestDataFile m_dataFile;
    ThreadResource m_fileResource;
    TestFileHeader m_statistics;
    ThreadResource m_statisticsResource;
    std::ofstream m_log;

    // Set once the application library has opened a file: the final flush and
    // the closing that the harness's end runs.
    void (*m_atExit)(TestRunHarness&) = nullptr;
    std::atomic<bool> m_paced{false};
    TestRunSettings m_settings;
    uint64_t m_runStartMs = 0;
    Thread* m_gameThread = nullptr;
};
