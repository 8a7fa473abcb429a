/*
 * Collects the program's arguments, checks them and keeps the choices for the start-up: network
 * role, host, port, screen mode and profiled event. ParseParam or ParseCommandLine must bring in
 * the arguments first; ValidateOptions then walks the list, and the getters reflect the user's
 * choices only after that. The screen mode and the event id go to program-wide values instead of
 * members, so they outlast the processor.
 */
#include "app/shell/GameCommandLineOptionProcessor.h"

#include <cctype>
#include <climits>

#include "app/shell/GameVersion.h"
#include "app/shell/ProfileEventId.h"
#include "platform/Profile.h"
#include "platform/dialogs.h"
#include "display/media/DirectDraw.h"

// Holds the accepted mode: a real size, 0 by 0 for "debug", or -1 by -1 when "default" finds no
// complete stored choice. A refused mode leaves it unchanged.
ScreenResolution& CommandLineResolution()
{
    static ScreenResolution resolution;
    return resolution;
}

namespace {

// The decimal number at the start: leading blanks, one sign, digits up to the
// first other character; 0 without a digit. Saturates instead of overflowing.
int32_t LeadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT32_MAX so that -2147483648 survives the negation below; a
        // positive number is cut to INT32_MAX afterwards.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

constexpr const char* kBadParameter = "bad command line parameter: ";

} // namespace

// Both flag signs become "/", so "-port" and "/port" compare alike later. Values are affected too:
// "-5" after /port is stored as "/5", which LeadingNumber reads as 0, and the port is refused.
void GameCommandLineOptionProcessor::ParseParam(const std::string& text, bool flag, bool)
{
    m_arguments.push_back(flag ? "/" + text : text);
}

void GameCommandLineOptionProcessor::ParseCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        const bool flag = !argument.empty() && (argument[0] == '/' || argument[0] == '-');
        ParseParam(flag ? argument.substr(1) : argument, flag, i == argc - 1);
    }
}

bool GameCommandLineOptionProcessor::IsHelpOption(const std::string& argument)
{
    // "--help" arrives as the flag "-help".
    return argument == "/-help" || argument == "/h" || argument == "/?";
}

std::string GameCommandLineOptionProcessor::UsageText()
{
    return std::string("Usage: Halberd [option]...\n"
                       "The game of operational command. Options begin with \"/\" or \"-\":\n"
                       "  /server               host a network game at once (needs a display)\n"
                       "  /connect HOST         join the network game on HOST at once (needs a display)\n"
                       "  /port N               the network game's TCP port, 1 to 65535 (1944 when not given)\n"
                       "  /resolution MODE      the screen mode without asking (needs a display): debug keeps\n"
                       "                        the desktop's, default takes the last choice, or WIDTHxHEIGHT\n"
                       "  /profileeventid N     process the scenario event with object id N on its own, for a profiler\n"
                       "  --help, -h, /?        this text\n"
                       "Without a display the bundled demo plays itself headless, computer against computer;\n"
                       "HALBERD_DEMO=\"minutes=N;seed=N\" shortens it or fixes its game, and\n"
                       "HALBERD_TEST_RUN=\"scenario=FILE;minutes=N;...\" plays a test run of any scenario.\n"
                       "Version ") +
           GameVersion::kText + "\n";
}

bool GameCommandLineOptionProcessor::ValidateOptions()
{
    // Help is looked for in the whole list first, so it wins even over a bad option before it, and
    // no other option takes effect.
    for (const std::string& argument : m_arguments)
        if (IsHelpOption(argument)) {
            m_helpRequested = true;
            return true;
        }
    for (size_t i = 0; i < m_arguments.size();) {
        const std::string& option = m_arguments[i];
        if (option == "/server") {
            m_networked = true;
            m_server = true;
            ++i;
            continue;
        }
        // Every option from here on takes a value, so /server, which has none, must be handled
        // above. An unknown word in last place also ends here, with the same message as below.
        if (i + 1 >= m_arguments.size()) {
            ShowError(kBadParameter + option);
            return false;
        }
        const std::string& value = m_arguments[i + 1];
        if (option == "/connect") {
            m_networked = true;
            m_server = false;
            m_host = value;
        } else if (option == "/port") {
            // A port the network cannot have would only fail later, and silently.
            m_port = LeadingNumber(value);
            // Text without a leading digit was read as 0, so "abc" is refused here just like
            // 70000.
            if (m_port < 1 || m_port > 65535) {
                ShowError("Port " + value + " is not a network port from 1 to 65535.");
                return false;
            }
        } else if (option == "/resolution") {
            m_resolutionGiven = true;
            std::string error;
            if (!ParseScreenResolution(value, error)) {
                ShowError(error);
                return false;
            }
        } else if (option == "/profileeventid") {
            ProfileEventId.store(LeadingNumber(value));
        } else {
            ShowError(kBadParameter + option);
            return false;
        }
        i += 2;
    }
    return true;
}

std::string GameCommandLineOptionProcessor::GetScreenOption() const
{
    // Of /server and /connect the last one given counts, and either is reported ahead of
    // /resolution.
    if (m_networked)
        return m_server ? "/server" : "/connect";
    return m_resolutionGiven ? "/resolution" : "";
}

void GameCommandLineOptionProcessor::ShowError(const std::string& text)
{
    // Only the first error opens a box. GameApplication::InitInstance calls this again with a
    // general text after ValidateOptions has failed, and this check keeps the more exact message.
    if (m_errorShown)
        return;
    m_errorShown = true;
    m_errorText = text;
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = "Error";
    request.flags = platform::MB_OK | platform::MB_ICONERROR;
    platform::ShowMessageBox(request);
}

// Accepts digits, a small "x", digits and nothing more: in "1024x768" the first number stops at
// index 4 and the second at 8, the text's length. On false, width and height may already have been
// changed.
bool ParseWidthByHeight(const std::string& text, int32_t& width, int32_t& height)
{
    size_t i = 0;
    auto readNumber = [&](int32_t& out) {
        const size_t start = i;
        int32_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            // Tested after each digit, so the value is at most 10000 before the next
            // multiplication and cannot overflow.
            if (value > 10000)
                return false;
            ++i;
        }
        out = value;
        return i > start && value >= 1;
    };
    if (!readNumber(width))
        return false;
    if (i >= text.size() || text[i] != 'x')
        return false;
    ++i;
    if (!readNumber(height))
        return false;
    return i == text.size();
}

bool ParseScreenResolution(const std::string& text, std::string& error)
{
    int32_t width = 0;
    int32_t height = 0;
    if (text == "debug") {
        width = height = 0;
    } else if (text == "default") {
        platform::Profile& profile = platform::GetApplicationProfile();
        width = profile.GetInt("Video", "ScreenWidth", -1);
        height = profile.GetInt("Video", "ScreenHeight", -1);
        // Half a stored choice counts as none.
        if (width == -1 || height == -1)
            width = height = -1;
    } else if (!ParseWidthByHeight(text, width, height)) {
        error = "Unable to recognise " + text + " as the name of a screen resolution.";
        return false;
    }
    // These pairs are markers, not sizes, so they must leave before the checks below, where a
    // height of 0 or -1 could never pass.
    if ((width == 0 && height == 0) || (width == -1 && height == -1)) {
        CommandLineResolution() = {width, height};
        return true;
    }
    const char* reason = nullptr;
    // The first reason that applies is reported; heights from 768 to 1990 pass. A stored choice is
    // checked too, and the message then names the word given, as in "Resolution default is too low
    // for Halberd".
    if (!DirectDraw::GetInstance().IsModeSupported(width, height, 16))
        reason = " is not supported on your computer.";
    else if (height < 768)
        reason = " is too low for Halberd";
    else if (height > 1990)
        reason = " is too high for Halberd";
    if (reason) {
        error = "Resolution " + text + reason;
        return false;
    }
    CommandLineResolution() = {width, height};
    return true;
}
