/*
 * Turns a settings text into an unattended game run and records what happens in it.
 * ConfigureTestRun ends the previous run, parses the text and opens the log and the data file;
 * PrepareRandomGame then draws the game's options from the shared random generator. While the game
 * plays, the minute hook samples task and view usage into counters and writes them into the data
 * file's header. WriteRunSummary closes the account with a pass or fail line and a sync signature.
 * Two locks divide the shared state: the statistics lock guards the counters, the file lock guards
 * the data file and the result text, and the code here takes one only after releasing the other.
 */
#include "app/testing/TestRunHarness.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <unistd.h>

#include "app/documents/GameEventThread.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/crt_random.h"
#include "platform/debug_output.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNGameSettings.h"
#include "session/game/GNSyncSignature.h"

// The application library's part of the harness's life: the settings read
// when the harness is made, and the flush and close at its end.
struct TestRunHarnessLink {
    // Stops the whole process when the text is refused, so a run with bad settings ends with the
    // failure exit code instead of starting a game.
    static void Configure(TestRunHarness& harness, const char* text)
    {
        // The configuration has printed its error.
        if (!harness.ConfigureTestRun(text))
            TestRunHarness::Abort();
    }
    static void AtExit(TestRunHarness& harness) { harness.CloseFiles(); }
    TestRunHarnessLink() { TestRunHarness::s_configureFromEnvironment = &Configure; }
    // Called by OpenLog and OpenDataFile, so the closing hook is set as soon as there may be a
    // file to flush and close.
    static void Install(TestRunHarness& harness) { harness.m_atExit = &AtExit; }
};

namespace {

// Nothing refers to this object by name; it exists for its constructor, which hands Configure to
// the harness class while the statics are initialised. Removing it would leave the harness without
// that function.
const TestRunHarnessLink kLink;

// The steady clock does not jump when the wall clock is set, so differences between two calls are
// true elapsed times. A single value means nothing as a date.
uint64_t NowMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Drops a value outside 0 to count - 1, because the ranges lie side by side: for task type 0, a
// formation of 13 would land on 2 + 13 = 15, the first move type counter.
void AddIfIn(int32_t* counters, int base, int value, int count)
{
    if (value >= 0 && value < count)
        ++counters[base + value];
}

// ---- settings ----

bool IsWholeNumber(const std::string& text)
{
    // Ten digits at most keep the later std::stoull from overflowing and still admit the largest
    // 32-bit number, 4294967295. Signs and blanks are refused by the digit check.
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A path below the program folder (no component climbs out) or an absolute one.
bool IsAcceptablePath(const std::string& path, std::string& why)
{
    if (path.empty()) {
        why = "is empty";
        return false;
    }
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            why = "holds a control character";
            return false;
        }
    if (path.back() == '/' || path.back() == '\\') {
        why = "names a folder, not a file";
        return false;
    }
    if (path.front() == '/')
        return true;
    std::size_t start = 0;
    // Walks the components between either kind of slash and compares each one whole, so "a/../b"
    // is refused while "a..b" passes as an ordinary name.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0) {
            why = "leaves the program folder";
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

// Reads "key=value" items separated by semicolons, in any order. On failure error holds the
// message and settings keeps its former content.
bool ParseTestRunSettings(const std::string& text, TestRunSettings& settings, std::string& error)
{
    // The position of a key here is its identity: it indexes seen and selects the case in the
    // switch below. A new key also needs the array size, the loop bound and the list in the error
    // message changed.
    static const char* const kKeys[] = {"scenario", "minutes", "speed", "seed", "paced",
                                        "log",      "data",    "snapshot", "human"};
    TestRunSettings parsed;
    bool seen[9] = {};
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& key, const std::string& value, const std::string& why) {
        error = std::string(TestRunHarness::kEnvironmentVariable) + ": " + key + ": \"" + value + "\" " + why;
        return false;
    };
    std::size_t start = 0;
    // The bound includes text.size() so that an empty text gets one pass, with an empty item.
    // Empty items are skipped, so "a=1;;b=2" and a trailing semicolon raise no complaint.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        // Splits at the first equals sign; later ones belong to the value, so a path may contain
        // them.
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) {
            error = std::string(TestRunHarness::kEnvironmentVariable) + ": \"" + item + "\" is no key=value setting";
            return false;
        }
        const std::string key = item.substr(0, equals);
        const std::string value = item.substr(equals + 1);
        int index = -1;
        for (int i = 0; i < 9; ++i)
            if (key == kKeys[i])
                index = i;
        if (index < 0) {
            error = std::string(TestRunHarness::kEnvironmentVariable) + ": \"" + key + "\" is no setting (scenario, minutes, speed, seed, paced, log, data, snapshot, human)";
            return false;
        }
        if (seen[index])
            return fail(key, value, "is the setting's second value");
        seen[index] = true;
        std::string why;
        switch (index) {
        case 0:
            if (!IsAcceptablePath(value, why))
                return fail(key, value, why);
            parsed.scenario = value;
            break;
        case 1:
            if (!IsWholeNumber(value) || std::stoull(value) > 10000000ull)
                return fail(key, value, "is not a whole number of minutes from 0 to 10000000");
            parsed.minutes = static_cast<uint32_t>(std::stoul(value));
            break;
        case 2:
            if (value.size() != 1 || value[0] < '1' || value[0] > '4')
                return fail(key, value, "is not a speed from 1 to 4");
            parsed.speed = value[0] - '0';
            break;
        case 3: {
            const bool negative = !value.empty() && value[0] == '-';
            const std::string digits = negative ? value.substr(1) : value;
            // Text that is no number becomes the largest 64-bit value, which exceeds both limits
            // below, so one comparison rejects bad digits and numbers that are too large. A lone
            // "-" fails the same way.
            const unsigned long long n = IsWholeNumber(digits) ? std::stoull(digits) : ~0ull;
            if (n > (negative ? 0x80000000ull : 0xFFFFFFFFull))
                return fail(key, value, "is not a whole number that fits 32 bits");
            parsed.hasSeed = true;
            // A negative seed is stored as its 32-bit two's complement: "-5" becomes 4294967291.
            // The limit 0x80000000 lets -2147483648 through.
            parsed.seed = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(n)) : static_cast<uint32_t>(n);
            break;
        }
        case 4:
        case 8:
            if (value != "0" && value != "1")
                return fail(key, value, "is not 0 or 1");
            (index == 4 ? parsed.paced : parsed.human) = value == "1";
            break;
        default:
            if (!IsAcceptablePath(value, why))
                return fail(key, value, why);
            (index == 5 ? parsed.log : index == 6 ? parsed.data : parsed.snapshot) = value;
            break;
        }
    }
    if (!seen[0]) {
        error = std::string(TestRunHarness::kEnvironmentVariable) + ": scenario: no scenario is given";
        return false;
    }
    // The player sets the speed of a game he drives.
    if (parsed.human && seen[2])
        return fail("speed", std::to_string(parsed.speed), "is the player's to set while human=1");
    // Assigned only after the last check, so the caller never sees a half-filled set.
    settings = parsed;
    return true;
}

// ---- state ----

std::string TestRunHarness::GetText() const
{
    // The lock needs a resource it can change, hence the cast in a const method. The returned
    // string is copied while the lock is still held.
    ThreadResourceLock lock(const_cast<ThreadResource&>(m_fileResource), ThreadLockWait::Unstoppable);
    return m_text;
}

// Gives 1 on a game event thread, 3 on another thread known to Thread, and 2 where Thread knows no
// current one.
int TestRunHarness::GetThreadKind() const
{
    Thread* thread = Thread::GetCurrent();
    if (!thread)
        return 2;
    return dynamic_cast<GameEventThread*>(thread) ? 1 : 3;
}

// ---- statistics ----

void TestRunHarness::CountResolution(int index)
{
    if (index < 0 || index >= UsageStatistics::kResolutionKinds)
        return;
    ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
    ++m_statistics.statistics.counters[UsageStatistics::kResolutionUsage + index];
}

// Gathers the current plan and view; whichever document is absent becomes a null pointer, and its
// half of the sample is skipped.
void TestRunHarness::SampleUsage()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    Win32ScenarioDocument* windows = Win32ScenarioDocument::GetCurrent();
    SampleUsage(document ? document->GetGamePlan() : nullptr, windows ? windows->GetViewOptions() : nullptr);
}

void TestRunHarness::SampleUsage(const GamePlan* plan, const ZRMapViewOptions* options)
{
    using S = UsageStatistics;
    ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
    int32_t* counters = m_statistics.statistics.counters;
    if (plan) {
        for (const GameTask* task : plan->GetTasks()) {
            const int type = task->GetTaskType();
            if (type < 0 || type >= S::kTaskTypes)
                continue;
            // Each task type owns 41 consecutive counters. Type 3 starts at 3 × 41 = 123, so its
            // formation 4 is counted at 123 + 2 + 4 = 129.
            const int b = type * S::kTaskBlock;
            ++counters[b + S::kFrames];
            AddIfIn(counters, b + S::kFormation, task->GetFormationType(), 13);
            AddIfIn(counters, b + S::kMoveType, task->GetMoveRate(), 2);
            AddIfIn(counters, b + S::kRouteType, task->GetRouteType(), 6);
            AddIfIn(counters, b + S::kAggression, TaskAggressionBands.FindBand(task->GetAggression()), 5);
            AddIfIn(counters, b + S::kRateOfFire, task->GetRateOfFire(), 3);
            AddIfIn(counters, b + S::kLosses, TaskLossesBands.FindBand(task->GetLosses()), 5);
            // Frontage counts as explicit only when both frontage and depth are set; one of them
            // at zero makes it automatic.
            ++counters[b + (task->GetFrontage() != 0 && task->GetDepth() != 0 ? S::kExplicitFrontage : S::kAutoFrontage)];
            ++counters[b + (task->IsFacingAutomatic() ? S::kAutoFacing : S::kExplicitFacing)];
            // Adds the number of waypoints, not one, so dividing by the frames counter gives the
            // average per sampled task.
            counters[b + S::kWaypointsByDuration] += task->GetWaypointCount();
        }
    }
    if (options) {
        // Durations grow by one per sample, not by measured time, so their unit is the interval
        // between samples.
        ++counters[options->GetGrid() ? S::kGridEnabledDuration : S::kGridDisabledDuration];
        // The symbol type (0 to 13) is the information box kind and the scale
        // step (1 to 6) the zoom level; both fit the counters' ranges.
        AddIfIn(counters, S::kInfoBoxDuration, options->GetSymbolType(), S::kInfoBoxKinds);
        AddIfIn(counters, S::kZoomLevelDuration, options->GetScaleStep() - 1, S::kZoomLevels);
    }
}

// Copies the counters under their own lock and writes the copy under the file lock, so counting
// never waits for the disk. The build number is carried over from the open file because
// UpdateHeader replaces that field too.
void TestRunHarness::FlushStatistics()
{
    if (!m_dataFile.IsOpen())
        return;
    TestFileHeader copy;
    {
        ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
        copy.buildNumber = m_dataFile.GetHeader() ? m_dataFile.GetHeader()->buildNumber : 0;
        copy.statistics = m_statistics.statistics;
    }
    // The file lock is taken only after the statistics lock is released.
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    m_dataFile.UpdateHeader(copy);
}

UsageStatistics TestRunHarness::GetStatistics()
{
    ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
    return m_statistics.statistics;
}

void TestRunHarness::ClearStatistics()
{
    ThreadResourceLock lock(m_statisticsResource, ThreadLockWait::Unstoppable);
    // Replaces the whole object and so zeroes all 2000 counters, where UsageStatistics::Clear
    // stops after the 1144 in use.
    m_statistics.statistics = UsageStatistics();
}

// ---- test data ----

TestFileTimeStamp TestRunHarness::MakeTimeStamp() const
{
    TestFileTimeStamp stamp;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        // tm_year already counts from 1900, as the stamp does, whereas tm_mon starts at 0 and
        // needs the added one.
        stamp.year = static_cast<int8_t>(local.tm_year);
        stamp.month = static_cast<int8_t>(local.tm_mon + 1);
        stamp.day = static_cast<int8_t>(local.tm_mday);
        stamp.hour = static_cast<int8_t>(local.tm_hour);
        stamp.minute = static_cast<int8_t>(local.tm_min);
        stamp.second = static_cast<int8_t>(local.tm_sec);
    }
    const ScenScenario* scenario = ScenScenario::Get();
    // In the editor or without a scenario the game fields stay 0, and a gameDay of 0 is what marks
    // a stamp without game time.
    if (scenario && !ScenarioDocument::CurrentIsEditor()) {
        ZRCalendar now;
        scenario->GetCurrentTime().GetCalendar(now);
        stamp.gameHour = static_cast<int8_t>(now.hour);
        stamp.gameMinute = static_cast<int8_t>(now.minute);
        const uint32_t start = scenario->GetStartTime().GetMinutes();
        // Days are counted from the midnight before the scenario's start, so the day changes at
        // midnight and not 24 hours into play. With a start at minute 2000, midnight is 1440; at
        // minute 3000 the result is 1560 / 1440 + 1 = day 2.
        const uint32_t midnight = start - start % 1440;
        stamp.gameDay = static_cast<int8_t>((scenario->GetCurrentTime().GetMinutes() - midnight) / 1440 + 1);
    }
    return stamp;
}

// Overwrites whatever stamp the entry had. With no data file open the entry is dropped without
// notice, so callers need not check first.
void TestRunHarness::AddEntry(TestFileEntry& entry)
{
    entry.stamp = MakeTimeStamp();
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    if (m_dataFile.IsOpen())
        m_dataFile.AppendEntry(entry);
}

void TestRunHarness::AddComment(const std::string& text)
{
    TestFileEntry_Comment entry;
    entry.comment = text;
    AddEntry(entry);
}

bool TestRunHarness::OpenDataFile(const std::string& path, bool create)
{
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    TestRunHarnessLink::Install(*this);
    return create ? m_dataFile.Create(path, 0) : m_dataFile.OpenForAppend(path, 0);
}

void TestRunHarness::CloseDataFile()
{
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    m_dataFile.Close();
}

void TestRunHarness::CloseFiles()
{
    // The flush has to come first, since it does nothing once the data file is closed. No lock is
    // held across these calls; each takes what it needs.
    FlushStatistics();
    CloseDataFile();
    CloseLog();
}

// ---- log ----

bool TestRunHarness::OpenLog(const std::string& path)
{
    TestRunHarnessLink::Install(*this);
    m_log.close();
    // Closing a stream that was not open sets its fail bit, and lines written while no log was
    // open leave error bits too; clearing them gives the new log a fresh state.
    m_log.clear();
    m_log.open(path, std::ios::out | std::ios::trunc);
    return m_log.is_open();
}

void TestRunHarness::CloseLog()
{
    if (m_log.is_open())
        m_log.close();
}

// Starts a line with the time stamp and leaves the rest, including the line end, to the caller.
// When no log is open the text is lost without an error.
std::ostream& TestRunHarness::LogLine()
{
    m_log << MakeTimeStamp().GetText() << ": ";
    return m_log;
}

// ---- test run ----

void TestRunHarness::PrepareRandomGame(ScenScenario& scenario, GNGameSettings& settings)
{
    static const char* const kWeather[] = {"Better Weather", "Worse Weather", "Seasonal Weather", "Historical Weather"};
    static const char* const kSupply[] = {"Normal Supply", "More Supply", "Less Supply"};
    static const double kDelays[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    const std::string kNoReinforcements = "No Reinforcements";

    LogLine() << "Start of scenario" << std::endl;
    GNScenarioDetails details;
    details.ReadFromScenario(scenario);

    // The draws follow a fixed order: weather, delay, then supply and reinforcements per side,
    // then the commands. Adding, removing or moving one changes every later choice for the same
    // seed.
    const int weather = platform::Rand() % 4;
    settings.options.weather = weather;
    LogLine() << "  Weather: " << kWeather[weather] << std::endl;

    CPodFloat delay = m_ordersDelay;
    // A stored delay of -1 asks for a random one; any other value is used as it is and takes no
    // draw.
    if (m_ordersDelay == CPodFloat(-1.0))
        delay = CPodFloat(kDelays[platform::Rand() % 5]);
    settings.options.ordersDelay = delay;
    // The raw value counts in 4096ths, so 1024 is logged as 0.25.
    LogLine() << "  Orders Delay: " << static_cast<double>(delay.GetRaw()) / 4096.0 << std::endl;

    settings.options.sides.clear();
    for (const GNSideDescription& side : details.sides) {
        GNSideOptions options;
        LogLine() << "  Side options for " << side.name << ":" << std::endl;
        options.supplySchedule = platform::Rand() % 3;
        LogLine() << "    Supply: " << kSupply[options.supplySchedule] << std::endl;
        const std::vector<std::string>& texts = side.reinforcementTexts;
        const int count = static_cast<int>(texts.size());
        int choice = 0;
        // With one text or none the choice stays 0 and no number is drawn.
        if (count > 1) {
            // Redrawn only while another option exists, or it would draw for ever.
            bool anotherExists = false;
            for (const std::string& text : texts)
                anotherExists = anotherExists || text != kNoReinforcements;
            do
                choice = platform::Rand() % count;
            while (!m_allowNoReinforcements && anotherExists && texts[static_cast<std::size_t>(choice)] == kNoReinforcements);
        }
        options.reinforcementChoice = choice;
        LogLine() << "    Reinforcements: " << (count > 0 ? texts[static_cast<std::size_t>(choice)] : std::string())
                  << std::endl;
        settings.options.sides.push_back(options);
    }

    GNPlayerSettings player;
    player.name = "Auto player";
    player.playerOption = 2;
    // A player who drives the run gives his own orders; under total staff
    // management the map would refuse every one.
    player.staffSupport = m_settings.human ? 0 : 1;
    std::string playing;
    if (CPodDatabase* database = scenario.GetDatabase()) {
        int k = 0;
        ScenCommand* chosen = nullptr;
        for (CPodClassIterator<ScenCommand> it(*database); !it.AtEnd(); it.Next()) {
            ScenCommand* command = it.Current();
            if (!command)
                continue;
            ++k;
            // Picks one command with nearly equal chances in a single pass, without knowing how
            // many there are: the k-th replaces the earlier choice with a chance of about 1 in k.
            // The third wins one time in three, and the first is taken at once. Null entries are
            // skipped before k grows.
            if (platform::Rand() <= platform::kRandMax / k)
                chosen = command;
        }
        if (chosen) {
            player.commandId = chosen->GetObjectID();
            ScenSide* side = chosen->GetSide();
            ScenRealForce* hq = chosen->GetHQUnit();
            playing = std::string(side ? side->GetName() : "") + " - " + (hq ? hq->GetName() : "");
        }
    }
    // Added even when no command was found; commandId then keeps its default and the log shows an
    // empty name.
    settings.players.push_back(player);
    LogLine() << "  Playing as: " << playing << std::endl;
    LogLine() << "  Skill level: " << "Average" << std::endl;
}

// _exit ends the process without running destructors or exit handlers and without flushing stdio
// buffers, so anything that must reach a file has to be written out beforehand.
void TestRunHarness::Abort() { ::_exit(kFailedExitCode); }

void TestRunHarness::Abort(void*, void*) { Abort(); }

namespace {

// Fits ShouldHandleException to the filter's signature; the exception itself is not looked at, and
// the answer is 0 for each one.
int PassExceptionOn(std::exception_ptr) { return TestRunHarness::ShouldHandleException(0, nullptr); }

} // namespace

void TestRunHarness::InstallExceptionDecision() { SetThreadExceptionFilter(&PassExceptionOn); }

int TestRunHarness::ShouldHandleException(int, void*) { return 0; }

bool TestRunHarness::ConfigureTestRun(const std::string& text)
{
    EndTestRun();
    TestRunSettings settings;
    std::string error;
    // Set before parsing, so a refused text still leaves an active run, marked as failed, with the
    // message available from GetText.
    m_testRunActive.store(true);
    if (!ParseTestRunSettings(text, settings, error)) {
        {
            ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
            m_text = error;
        }
        m_failed.store(true);
        platform::DebugOutput(error);
        return false;
    }
    m_settings = settings;
    m_paced.store(settings.paced);
    // Without a seed the generator is left as it stands. Seeding comes before PrepareRandomGame
    // draws, which is what makes a run's options repeatable.
    if (settings.hasSeed)
        platform::SeedRand(settings.seed);
    const std::string prefix = std::string(kEnvironmentVariable) + ": ";
    // The data file is tried only if the log opened or none was asked for, so error holds the
    // first failure. A log opened before a data failure stays open until EndTestRun or CloseFiles.
    if (!settings.log.empty() && !OpenLog(settings.log))
        error = prefix + "log: \"" + settings.log + "\" cannot be written";
    else if (!settings.data.empty() && !OpenDataFile(settings.data, true))
        error = prefix + "data: \"" + settings.data + "\" cannot be written";
    if (!error.empty()) {
        {
            ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
            m_text = error;
        }
        m_failed.store(true);
        platform::DebugOutput(error);
        return false;
    }
    return true;
}

void TestRunHarness::EndTestRun()
{
    // Runs before the lock below is taken, because it takes the file lock itself. The usage
    // counters are not reset here; that is left to ClearStatistics.
    CloseFiles();
    m_testRunActive.store(false);
    m_failed.store(false);
    m_paced.store(false);
    m_settings = TestRunSettings();
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    m_text.clear();
}

void TestRunHarness::WriteRunSummary(ScenScenario& scenario, uint32_t minutesPlayed, bool endedByPlayer)
{
    // Must precede the text below, which asks HasFailed. With 600 minutes set, a stop at 480 fails
    // unless the player ended the game. A failure noted earlier, such as an exception, stands even
    // when all minutes were played.
    if (minutesPlayed < m_settings.minutes && !endedByPlayer)
        SetFailed();
    // Taken before the signature is computed, so that work is not counted as play. A start time of
    // 0 means no game thread was noted and gives 0 seconds, which the rate below guards against;
    // 600 minutes in 12.5 s would show 48.0.
    const double seconds = m_runStartMs ? static_cast<double>(NowMs() - m_runStartMs) / 1000.0 : 0.0;
    GNSyncSignature signature;
    signature.Compute(scenario);
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "Test run " << (HasFailed() ? "failed" : "passed") << ": "
         << minutesPlayed << " game minutes in " << seconds << " s, "
         << (seconds > 0 ? minutesPlayed / seconds : 0.0) << " game minutes per second; signature seed "
         << signature.seed << ", objects " << signature.objectCount << ", events " << signature.eventCount;
    LogLine() << line.str() << std::endl;
    ThreadResourceLock lock(m_fileResource, ThreadLockWait::Unstoppable);
    m_text = line.str();
}

// ---- hooks ----

void TestRunHarness::OnGameThreadStart(Thread* thread)
{
    m_gameThread = thread;
    m_runStartMs = NowMs();
}

void TestRunHarness::OnGameThreadEnd(Thread*) { m_gameThread = nullptr; }

void TestRunHarness::OnGameThreadException(const std::exception& failure)
{
    // Cleared for every game, test run or not; the failure mark and the log line are for test runs
    // alone.
    m_gameThread = nullptr;
    if (!IsTestRunActive())
        return;
    SetFailed();
    LogLine() << "The game loop ended by an exception: " << failure.what() << std::endl;
}

void TestRunHarness::OnScenarioChosen(const std::string&) {}

void TestRunHarness::OnGameStarting(ScenScenario&, const GNGameSettings&) {}

void TestRunHarness::OnGameOver() {}

void TestRunHarness::OnGameStopped() {}

// Samples before flushing, so the header written includes the minute that has just passed.
void TestRunHarness::OnMinuteAdvanced()
{
    SampleUsage();
    FlushStatistics();
}
