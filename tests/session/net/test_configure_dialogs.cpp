/*
 * Runs the TCP/IP server and client configure dialogs without a screen and checks the port,
 * address and history that they leave behind. DialogFixture points the application profile at a
 * temporary folder and installs a scripted prompter, so it has to exist before a dialog is built.
 * A test calls OnInitDialog, edits the fields, queues a button command and then enters DoModal,
 * which takes the command from the queue. Results are read from the dialog's getters and,
 * separately, from the history stored in the profile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include "platform/Profile.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "session/net/Win32TCPIPConfigureDialogs.h"

namespace fs = std::filesystem;

namespace {

// A profile of the test's own, headless dialogs and a prompter for their boxes.
struct DialogFixture {
    DialogFixture()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; the unique name keeps runs at the same time apart.
        std::string pattern = (fs::temp_directory_path() / "halberd-dialogs-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        saved = profile.GetPath();
        profile.SetPath(folder + "/profile.ini");
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        previous = platform::SetPrompter(&prompter);
    }
    // The earlier prompter and profile path go back before the members die; otherwise the platform
    // would keep a pointer to this fixture's prompter.
    ~DialogFixture()
    {
        platform::SetPrompter(previous);
        profile.SetPath(saved);
        // With an error_code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::vector<std::string> History(const std::string& key)
    {
        std::vector<std::string> out;
        // A missing count reads as -1, so the loop does not run and the list is empty. A missing
        // value reads as "?", so a gap below the count shows up in the comparison.
        const int n = profile.GetInt("TCP/IP", key + ".Count", -1);
        for (int i = 0; i < n; ++i)
            out.push_back(profile.GetString("TCP/IP", key + ".Value" + std::to_string(i), "?"));
        return out;
    }
    // Sets the edit fields, then presses the button; answers the dialog's result.
    template <class Dialog>
    int Press(Dialog& dialog, int button)
    {
        // The command has to be posted before DoModal, which returns only when the dialog ends;
        // after it there would be nobody to press the button.
        platform::PostMessage(dialog.Handle(), platform::msg::Command, static_cast<platform::WParam>(button));
        return dialog.DoModal();
    }

    platform::Profile& profile = platform::GetApplicationProfile();
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = nullptr;
    std::string folder, saved;
};

} // namespace

TEST(TcpConfigureDialogs, TheServerDialogShowsItsPortAndRemembersTheValuesMostRecentFirst)
{
    DialogFixture f;
    {
        Win32TCPIPServerConfigureDialog dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Dialog().GetCaption(), "Configure TCP/IP Server");
        EXPECT_EQ(dialog.GetPortHistory().GetWindowText(), "1944");
        EXPECT_EQ(dialog.GetPortHistory().GetCount(), 0);
        ASSERT_EQ(f.Press(dialog, platform::IDOK), platform::IDOK);
        EXPECT_EQ(dialog.GetPort(), 1944);
        EXPECT_EQ(f.History("ListenPort"), std::vector<std::string>{"1944"});
    }
    // Stored by hand with 2000 in front, so that the field's own 1944 and the first entry differ.
    f.profile.WriteInt("TCP/IP", "ListenPort.Count", 2);
    f.profile.WriteString("TCP/IP", "ListenPort.Value0", "2000");
    f.profile.WriteString("TCP/IP", "ListenPort.Value1", "1944");
    {
        Win32TCPIPServerConfigureDialog dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.GetPortHistory().GetLBText(0), "2000");
        EXPECT_EQ(dialog.GetPortHistory().GetWindowText(), "1944"); // the field's own value over the first entry
        ASSERT_EQ(f.Press(dialog, platform::IDOK), platform::IDOK);
        // 1944 was already entry 1. Using it again moves it to the front and does not list it
        // twice, so 2000, 1944 becomes 1944, 2000.
        EXPECT_EQ(f.History("ListenPort"), (std::vector<std::string>{"1944", "2000"}));
    }
    {
        // Cancel saves nothing
        Win32TCPIPServerConfigureDialog dialog;
        dialog.OnInitDialog();
        dialog.GetPortHistory().SetWindowText("3000");
        EXPECT_EQ(f.Press(dialog, platform::IDCANCEL), platform::IDCANCEL);
        EXPECT_EQ(f.History("ListenPort"), (std::vector<std::string>{"1944", "2000"}));
    }
}

TEST(TcpConfigureDialogs, APortThatIsNoWholeNumberKeepsTheDialogOpen)
{
    DialogFixture f;
    Win32TCPIPServerConfigureDialog dialog;
    dialog.OnInitDialog();
    dialog.GetPortHistory().SetWindowText("19x4");
    platform::PostMessage(dialog.Handle(), platform::msg::Command, platform::IDOK);
    // still open after the first OK: the second one, with a good port, closes it
    struct Fix : platform::Window {
        Fix(Win32TCPIPServerConfigureDialog& d) : platform::Window("fix"), dialog(d) {}
        platform::LResult WindowProc(std::uint32_t m, platform::WParam, platform::LParam) override
        {
            // Runs inside DoModal, while the test itself is blocked there; this is how the field
            // can be changed between the two OK commands.
            if (m == platform::msg::User) {
                dialog.GetPortHistory().SetWindowText(" 2500 ");
                platform::PostMessage(dialog.Handle(), platform::msg::Command, platform::IDOK);
            }
            return 0;
        }
        Win32TCPIPServerConfigureDialog& dialog;
    } fix(dialog);
    // Queued behind the first OK. The order is therefore OK with "19x4", this message, then the
    // second OK that the helper posts with " 2500 ".
    platform::PostMessage(fix.Handle(), platform::msg::User);
    ASSERT_EQ(dialog.DoModal(), platform::IDOK);
    // Spaces around the number are accepted, although the history below keeps them.
    EXPECT_EQ(dialog.GetPort(), 2500);
    // One box for two OK commands: the first was refused, the second was not.
    ASSERT_EQ(f.prompter.Shown().size(), 1u);
    EXPECT_EQ(f.prompter.Shown()[0].text, Win32TCPIPConfigureDialog::kBadInteger);
    // each OK saves the field's text before the check; the list itself stays as it was opened
    EXPECT_EQ(f.History("ListenPort"), (std::vector<std::string>{" 2500 "}));

    int value = 0;
    // Refused are an empty or blank text, trailing letters, a fraction, and 99999999999, which is
    // above the 2147483647 that a 32-bit int can hold.
    for (const char* bad : {"", " ", "12a", "99999999999", "1.5"})
        EXPECT_FALSE(ParseDialogInteger(bad, value)) << bad;
    EXPECT_TRUE(ParseDialogInteger("-7", value));
    EXPECT_EQ(value, -7);
}

TEST(TcpConfigureDialogs, TheClientDialogKeepsAddressesThatDifferInCaseAndSkipsAnEmptyOne)
{
    DialogFixture f;
    f.profile.WriteInt("TCP/IP", "RemoteAddress.Count", 2);
    f.profile.WriteString("TCP/IP", "RemoteAddress.Value0", "Host.Example");
    f.profile.WriteString("TCP/IP", "RemoteAddress.Value1", "other");
    {
        Win32TCPIPClientConfigureDialog dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Dialog().GetCaption(), "Configure TCP/IP Client");
        EXPECT_EQ(dialog.GetAddressHistory().GetWindowText(), "localhost");
        // Differs from the stored "Host.Example" in case alone, so the history must take it as a
        // new entry and keep both.
        dialog.GetAddressHistory().SetWindowText("host.example");
        dialog.GetPortHistory().SetWindowText("2001");
        ASSERT_EQ(f.Press(dialog, platform::IDOK), platform::IDOK);
        EXPECT_EQ(dialog.GetAddress(), "host.example");
        EXPECT_EQ(dialog.GetPort(), 2001);
        EXPECT_EQ(f.History("RemoteAddress"), (std::vector<std::string>{"host.example", "Host.Example", "other"}));
        EXPECT_EQ(f.History("RemotePort"), std::vector<std::string>{"2001"});
    }
    {
        Win32TCPIPClientConfigureDialog dialog;
        dialog.OnInitDialog();
        dialog.GetAddressHistory().SetWindowText("");
        ASSERT_EQ(f.Press(dialog, platform::IDOK), platform::IDOK);
        // only the list, from entry 0 on; the old fourth value stays unread
        EXPECT_EQ(f.History("RemoteAddress"), (std::vector<std::string>{"host.example", "Host.Example", "other"}));
        // A new dialog's port field starts at 1944 and not at the last used 2001, so this OK puts
        // 1944 in front even though the address was empty.
        EXPECT_EQ(f.History("RemotePort"), (std::vector<std::string>{"1944", "2001"}));
    }
}
