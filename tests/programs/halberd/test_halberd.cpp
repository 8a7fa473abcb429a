// The built game program, headless: a test run on the demo plays its minutes
// at top speed, its battle sounds logged, and ends with the summary's
// signature in its log; the seed decides the game; a bad setting or a bad
// command line ends it at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/TestDataFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(HALBERD_PROGRAM_DIR) + "/Halberd";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string log;
};

class HalberdProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("halberd-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The program without a display, its profile in the test's folder, with the
    // test-run settings (none when empty) and the arguments.
    // A program that hangs is ended after five minutes (exit status 124): a
    // busy machine may take minutes where a quiet one takes seconds.
    ProgramRun Run(const std::string& settings, const std::vector<std::string>& arguments = {},
                   const std::string& name = "run", const std::string& environment = "")
    {
        const fs::path log = folder / (name + ".log");
        std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u HALBERD_TEST_RUN " +
                              "-u HALBERD_DEMO XDG_CONFIG_HOME='" + (folder / "config").string() + "' " + environment;
        if (!settings.empty())
            command += " HALBERD_TEST_RUN='" + settings + ";log=" + log.string() + "'";
        command += " timeout 300 '" + kProgram + "'";
        for (const std::string& a : arguments)
            command += " '" + a + "'";
        command += " > " + name + ".out 2> " + name + ".err";
        ProgramRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadText(folder / (name + ".out"));
        run.err = ReadText(folder / (name + ".err"));
        run.log = ReadText(log);
        return run;
    }

    // "signature seed S, objects O, events E" of the summary line.
    static std::string Signature(const std::string& log)
    {
        std::smatch match;
        static const std::regex pattern("signature seed -?[0-9]+, objects [0-9]+, events [0-9]+");
        return std::regex_search(log, match, pattern) ? match.str() : std::string();
    }

    fs::path folder;
};

} // namespace

// Four game hours of the demo, computer against computer, at top speed: one
// progress line per game hour, the summary passed, exit code 0; the same seed
// gives the same game and another seed another.
TEST_F(HalberdProgram, ATestRunPlaysTheDemoAndItsSeedDecidesTheGame)
{
    const std::string settings = "scenario=Scenarios/Valmoro.hbs;minutes=240;speed=4";
    const ProgramRun first = Run(settings + ";seed=11", {}, "first");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.log.find("Test run passed: 240 game minutes in "), std::string::npos) << first.log;
    const std::string signature = Signature(first.log);
    ASSERT_FALSE(signature.empty()) << first.log;
    EXPECT_NE(first.out.find(signature), std::string::npos) << first.out;
    // Progress at every game hour: the time and each side's men and points.
    std::istringstream lines(first.out);
    std::string line;
    int progress = 0;
    static const std::regex hourly(".*[0-9][0-9]:00  .+: [0-9]+ men, -?[0-9]+ points  .+: [0-9]+ men, -?[0-9]+ points");
    while (std::getline(lines, line))
        progress += std::regex_match(line, hourly) ? 1 : 0;
    EXPECT_EQ(progress, 4) << first.out;
    // The battle is heard: its sounds start in the headless log.
    EXPECT_NE(first.err.find("sound: play " + std::string(HALBERD_PROGRAM_DIR) + "/Sounds/InGame/"), std::string::npos)
        << first.err.substr(0, 2000);

    const ProgramRun again = Run(settings + ";seed=11", {}, "again");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(Signature(again.log), signature);

    const ProgramRun other = Run(settings + ";seed=12", {}, "other");
    ASSERT_EQ(other.status, 0) << other.out << other.err;
    EXPECT_FALSE(Signature(other.log).empty());
    EXPECT_NE(Signature(other.log), signature);
}

// A bad setting ends the program with 10 and the message naming its key, and
// a bad command line with one error and no game.
TEST_F(HalberdProgram, ABadSettingOrCommandLineEndsTheProgramAtOnce)
{
    // each error once
    auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    const ProgramRun bad = Run("scenario=Scenarios/Valmoro.hbs;speed=9");
    EXPECT_EQ(bad.status, 10);
    EXPECT_EQ(count(bad.err, "HALBERD_TEST_RUN: speed: \"9\""), 1) << bad.err;

    const ProgramRun missing = Run("scenario=Scenarios/Missing.hbs;minutes=10");
    EXPECT_EQ(missing.status, 10) << missing.out << missing.err;
    EXPECT_EQ(count(missing.out + missing.err, "Scenarios/Missing.hbs"), 1) << missing.out << missing.err;

    const ProgramRun commandLine = Run("scenario=Scenarios/Valmoro.hbs;minutes=10", {"/port"}, "commandline");
    EXPECT_EQ(commandLine.status, 10);
    EXPECT_NE(commandLine.err.find("Error: bad command line parameter: /port"), std::string::npos) << commandLine.err;
    EXPECT_EQ(commandLine.err.find("Command line error"), std::string::npos) << commandLine.err;
    EXPECT_EQ(commandLine.out.find("Test run"), std::string::npos) << commandLine.out;
}

// A run that keeps a data file ends with 0 after its summary, and the file's
// header, flushed at the program's end, reads back whole with the minutes the
// run sampled.
TEST_F(HalberdProgram, ATestRunWithADataFileEndsCleanlyAndTheFileReadsBack)
{
    const fs::path data = folder / "run.dat";
    const ProgramRun run = Run("scenario=Scenarios/Valmoro.hbs;minutes=10;speed=4;data=" + data.string());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.log.find("Test run passed: 10 game minutes"), std::string::npos) << run.log;
    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(data.string(), 0), kTestDataOk);
    ASSERT_NE(reader.GetHeader(), nullptr);
    EXPECT_TRUE(reader.GetHeader()->HasSignature());
    int64_t counted = 0;
    for (int32_t counter : reader.GetHeader()->statistics.counters)
        counted += counter;
    EXPECT_GT(counted, 0);
}

// A missing, damaged or empty "HD.wnd" leaves the windows at their own
// layout: the program starts and plays all the same.
TEST_F(HalberdProgram, TheWindowLayoutFileMayBeMissingOrDamaged)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
    } cases[] = {{"missing", nullptr}, {"damaged", "\x01\xFFnot a layout file\n\0\0garbage"}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "HD.wnd");
        if (c.content) {
            std::ofstream out(folder / "HD.wnd", std::ios::binary);
            out << c.content;
        }
        const ProgramRun run = Run("scenario=Scenarios/Valmoro.hbs;minutes=10;speed=4", {}, c.name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.log.find("Test run passed: 10 game minutes"), std::string::npos) << run.log;
    }
}

// Outside a test run a bad command line ends the start with 1 after its one box.
TEST_F(HalberdProgram, ABadCommandLineOutsideATestRunExitsWithOne)
{
    for (const char* argument : {"/port", "/RESOLUTION", "/bogus"}) {
        SCOPED_TRACE(argument);
        const ProgramRun run = Run("", {argument}, "bad");
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("Error: "), std::string::npos) << run.err;
    }
}

// Without a display and without a test run the program plays the demo, for as
// long as HALBERD_DEMO says: a progress line each game hour, the result with
// each side's points and level, and nothing kept in the player's settings.
TEST_F(HalberdProgram, WithoutADisplayTheDemoPlaysItselfAndEnds)
{
    const ProgramRun demo = Run("", {}, "demo", "HALBERD_DEMO='minutes=60;seed=5'");
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    EXPECT_NE(demo.out.find("No display: the demo plays itself headless, computer against computer, for 1 game hour."),
              std::string::npos)
        << demo.out;
    static const std::regex progress("D1, 07:00  Allied: [0-9]+ men, -?[0-9]+ points  Axis: [0-9]+ men, -?[0-9]+ points");
    EXPECT_TRUE(std::regex_search(demo.out, progress)) << demo.out;
    static const std::regex result("Result: Allied -?[0-9]+ points?, (Draw|(Decisive|Marginal) (Victory|Defeat)); "
                                   "Axis -?[0-9]+ points?, (Draw|(Decisive|Marginal) (Victory|Defeat))\n");
    EXPECT_TRUE(std::regex_search(demo.out, result)) << demo.out;
    EXPECT_NE(demo.out.find("Test run passed: 60 game minutes"), std::string::npos) << demo.out;
    EXPECT_TRUE(fs::is_empty(folder / "config")) << "no settings folder is made";
}

// The options that need a screen say so in one line and end the program; the
// usage and a bad port end it at once too.
TEST_F(HalberdProgram, WithoutADisplayTheScreenOptionsAreRefusedAndTheUsageShown)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"/server"}, {"/connect", "somehost"}, {"-server", "/port", "2000"}}) {
        SCOPED_TRACE(arguments[0]);
        const ProgramRun run = Run("", arguments, "screen");
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("needs a display"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out.find("demo"), std::string::npos) << run.out;
    }
    for (const char* help : {"--help", "-h", "/?"}) {
        SCOPED_TRACE(help);
        const ProgramRun run = Run("", {help}, "help");
        EXPECT_EQ(run.status, 0) << run.err;
        for (const char* option : {"/server", "/connect", "/port", "/resolution", "/profileeventid", "--help"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
        EXPECT_EQ(run.err, "");
    }
    for (const char* port : {"0", "99999"}) {
        SCOPED_TRACE(port);
        const ProgramRun run = Run("", {"/port", port}, "port");
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("Port ") + port + " is not a network port from 1 to 65535."),
                  std::string::npos)
            << run.err;
    }
}
