// The game program's command line: options and their values in any order,
// the resolution against what the display lists, and one error box at most.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/ProfileEventId.h"
#include "platform/Profile.h"
#include "platform/dialogs.h"
#include "platform/display.h"

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompter = platform::SetPrompter(&prompter);
        previousProfile = platform::GetApplicationProfile().GetPath();
        profilePath = (std::filesystem::temp_directory_path() /
                       ("halberd-command-line-" + std::to_string(::getpid()) + ".ini"))
                          .string();
        std::filesystem::remove(profilePath);
        platform::GetApplicationProfile().SetPath(profilePath);
        CommandLineResolution() = {};
        ProfileEventId.store(-1);
        // A display of a few sizes: 1024x767 and 1600x2000 are listed, 1024x768 is not.
        platform::SetDisplayModesForTesting(
            {{1280, 1024, 16}, {1024, 767, 16}, {1600, 2000, 32}, {2560, 1440, 16}});
    }
    void TearDown() override
    {
        platform::SetDisplayModesForTesting({});
        platform::SetPrompter(previousPrompter);
        platform::GetApplicationProfile().SetPath(previousProfile);
        std::filesystem::remove(profilePath);
        CommandLineResolution() = {};
        ProfileEventId.store(-1);
    }

    // The arguments as a process gets them, through the platform's split.
    bool Validate(GameCommandLineOptionProcessor& processor, std::vector<std::string> arguments)
    {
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
    const Case cases[] = {
        {{"/server"}, true, true, "", 1944},
        {{"-server"}, true, true, "", 1944},
        {{"/connect", "somehost", "/port", "2000"}, true, false, "somehost", 2000},
        {{"/server", "/connect", "h"}, true, false, "h", 1944},
        {{"/port", "abc"}, false, false, "", 0},
        {{"/port", " -12x"}, false, false, "", -12},
        {{"/port", "1", "/port", "99999"}, false, false, "", 99999},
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
    };
    for (const auto& [arguments, text] : cases) {
        prompter.Clear();
        GameCommandLineOptionProcessor processor;
        EXPECT_FALSE(Validate(processor, arguments)) << text;
        processor.ShowError("Command line error");
        ASSERT_EQ(prompter.Shown().size(), 1u) << text;
        EXPECT_EQ(prompter.Shown()[0].text, text);
        EXPECT_EQ(prompter.Shown()[0].caption, "Error");
        EXPECT_EQ(prompter.Shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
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
    EXPECT_EQ(CommandLineResolution().width, -1);
    EXPECT_EQ(CommandLineResolution().height, -1);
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
    EXPECT_TRUE(ParseWidthByHeight("10000x1", width, height));
    for (const char* bad : {"1280X1024", "1280x", "x768", "0x768", "1280x0", "1280x1024 ", " 1280x1024", "+1280x1024",
                            "1280 x1024", "10001x768", "99999999999x768", "", "x", "1280x1024x16"})
        EXPECT_FALSE(ParseWidthByHeight(bad, width, height)) << bad;
}
