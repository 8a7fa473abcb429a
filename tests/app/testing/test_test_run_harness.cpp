/*
 * Checks the test run harness from end to end: the usage counters it keeps, the random games it
 * prepares, the log and data files it writes, the settings text it reads and the exit codes it
 * gives. The tests share one harness, so counters, an active run and a failure stay with it until
 * they are cleared. DemoHarness clears them and opens the demo scenario for its tests, while the
 * plain tests clear what they need themselves. A run goes from ConfigureTestRun through
 * PrepareRandomGame and WriteRunSummary, and its files are closed before they are read back. The
 * two death tests let a child process end in place of this one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "../documents/DocumentTestSupport.h"
#include "TestingSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "platform/crt_random.h"
#include "scenario/model/ScenTaskCodes.h"
#include "session/game/GNGameSettings.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/model/ScenSide.h"

using testingtest::ReadText;
using testingtest::ScratchFolder;

namespace {

TestRunHarness& Harness() { return TestRunHarness::GetInstance(); }

// Reads the live counters by their place in the flat array, so tests can use either a named offset
// or a bare index.
int32_t Counter(int index) { return Harness().GetStatistics().counters[index]; }

// Fixture for tests that need a loaded scenario. It brings the shared harness to a known state
// before the test and puts back the settings a test may have changed.
class DemoHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run or counts left by an earlier test would otherwise show in this one, as the exact
        // counter values checked below start from zero.
        Harness().EndTestRun();
        Harness().ClearStatistics();
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override
    {
        document.reset();
        Harness().EndTestRun();
        // A delay of -1.0 leaves the delay to chance. Both settings live in the shared harness, so
        // a fixed delay or a refusal left here would shape the random games of later tests.
        Harness().SetOrdersDelay(CPodFloat(-1.0));
        Harness().SetAllowNoReinforcements(true);
    }

    // Declared before the document, which is opened from this folder's demo, so the folder is
    // destroyed after it.
    documenttest::ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document;
};

} // namespace

// A frame here is one task seen in one sample, not one sample: 90 samples of 2 tasks give 180.
TEST_F(DemoHarness, NinetyMinutesOfTwoTasksOfOneTypeAreOneHundredAndEightyFrames)
{
    GamePlan& plan = *document->GetGamePlan();
    const ZRPoint<int32_t> point{20000, 20000};
    GameTask* first = plan.CreateTask(kTaskDefend, point);
    GameTask* second = plan.CreateTask(kTaskDefend, point);
    ASSERT_EQ(plan.GetTasks().size(), 2u);
    // Only the second task gets an explicit facing, so the 180 frames split evenly: 90 automatic
    // from the first task and 90 explicit from the second.
    second->SetFacingAutomatic(false);
    for (int minute = 0; minute < 90; ++minute)
        Harness().SampleUsage();
    // Each task type has its own run of kTaskBlock counters, starting at its code times the
    // block's size. The offsets below are added to that start.
    const int b = kTaskDefend * UsageStatistics::kTaskBlock;
    EXPECT_EQ(Counter(b + UsageStatistics::kFrames), 180);
    // Sampling adds to durations only. Being seen in 90 samples does not count as being used.
    EXPECT_EQ(Counter(b + UsageStatistics::kTimesUsed), 0);
    EXPECT_EQ(Counter(b + UsageStatistics::kAutoFacing) + Counter(b + UsageStatistics::kExplicitFacing), 180);
    EXPECT_EQ(Counter(b + UsageStatistics::kExplicitFacing), 90);
    EXPECT_EQ(Counter(b + UsageStatistics::kMoveType + 1), 180);
    EXPECT_EQ(Counter(b + UsageStatistics::kRateOfFire + 1), 180);
    // Each sample adds a task's number of way-points, so the total is way-points times frames.
    // Using the first task's count for both holds because they were created alike.
    EXPECT_EQ(Counter(b + UsageStatistics::kWaypointsByDuration), 180 * first->GetWaypointCount());
    // Another type's block stays at zero, which shows that the samples went to the block of the
    // task's own code.
    EXPECT_EQ(Counter(kTaskMove * UsageStatistics::kTaskBlock + UsageStatistics::kFrames), 0);
}

// Samples one view with the grid on and two with it off, so that the 1 and 2 expected below cannot
// be mistaken for each other.
TEST_F(DemoHarness, SamplesCountGridOnOrOffAndTheViewsRanges)
{
    ZRMapViewOptions options;
    options.SetGrid(true);
    options.SetSymbolType(13);
    options.SetScaleStep(6);
    Harness().SampleUsage(nullptr, &options);
    options.SetGrid(false);
    options.SetSymbolType(0);
    options.SetScaleStep(1);
    Harness().SampleUsage(nullptr, &options);
    Harness().SampleUsage(nullptr, &options);
    EXPECT_EQ(Counter(UsageStatistics::kGridEnabledDuration), 1);
    EXPECT_EQ(Counter(UsageStatistics::kGridDisabledDuration), 2);
    EXPECT_EQ(Counter(UsageStatistics::kInfoBoxDuration + 13), 1);
    EXPECT_EQ(Counter(UsageStatistics::kInfoBoxDuration + 0), 2);
    // Scale steps start at 1 but their counters at 0: step 6 is counted at offset 5 and step 1 at
    // offset 0. Symbol types are used as offsets unchanged, so type 13 is at offset 13.
    EXPECT_EQ(Counter(UsageStatistics::kZoomLevelDuration + 5), 1);
    EXPECT_EQ(Counter(UsageStatistics::kZoomLevelDuration + 0), 2);
    // Values outside the counters' ranges are not counted into a neighbour.
    options.SetScaleStep(9);
    options.SetSymbolType(40);
    Harness().SampleUsage(nullptr, &options);
    EXPECT_EQ(Counter(UsageStatistics::kResolutionUsage), 0);
    EXPECT_EQ(Counter(UsageStatistics::kGridEnabledCount), 0);

    // Switching the grid on is an event with a counter of its own. The sample taken with the grid
    // on raised the duration but left this count at zero until now.
    Harness().CountEvent(TestRunHarness::kGridEnabled);
    EXPECT_EQ(Counter(UsageStatistics::kGridEnabledCount), 1);
    EXPECT_EQ(Counter(UsageStatistics::kGridDisabledCount), 0);
}

TEST(HarnessCounters, EachEventKindHasItsCounterAndKindSevenNone)
{
    Harness().ClearStatistics();
    // Indexed by event kind. The places are written as bare numbers because they do not follow the
    // order of the kinds: kind 1 goes to 1132, kind 2 back to 1124. Moving a counter in the array
    // breaks this test.
    const int expected[] = {1131, 1132, 1124, 1126, 1128, 1129, 1130};
    for (int kind = 0; kind < 7; ++kind) {
        Harness().CountEvent(kind);
        EXPECT_EQ(Counter(expected[kind]), 1) << kind;
    }
    // A copy, not a reference: the harness goes on counting into its own statistics, and the
    // comparison needs the values as they were before the three calls out of range.
    const UsageStatistics before = Harness().GetStatistics();
    Harness().CountEvent(7);
    Harness().CountEvent(-1);
    Harness().CountResolution(4);
    const UsageStatistics after = Harness().GetStatistics();
    EXPECT_EQ(std::vector<int32_t>(before.counters, before.counters + 2000),
              std::vector<int32_t>(after.counters, after.counters + 2000));
    // A resolution within the range does count, so the unchanged counters above are not due to
    // CountResolution doing nothing.
    Harness().CountResolution(2);
    EXPECT_EQ(Counter(1142), 1);
    // This test has no fixture to clean up after it, and the counts would stay in the shared
    // harness.
    Harness().ClearStatistics();
}

// Goes through 40 seeds for each setting, since a single random game could meet the expectations
// by chance.
TEST_F(DemoHarness, ARandomGameTakesTheFixedDelayAndNeverRefusedReinforcements)
{
    ScenScenario& scenario = *document->GetScenario();
    GNScenarioDetails details;
    details.ReadFromScenario(scenario);
    ASSERT_EQ(details.sides.size(), 2u);

    Harness().SetOrdersDelay(CPodFloat(0.5));
    Harness().SetAllowNoReinforcements(false);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The game is drawn from the seeded generator, so a failing seed can be played again by
        // itself.
        platform::SeedRand(seed);
        GNGameSettings settings;
        Harness().PrepareRandomGame(scenario, settings);
        EXPECT_EQ(settings.options.ordersDelay, CPodFloat(0.5));
        ASSERT_EQ(settings.options.sides.size(), 2u);
        for (size_t s = 0; s < 2; ++s) {
            const std::vector<std::string>& texts = details.sides[s].reinforcementTexts;
            const int choice = settings.options.sides[s].reinforcementChoice;
            // Checked with an assertion that stops the test, because the choice is used as an
            // index into the texts just below.
            ASSERT_LT(choice, static_cast<int>(texts.size()));
            // A side with a single text has nothing else to choose, so the refusal is only checked
            // where there is an alternative.
            if (texts.size() > 1) {
                EXPECT_NE(texts[static_cast<size_t>(choice)], "No Reinforcements");
            }
        }
        ASSERT_EQ(settings.players.size(), 1u);
        EXPECT_EQ(settings.players[0].name, "Auto player");
        EXPECT_EQ(settings.players[0].playerOption, 2);
        EXPECT_EQ(settings.players[0].staffSupport, 1);
        EXPECT_GT(settings.players[0].commandId, 0);
    }

    // Free choice: one of the five delays, and the same seed the same game.
    Harness().SetOrdersDelay(CPodFloat(-1.0));
    // Raw values are collected in a set, so its size tells how many different delays were drawn.
    // More than one proves that the delay is no longer fixed.
    std::set<int32_t> delays;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::SeedRand(seed);
        GNGameSettings settings;
        Harness().PrepareRandomGame(scenario, settings);
        delays.insert(settings.options.ordersDelay.GetRaw());
    }
    for (int32_t raw : delays)
        EXPECT_TRUE(raw == 0 || raw == 1024 || raw == 2048 || raw == 3072 || raw == 4096) << raw;
    EXPECT_GT(delays.size(), 1u);
    GNGameSettings a, b;
    // The generator is seeded again before the second game. Without that, it would go on from
    // where the first game left it and draw other values.
    platform::SeedRand(99);
    Harness().PrepareRandomGame(scenario, a);
    platform::SeedRand(99);
    Harness().PrepareRandomGame(scenario, b);
    EXPECT_EQ(a.options.weather, b.options.weather);
    EXPECT_EQ(a.players[0].commandId, b.players[0].commandId);
    EXPECT_EQ(a.options.sides[1].supplySchedule, b.options.sides[1].supplySchedule);
}

// Follows one run through its whole life: configured, its game prepared, summed up as failed, its
// files read back, then ended.
TEST_F(DemoHarness, ATestRunLogsItsChoicesAndItsSummary)
{
    ScratchFolder scratch;
    const std::string log = scratch.File("run.log");
    const std::string data = scratch.File("run.dat");
    ASSERT_TRUE(Harness().ConfigureTestRun("scenario=Scenarios/Valmoro.hbs;minutes=30;seed=7;log=" + log + ";data=" + data));
    EXPECT_TRUE(Harness().IsTestRunActive());
    EXPECT_FALSE(Harness().PacesTicks());
    // The data file has its full 10000 bytes as soon as the run is configured, before any entry is
    // added.
    EXPECT_EQ(ReadText(data).size(), 10000u);
    GNGameSettings settings;
    Harness().PrepareRandomGame(*document->GetScenario(), settings);
    ASSERT_EQ(settings.players.size(), 1u);
    EXPECT_EQ(settings.players[0].staffSupport, 1) << "the automatic player's staff runs the command";
    // The run was set to 30 minutes and its summary is given 12, which is expected to be logged as
    // a failure and to turn the exit code 0 into 10.
    Harness().WriteRunSummary(*document->GetScenario(), 12);
    EXPECT_TRUE(Harness().HasFailed());
    EXPECT_EQ(Harness().GetExitCode(0), 10);
    // Closed first, so that all lines have reached the file when it is read.
    Harness().CloseLog();
    const std::string text = ReadText(log);
    for (const char* line : {": Start of scenario\n", ":   Weather: ", ":   Orders Delay: ", ":   Side options for ",
                             ":     Supply: ", ":     Reinforcements: ", ":   Playing as: ", " - ",
                             ":   Skill level: Average\n", ": Test run failed: 12 game minutes in "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The harness keeps the run's text in memory too, and it can still be read after the log is
    // closed.
    EXPECT_NE(Harness().GetText().find(", objects "), std::string::npos);

    // The statistics reach the data file's header; entries are stamped with the game time.
    Harness().CountEvent(TestRunHarness::kSurrenderOffer);
    // Counting changes the harness's statistics in memory; this step brings them into the file's
    // header, where the reader looks for them.
    Harness().FlushStatistics();
    Harness().AddComment("after the game");
    Harness().EndTestRun();
    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(data, 0), kTestDataOk);
    EXPECT_EQ(reader.GetHeader()->statistics.counters[UsageStatistics::kSurrenderOfferCount], 1);
    ASSERT_EQ(reader.GetEntryCount(), 1);
    EXPECT_EQ(reader.GetEntry(0)->stamp.gameDay, 1);
    EXPECT_EQ(reader.GetEntry(0)->stamp.gameHour, 6); // the demo starts at 06:00
    // Ending the run also drops its failure, so the exit code passed in, 0, comes back unchanged
    // where it was 10 before.
    EXPECT_FALSE(Harness().IsTestRunActive());
    EXPECT_EQ(Harness().GetExitCode(0), 0);
}

// A comment made while the file is closed is dropped, not kept for later: after reopening, the
// file holds one entry, the comment made since.
TEST(HarnessDataFile, ACommentWithTheFileClosedChangesNothing)
{
    ScratchFolder scratch;
    const std::string data = scratch.File("closed.dat");
    ASSERT_TRUE(Harness().OpenDataFile(data, true));
    Harness().CloseDataFile();
    const std::string before = ReadText(data);
    Harness().AddComment("lost");
    EXPECT_EQ(ReadText(data), before);
    EXPECT_FALSE(Harness().IsDataFileOpen());
    ASSERT_TRUE(Harness().OpenDataFile(data, false));
    Harness().AddComment("kept");
    Harness().CloseDataFile();
    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(data, 0), kTestDataOk);
    ASSERT_EQ(reader.GetEntryCount(), 1);
    // The cast is not checked at run time. It holds because the file's only entry was written by
    // AddComment.
    EXPECT_EQ(static_cast<TestFileEntry_Comment*>(reader.GetEntry(0))->comment, "kept");
}

TEST(HarnessThreads, TheUserInterfaceThreadHasNoThreadObject) { EXPECT_EQ(Harness().GetThreadKind(), 2); }

// First parses texts that must pass, at the edges of what is allowed, then a table of texts that
// must each be refused with an error naming the fault.
TEST(TestRunSettingsText, EveryKeyIsChecked)
{
    TestRunSettings settings;
    std::string error;
    // Zero minutes, a negative seed and a closing semicolon are all accepted.
    ASSERT_TRUE(ParseTestRunSettings("scenario=Scenarios/Valmoro.hbs;minutes=0;speed=1;seed=-5;paced=1;log=a.log;data=/tmp/d.dat;snapshot=s.hbg;human=0;",
                                     settings, error))
        << error;
    EXPECT_FALSE(settings.human);
    EXPECT_EQ(settings.scenario, "Scenarios/Valmoro.hbs");
    EXPECT_EQ(settings.minutes, 0u);
    EXPECT_EQ(settings.speed, 1);
    EXPECT_TRUE(settings.hasSeed);
    // A negative seed wraps round to 32 bits, so -5 becomes 4294967291. The table below refuses
    // 4294967296, the first value too large for 32 bits.
    EXPECT_EQ(settings.seed, static_cast<uint32_t>(-5));
    EXPECT_TRUE(settings.paced);
    EXPECT_EQ(settings.data, "/tmp/d.dat");
    ASSERT_TRUE(ParseTestRunSettings("scenario=Scenarios/Valmoro.hbs;minutes=600;human=1", settings, error)) << error;
    EXPECT_TRUE(settings.human);
    EXPECT_EQ(settings.minutes, 600u);

    // A settings text and the words its error must hold directly after the variable's name.
    struct Case {
        const char* text;
        const char* named;
    };
    // Besides bad values, the table covers rules between settings: a scenario must be given, a key
    // may not come twice, and a speed cannot be set when a human plays.
    const Case cases[] = {
        {"scenario=../outside.hbs", "scenario: "},
        {"scenario=", "scenario: "},
        {"minutes=10", "scenario: no scenario"},
        {"scenario=a.hbs;minutes=-1", "minutes: "},
        {"scenario=a.hbs;minutes=ten", "minutes: "},
        {"scenario=a.hbs;minutes=99999999999", "minutes: "},
        {"scenario=a.hbs;speed=0", "speed: "},
        {"scenario=a.hbs;speed=5", "speed: "},
        {"scenario=a.hbs;seed=4294967296", "seed: "},
        {"scenario=a.hbs;seed=x", "seed: "},
        {"scenario=a.hbs;paced=2", "paced: "},
        {"scenario=a.hbs;human=yes", "human: "},
        {"scenario=a.hbs;human=1;speed=2", "speed: \"2\" is the player's"},
        {"scenario=a.hbs;log=logs/", "log: "},
        {"scenario=a.hbs;data=a\x01.dat", "data: "},
        {"scenario=a.hbs;snapshot=../../x.hbg", "snapshot: "},
        {"scenario=a.hbs;colour=red", "\"colour\" is no setting"},
        {"scenario=a.hbs;speed=2;speed=3", "speed: "},
        {"scenario=a.hbs;paced", "\"paced\" is no key=value"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseTestRunSettings(c.text, settings, error)) << c.text;
        EXPECT_NE(error.find(std::string("HALBERD_TEST_RUN: ") + c.named), std::string::npos) << c.text << " -> " << error;
    }
}

// A refused text still makes the run active, and failed. The bad setting thus reaches the exit
// code and does not pass for a session without a test run.
TEST(TestRunSettingsText, ABadSettingFailsTheRunWithItsError)
{
    EXPECT_FALSE(Harness().ConfigureTestRun("scenario=a.hbs;speed=9"));
    EXPECT_TRUE(Harness().IsTestRunActive());
    EXPECT_TRUE(Harness().HasFailed());
    EXPECT_EQ(Harness().GetExitCode(0), TestRunHarness::kFailedExitCode);
    EXPECT_NE(Harness().GetText().find("speed: \"9\""), std::string::npos);
    Harness().EndTestRun();
    EXPECT_FALSE(Harness().HasFailed());
}

namespace {

// Asks for the thread kind from inside a Thread object. The result starts at 0, which is neither
// of the kinds expected in these tests, so a thread that never ran cannot pass.
class KindProbe : public Thread {
public:
    void Run() override { kind = TestRunHarness::GetInstance().GetThreadKind(); }
    void Wait() { WaitUntilEnded(); }
    std::atomic<int> kind{0};
};

} // namespace

TEST(HarnessThreads, AnotherThreadIsKindThree)
{
    KindProbe probe;
    probe.Start();
    // The kind is only certain to be set once the thread has ended, and the probe must outlive the
    // thread that writes to it.
    probe.Wait();
    EXPECT_EQ(probe.kind.load(), 3);
}

TEST(HarnessThreads, AnExceptionEndingTheGameLoopFailsOnlyATestRun)
{
    // The first half needs no run to be active, and an earlier test may have left one.
    Harness().EndTestRun();
    // The handler is called directly with an exception, so no game loop has to run.
    Harness().OnGameThreadException(std::runtime_error("outside a run"));
    EXPECT_FALSE(Harness().HasFailed());
    ASSERT_TRUE(Harness().ConfigureTestRun("scenario=a.hbs;paced=1"));
    EXPECT_TRUE(Harness().PacesTicks());
    EXPECT_FALSE(Harness().HasFailed());
    Harness().OnGameThreadException(std::runtime_error("in a run"));
    EXPECT_TRUE(Harness().HasFailed());
    EXPECT_EQ(Harness().GetExitCode(0), 10);
    Harness().EndTestRun();
}

TEST_F(DemoHarness, APlayerDrivingTheRunGivesHisOwnOrders)
{
    ScratchFolder scratch;
    ASSERT_TRUE(Harness().ConfigureTestRun("scenario=Scenarios/Valmoro.hbs;minutes=30;human=1;log=" +
                                           scratch.File("run.log") + ";data=" + scratch.File("run.dat")));
    GNGameSettings settings;
    Harness().PrepareRandomGame(*document->GetScenario(), settings);
    ASSERT_EQ(settings.players.size(), 1u);
    // With human=1 the staff support is 0, where the automatic player of the other runs gets 1.
    EXPECT_EQ(settings.players[0].staffSupport, 0);
    Harness().CloseLog();
}

// Refusing "No Reinforcements" must give way when it is a side's only choice, as there is nothing
// else to draw.
TEST_F(DemoHarness, ASideOfferingOnlyNoReinforcementsGetsThemAlsoWhenRefused)
{
    ScenScenario& scenario = *document->GetScenario();
    ScenSide* side = nullptr;
    // Stops at the first side found and steps over null entries.
    for (CPodClassIterator<ScenSide> it(*document->GetScenarioDatabase()); !it.AtEnd() && !side; it.Next())
        side = it.Current();
    ASSERT_NE(side, nullptr);
    // With no schedules left, the details read below offer the side just the one text.
    side->GetReinforcementSchedules().clear();
    GNScenarioDetails details;
    details.ReadFromScenario(scenario);
    // The side is looked up by name, since its place in the details need not be its place in the
    // database. The same index is then used for the game's options.
    size_t index = 0;
    while (index < details.sides.size() && details.sides[index].name != side->GetName())
        ++index;
    ASSERT_LT(index, details.sides.size());
    ASSERT_EQ(details.sides[index].reinforcementTexts, std::vector<std::string>{"No Reinforcements"});
    Harness().SetAllowNoReinforcements(false);
    platform::SeedRand(5);
    GNGameSettings settings;
    Harness().PrepareRandomGame(scenario, settings);
    EXPECT_EQ(settings.options.sides[index].reinforcementChoice, 0);
}

TEST(HarnessDeathTest, AbortEndsTheProcessWithTen)
{
    // The call runs in a child process, so Abort ends that child and the test program goes on.
    EXPECT_EXIT(TestRunHarness::Abort(), ::testing::ExitedWithCode(10), "");
}

TEST(HarnessDeathTest, ABadSettingInTheEnvironmentEndsTheRunAsItStarts)
{
    // A fresh process, so that the harness is made there with the setting.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child inherits the environment, so the variable must be set before it starts. It is
    // removed afterwards so that it does not reach later tests.
    setenv(TestRunHarness::kEnvironmentVariable, "scenario=a.hbs;minutes=soon", 1);
    EXPECT_EXIT(TestRunHarness::GetInstance(), ::testing::ExitedWithCode(10), "HALBERD_TEST_RUN: minutes: \"soon\"");
    unsetenv(TestRunHarness::kEnvironmentVariable);
}

// Prints into memory and compares pieces of the text, including line breaks and tabs, so a change
// of layout fails here.
TEST(UsageStatisticsText, PrintsEveryBlockInItsForm)
{
    UsageStatistics statistics;
    statistics.counters[UsageStatistics::TaskCounter(kTaskDefend, UsageStatistics::kFrames)] = 3;
    statistics.counters[UsageStatistics::kResolutionUsage + 3] = 2;
    UsageStatistics twice = statistics;
    // Adding the statistics to their own copy doubles them: 3 frames become 6 and the resolution
    // count 2 becomes 4, the numbers looked for below.
    twice.Add(statistics);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    twice.PrintStatistics(out);
    // The stream sets the text and size for good only when closed, so this comes before they are
    // read. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    const std::string printed(text, size);
    std::free(text);
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(printed.rfind(std::string(65, '-') + "\nStats for Move task\n   Used 0 times for 0 frames\n   Formation:\t", 0), 0u);
    EXPECT_NE(printed.find("Stats for Defend task\n   Used 0 times for 6 frames\n"), std::string::npos);
    EXPECT_NE(printed.find("   Waypoints x Duration:\t0\nStats for Delay task\n"), std::string::npos);
    std::string seventeenZeros;
    for (int i = 0; i < 17; ++i)
        seventeenZeros += "0\t";
    EXPECT_NE(printed.find("\nForce Icon Info Box Duration:\t" + seventeenZeros + "\n\nGrid Enabled Count:\t0\n"),
              std::string::npos);
    EXPECT_NE(printed.find("  1280x1024: 0\n      DEBUG:\t4\n\n"), std::string::npos);
    twice.Clear();
    EXPECT_EQ(twice.counters[UsageStatistics::kResolutionUsage + 3], 0);
}
