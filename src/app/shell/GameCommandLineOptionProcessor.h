#pragma once
// The game program's command line: a network game to start at once (as host
// or client, with its host and port), the screen resolution to use without
// asking, and the event to single out for profiling. At most one error box.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// (-1, -1) none given, (0, 0) the desktop's mode stays, else a display mode.
struct ScreenResolution {
    int32_t width = -1;
    int32_t height = -1;
};
ScreenResolution& CommandLineResolution();

class GameCommandLineOptionProcessor {
public:
    static constexpr int32_t kDefaultPort = 1944;

    GameCommandLineOptionProcessor() = default;
    virtual ~GameCommandLineOptionProcessor() = default;

    // One argument as the platform splits it: a flag comes without its first
    // "/" or "-" and is stored as "/" and its text.
    virtual void ParseParam(const std::string& text, bool flag, bool last);
    // Every argument of the process (argv[1] on) through ParseParam.
    void ParseCommandLine(int argc, const char* const* argv);
    // Reads the collected arguments; on the first error shows it and answers false.
    bool ValidateOptions();
    // The box with caption "Error", unless this processor has shown one.
    void ShowError(const std::string& text);

    // "--help", "-h" or "/?" anywhere: the usage is asked for, and the other
    // arguments are not read.
    bool IsHelpRequested() const { return m_helpRequested; }
    static bool IsHelpOption(const std::string& argument);
    // Every option, one a line, and the program's version.
    static std::string UsageText();
    // The option that needs a screen: "/server" or "/connect" (the network
    // game they start runs its lobby in dialogs), else "/resolution"; empty
    // when none was given.
    std::string GetScreenOption() const;

    bool IsNetworked() const { return m_networked; }
    bool IsServer() const { return m_server; }
    const std::string& GetHost() const { return m_host; }
    int32_t GetPort() const { return m_port; }
    const std::vector<std::string>& GetArguments() const { return m_arguments; }
    bool HasShownError() const { return m_errorShown; }
    // The text of the error shown, for the log and the tests.
    const std::string& GetErrorText() const { return m_errorText; }

private:
    bool m_helpRequested = false;
    bool m_resolutionGiven = false;
    bool m_networked = false;
    bool m_server = false;
    std::string m_host;
    int32_t m_port = kDefaultPort;
    std::vector<std::string> m_arguments;
    bool m_errorShown = false;
    std::string m_errorText;
};

// Sets CommandLineResolution from "debug", "default" or WIDTHxHEIGHT; false
// with the error text.
bool ParseScreenResolution(const std::string& text, std::string& error);
// Digits, a lower-case x, digits, nothing else; each value 1 to 10000.
bool ParseWidthByHeight(const std::string& text, int32_t& width, int32_t& height);
