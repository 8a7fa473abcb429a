// The game program's command line: options and their values in any order,
// the resolution against what the display lists, and one error box at most.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/GameVersion.h"
#include "app/shell/ProfileEventId.h"
#include "platform/Profile.h"
#include "platform/dialogs.h"
#include "platform/display.h"

namespace {

// Runs argument lists through a command-line processor, parse then validate, and checks what was
// asked for, what was refused and which box was shown. Results come back by three ways: the
// processor's getters, the process-wide resolution and profile event ID, and a scripted prompter
// that keeps the boxes. SetUp swaps the prompter, profile path and display modes for the test's
// own and resets both globals; TearDown puts the prompter and path back and clears the rest, so
// that one test does not colour the next.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompter = platform::SetPrompter(&prompter);
        previousProfile = platform::GetApplicationProfile().GetPath();
        profilePath = (std::filesystem::temp_directory_path() /
                       ("halberd-command-line-" + std::to_string(::getpid()) + ".ini"))
                          .string();
        // A file left by an earlier run with the same process ID would supply stored values, and
        // the resolution test has to start from none.
        std::filesystem::remove(profilePath);
        platform::GetApplicationProfile().SetPath(profilePath);
        // An empty value means width and height -1, the sign that no resolution was asked for; 0
        // by 0 is a different answer, given by debug.
        CommandLineResolution() = {};
        ProfileEventId.store(-1);
        // A display of a few sizes: 1024x767 and 1600x2000 are listed, 1024x768 is not.
        platform::SetDisplayModesForTesting(
            {{1280, 1024, 16}, {1024, 767, 16}, {1600, 2000, 32}, {2560, 1440, 16}});
    }
    void TearDown() override
    {
        platform::SetDisplayModesForTesting({});
        // The test's prompter is a member and dies with the fixture, so the global setting has to
        // leave it first.
        platform::SetPrompter(previousPrompter);
        platform::GetApplicationProfile().SetPath(previousProfile);
        std::filesystem::remove(profilePath);
        std::filesystem::remove(profilePath + ".lock");
        CommandLineResolution() = {};
        ProfileEventId.store(-1);
    }

    // The arguments as a process gets them, through the platform's split.
    bool Validate(GameCommandLineOptionProcessor& processor, std::vector<std::string> arguments)
    {
        // Slot 0 is the program name, as a process gets it. The other pointers reach into
        // arguments, a copy that lives until this returns; the loop takes references, because
        // c_str of a loop copy would dangle.
        std::vector<const char*> argv{"Halberd"};
        for (const std::string& a : arguments)
            argv.push_back(a.c_str());
        processor.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        return processor.ValidateOptions();
    }

    platform::ScriptedPrompter prompter;
    platform::Prompter* previousPrompter = nullptr;
    std::string previousProfile;
    std::string profilePath;
};

} // namespace

TEST_F(CommandLine, WithoutArgumentsNothingIsAskedFor)
{
    GameCommandLineOptionProcessor processor;
    EXPECT_TRUE(Validate(processor, {}));
    EXPECT_FALSE(processor.IsNetworked());
    EXPECT_FALSE(processor.IsServer());
    EXPECT_EQ(processor.GetHost(), "");
    EXPECT_EQ(processor.GetPort(), 1944);
    EXPECT_EQ(CommandLineResolution().width, -1);
    EXPECT_EQ(CommandLineResolution().height, -1);
    EXPECT_EQ(ProfileEventId.load(), -1);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(CommandLine, OptionsTakeTheirValuesInAnyOrderAndTheLastOneWins)
{
    struct Case {
        std::vector<std::string> arguments;
        bool networked, server;
        std::string host;
        int32_t port;
    };
    // A later option overrides an earlier one: /server and then /connect h ends networked but not
    // as server. A port alone does not make the game networked. The text " +12x" gives 12: the
    // leading blank and plus are accepted and reading stops at the x. 1 and 65535 are the ends of
    // the port range.
    const Case cases[] = {
        {{"/server"}, true, true, "", 1944},
        {{"-server"}, true, true, "", 1944},
        {{"/connect", "somehost", "/port", "2000"}, true, false, "somehost", 2000},
        {{"/server", "/connect", "h"}, true, false, "h", 1944},
        {{"/port", " +12x"}, false, false, "", 12},
        {{"/port", "2000", "/port", "65535"}, false, false, "", 65535},
        {{"/port", "1"}, false, false, "", 1},
    };
    for (const Case& c : cases) {
        GameCommandLineOptionProcessor processor;
        EXPECT_TRUE(Validate(processor, c.arguments)) << c.arguments[0];
        EXPECT_EQ(processor.IsNetworked(), c.networked) << c.arguments[0];
        EXPECT_EQ(processor.IsServer(), c.server) << c.arguments[0];
        EXPECT_EQ(processor.GetHost(), c.host) << c.arguments[0];
        EXPECT_EQ(processor.GetPort(), c.port) << c.arguments[0];
    }
    EXPECT_TRUE(prompter.Shown().empty());
    GameCommandLineOptionProcessor profiled;
    EXPECT_TRUE(Validate(profiled, {"/profileeventid", "4711"}));
    EXPECT_EQ(ProfileEventId.load(), 4711);
}

// Each bad line shows exactly one box, captioned "Error", and the start-up's
// own fallback text is then not shown.
TEST_F(CommandLine, TheFirstErrorIsTheOnlyBoxShown)
{
    // Option names are matched by case, so /RESOLUTION is unknown. 1024x767 and 1600x2000 are in
    // the display's list and still fail on size, while 1024x768 fails for not being listed. Of two
    // unknown options the first is named. A later good port does not rescue 99999, although the
    // last value wins among good ones.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"/port"}, "bad command line parameter: /port"},
        {{"/server", "/connect"}, "bad command line parameter: /connect"},
        {{"somehost"}, "bad command line parameter: somehost"},
        {{"/RESOLUTION", "1024x768"}, "bad command line parameter: /RESOLUTION"},
        {{"/resolution", "1024x767"}, "Resolution 1024x767 is too low for Halberd"},
        {{"/resolution", "1600x2000"}, "Resolution 1600x2000 is too high for Halberd"},
        {{"/resolution", "1024x768"}, "Resolution 1024x768 is not supported on your computer."},
        {{"/resolution", "1280X1024"}, "Unable to recognise 1280X1024 as the name of a screen resolution."},
        {{"/port", "1", "/bogus", "2", "/other", "3"}, "bad command line parameter: /bogus"},
        // a port is refused as soon as it is read, whatever follows
        {{"/port", "0"}, "Port 0 is not a network port from 1 to 65535."},
        {{"/port", "99999", "/port", "2000"}, "Port 99999 is not a network port from 1 to 65535."},
        {{"/port", "abc"}, "Port abc is not a network port from 1 to 65535."},
        {{"/port", "65536"}, "Port 65536 is not a network port from 1 to 65535."},
    };
    for (const auto& [arguments, text] : cases) {
        // The prompter is shared by the cases; without this the second would count two boxes.
        prompter.Clear();
        GameCommandLineOptionProcessor processor;
        EXPECT_FALSE(Validate(processor, arguments)) << text;
        processor.ShowError("Command line error");
        // Fatal, because the lines below read entry 0.
        ASSERT_EQ(prompter.Shown().size(), 1u) << text;
        EXPECT_EQ(prompter.Shown()[0].text, text);
        EXPECT_EQ(prompter.Shown()[0].caption, "Error");
        EXPECT_EQ(prompter.Shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
    }
}

// "--help" (the flag "-help"), "-h" and "/?" ask for the usage wherever they
// stand, before anything else is read; it names every option and the version.
TEST_F(CommandLine, HelpIsAskedForByAnyOfItsThreeNames)
{
    // /port 0 and /bogus would each be refused alone; help beside them makes the line valid, even
    // when it stands last.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"/?"}, {"/port", "0", "/?"}, {"/bogus", "--help"}}) {
        GameCommandLineOptionProcessor processor;
        EXPECT_TRUE(Validate(processor, arguments)) << arguments[0];
        EXPECT_TRUE(processor.IsHelpRequested()) << arguments[0];
    }
    GameCommandLineOptionProcessor plain;
    EXPECT_TRUE(Validate(plain, {"/server"}));
    EXPECT_FALSE(plain.IsHelpRequested());
    // The prompter is not cleared in this test, so this covers each line tried above.
    EXPECT_TRUE(prompter.Shown().empty()) << "no error for what help stands beside";
    const std::string usage = GameCommandLineOptionProcessor::UsageText();
    for (const char* named : {"/server", "/connect HOST", "/port N", "/resolution MODE", "/profileeventid N",
                              "--help, -h, /?", "HALBERD_DEMO", "HALBERD_TEST_RUN", GameVersion::kText})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
}

// Which option needs a screen, so that a start without one can say so.
TEST_F(CommandLine, TheOptionsThatNeedAScreenAreNamed)
{
    // In the last case /server is named though /resolution stands before it, so the order on the
    // line does not decide. The value debug keeps these cases clear of the display's list.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, ""},
        {{"/port", "2000", "/profileeventid", "3"}, ""},
        {{"/server"}, "/server"},
        {{"/connect", "h"}, "/connect"},
        {{"/resolution", "debug"}, "/resolution"},
        {{"/resolution", "debug", "/server"}, "/server"},
    };
    for (const auto& [arguments, option] : cases) {
        GameCommandLineOptionProcessor processor;
        EXPECT_TRUE(Validate(processor, arguments));
        EXPECT_EQ(processor.GetScreenOption(), option);
    }
}

TEST_F(CommandLine, AResolutionIsTheDesktopsAStoredOneOrOneTheDisplayLists)
{
    std::string error;
    EXPECT_TRUE(ParseScreenResolution("debug", error));
    EXPECT_EQ(CommandLineResolution().width, 0);
    EXPECT_EQ(CommandLineResolution().height, 0);
    // Nothing stored: as without the option.
    EXPECT_TRUE(ParseScreenResolution("default", error));
    // debug left 0 by 0 behind, so default has to write -1 back and not just leave the value
    // alone.
    EXPECT_EQ(CommandLineResolution().width, -1);
    EXPECT_EQ(CommandLineResolution().height, -1);
    // Stored in two steps: the width alone must be ignored, and the pair is taken once the height
    // is there.
    platform::GetApplicationProfile().WriteInt("Video", "ScreenWidth", 2560);
    EXPECT_TRUE(ParseScreenResolution("default", error));
    EXPECT_EQ(CommandLineResolution().width, -1) << "one value alone is none";
    platform::GetApplicationProfile().WriteInt("Video", "ScreenHeight", 1440);
    EXPECT_TRUE(ParseScreenResolution("default", error));
    EXPECT_EQ(CommandLineResolution().width, 2560);
    EXPECT_EQ(CommandLineResolution().height, 1440);
    EXPECT_TRUE(ParseScreenResolution("1280x1024", error));
    EXPECT_EQ(CommandLineResolution().width, 1280);
    EXPECT_EQ(CommandLineResolution().height, 1024);
}

TEST(WidthByHeight, OnlyDigitsALowerCaseXAndDigits)
{
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(ParseWidthByHeight("1280x1024", width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    // The greatest width taken, with the least height.
    EXPECT_TRUE(ParseWidthByHeight("10000x1", width, height));
    // Unlike a port, a size is read strictly: a plus sign or a blank at either end is refused. 0
    // and 10001 lie just outside the limits, and 99999999999 does not fit 32 bits, so it must be
    // refused and not wrapped.
    for (const char* bad : {"1280X1024", "1280x", "x768", "0x768", "1280x0", "1280x1024 ", " 1280x1024", "+1280x1024",
                            "1280 x1024", "10001x768", "99999999999x768", "", "x", "1280x1024x16"})
        EXPECT_FALSE(ParseWidthByHeight(bad, width, height)) << bad;
}
