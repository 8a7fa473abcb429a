// The player-name, host and join dialogs, and the two password dialogs.
#include "SessionDialogSupport.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRRandom.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "session/game/MultiplayerConfigDialogs.h"
#include "session/net/Win32TCPIP.h"

using namespace sessiontest;

namespace {

constexpr std::uint32_t kName = PlayerConfigDialog::kNameField;
constexpr std::uint32_t kAddress = MultiplayerSlaveConfigDialog::kAddressField;

class PlayerDialogs : public SessionDesk {};

// Ends the next modal dialog with OK from inside its loop.
void OkTheNextDialog(kstest::Helper& helper)
{
    // The action runs only when the helper handles the posted User message. Posting rather than
    // sending leaves that message in the queue, so it is picked up by the loop of the dialog that
    // the next ConfigureHost or ConfigureJoin call opens. Those calls block until their dialog
    // ends, so this function has to be called before them.
    helper.action = [] {
        // The cast skips the frame and other plain windows, but every open dialog gets the OK, so
        // a test should have just one open.
        for (platform::Window* w : platform::GetTopLevelWindows())
            if (dynamic_cast<platform::Dialog*>(w))
                platform::PostMessage(w->Handle(), platform::msg::Command, platform::IDOK, 0);
    };
    platform::PostMessage(helper.Handle(), platform::msg::User);
}

} // namespace

TEST_F(PlayerDialogs, TheNameRuleDecidesWhetherOkIsEnabled)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // Blanks around a name are accepted, as in " x ", but blanks alone are not a name. The hex
    // escape in "J\xFCrgen" stops at the r, which is no hex digit, so that name holds one byte
    // outside ASCII; the next one holds a tab.
    const Case cases[] = {
        {"   ", false},       {"", false},         {"Anna Berg", true}, {"J. R. T.", true},
        {"J\xFCrgen", false}, {"tab\there", false}, {" x ", true},       {"!?", true},
    };
    MultiplayerHostConfigDialog dialog(1944, &frame);
    ASSERT_TRUE(dialog.Create(MultiplayerHostConfigDialog::kTemplateId, &frame));
    // One dialog takes all the names in turn, so OK has to go off again after a good name as well
    // as come on after a bad one.
    for (const Case& c : cases) {
        Type(dialog, kName, c.name);
        EXPECT_EQ(dialog.IsOKEnabled(), c.valid) << '"' << c.name << '"';
        // The free function is held to the same table, which keeps the button and the rule from
        // drifting apart.
        EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << '"' << c.name << '"';
    }
    // Enter with OK disabled leaves the dialog open
    Type(dialog, kName, "   ");
    Enter(dialog, kName);
    EXPECT_TRUE(dialog.GetHost()->IsCreated());
    EXPECT_EQ(dialog.GetFieldText(PlayerConfigDialog::kPortText), "1944");
}

TEST_F(PlayerDialogs, WithNoStoredNameTheLoginNameIsOfferedAndTheEditedNameKept)
{
    // An empty login name would make the comparison with the name field below prove nothing.
    ASSERT_FALSE(GetLoginName().empty());
    EXPECT_LE(GetLoginName().size(), 256u);
    {
        MultiplayerHostConfigDialog dialog(2000, &frame);
        ASSERT_TRUE(dialog.Create(MultiplayerHostConfigDialog::kTemplateId, &frame));
        EXPECT_EQ(dialog.GetFieldText(kName), GetLoginName());
        Type(dialog, kName, "Major Tom");
        Enter(dialog, kName);
        EXPECT_FALSE(dialog.GetHost()->IsCreated());
        EXPECT_EQ(dialog.GetPlayerName(), "Major Tom");
    }
    // Closing with OK is what stores the name. ConfigureHost below opens a dialog of its own in
    // which nothing is typed, so the "Major Tom" it returns can only come from this entry.
    EXPECT_EQ(profile.GetString("Multiplayer", "PlayerName", ""), "Major Tom");

    std::string name;
    std::unique_ptr<NetServerListener> listener;
    OkTheNextDialog(helper);
    ASSERT_TRUE(ConfigureHost(1950, name, listener));
    EXPECT_EQ(name, "Major Tom");
    // ConfigureHost hands back the general listener type; the cast checks which kind was made and
    // gives access to its port.
    auto* tcp = dynamic_cast<Win32TCPIPListener*>(listener.get());
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->GetPort(), 1950);
}

TEST_F(PlayerDialogs, TheAddressRuleTrimsAndEnterClosesWithOk)
{
    struct Case {
        const char* address;
        bool valid;
    };
    // Outer blanks are trimmed before the check, so "  host-1  " passes while the inner blank in
    // "my host" fails. Dots or a hyphen alone are refused, and so is an underscore.
    const Case cases[] = {
        {"192.168.0.10", true}, {"front-line-2.example", true}, {"my host", false}, {"", false},
        {"...", false},         {"  -  ", false},               {"  host-1  ", true}, {"h_1", false},
    };
    MultiplayerSlaveConfigDialog dialog(1944, "", &frame);
    ASSERT_TRUE(dialog.Create(MultiplayerSlaveConfigDialog::kTemplateId, &frame));
    // With no address from the caller and none stored, the field starts as localhost.
    EXPECT_EQ(dialog.GetFieldText(kAddress), "localhost");
    // A valid name goes in first, so that the state of OK in the loop depends on the address
    // alone.
    Type(dialog, kName, "Anna");
    for (const Case& c : cases) {
        Type(dialog, kAddress, c.address);
        EXPECT_EQ(dialog.IsOKEnabled(), c.valid) << '"' << c.address << '"';
        EXPECT_EQ(IsValidHostAddress(c.address), c.valid) << '"' << c.address << '"';
    }
    // a bad name disables OK whatever the address
    Type(dialog, kAddress, "host");
    Type(dialog, kName, "  ");
    EXPECT_FALSE(dialog.IsOKEnabled());
    Type(dialog, kName, "Anna");

    Type(dialog, kAddress, "  10.0.0.7 ");
    Enter(dialog, kAddress);
    EXPECT_FALSE(dialog.GetHost()->IsCreated());
    // Both the returned address and the stored one are the trimmed text, not what was typed.
    EXPECT_EQ(dialog.GetHostAddress(), "10.0.0.7");
    EXPECT_EQ(profile.GetString("Multiplayer", "RemoteHost", ""), "10.0.0.7");
}

TEST_F(PlayerDialogs, AJoinAfterAFailedOneOffersTheLastAddress)
{
    // The helper only presses OK and types nothing, so the dialog needs a valid stored name for OK
    // to be enabled.
    profile.WriteString("Multiplayer", "PlayerName", "Anna");
    std::string name;
    std::unique_ptr<NetClientRemoteConnection> connection;
    OkTheNextDialog(helper);
    ASSERT_TRUE(ConfigureJoin(1944, "", name, connection));
    auto* first = dynamic_cast<Win32TCPIPClientConnection*>(connection.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAddress(), "localhost");

    // This is the entry the join dialog writes when it closes with OK, as the test above shows.
    // Setting it directly makes the next join offer this address instead of localhost, although
    // the caller again passes an empty one.
    profile.WriteString("Multiplayer", "RemoteHost", "far-away.example");
    OkTheNextDialog(helper);
    ASSERT_TRUE(ConfigureJoin(2001, "", name, connection));
    auto* second = dynamic_cast<Win32TCPIPClientConnection*>(connection.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAddress(), "far-away.example");
    EXPECT_EQ(second->GetPort(), 2001);
    EXPECT_EQ(name, "Anna");

    // an address given by the caller wins over the stored one
    OkTheNextDialog(helper);
    ASSERT_TRUE(ConfigureJoin(1944, "10.1.1.1", name, connection));
    EXPECT_EQ(dynamic_cast<Win32TCPIPClientConnection*>(connection.get())->GetAddress(), "10.1.1.1");

    // Cancel makes nothing
    connection.reset();
    helper.action = [] {
        for (platform::Window* w : platform::GetTopLevelWindows())
            if (dynamic_cast<platform::Dialog*>(w))
                platform::PostMessage(w->Handle(), platform::msg::Command, platform::IDCANCEL, 0);
    };
    platform::PostMessage(helper.Handle(), platform::msg::User);
    EXPECT_FALSE(ConfigureJoin(1944, "", name, connection));
    // The connection of the join before was dropped ahead of the cancelled call; otherwise it
    // could still be held here and the check would say nothing about Cancel.
    EXPECT_EQ(connection, nullptr);
}

TEST_F(PlayerDialogs, ANewPasswordNeedsTwoEqualEntriesAndLeavesOnlyAProtectedForm)
{
    // A known seed lets the end of the test show that making the protected form leaves the seed of
    // the shared generator as it was.
    const int seed = 98765;
    ZRRandom::SetSeed(seed);
    NewPasswordDialog dialog("Anna", &frame);
    ASSERT_TRUE(dialog.Create(NewPasswordDialog::kTemplateId, &frame));
    EXPECT_FALSE(dialog.IsOKEnabled());
    EXPECT_EQ(dialog.GetFieldText(NewPasswordDialog::kNameText), "Anna");

    struct Step {
        std::uint32_t field;
        const char* text;
        bool ok;
    };
    // The order matters, as each step changes one field and leaves the other as the earlier steps
    // set it. Step three shows that case counts. After step six both fields are equal but empty,
    // and OK stays off; step seven fills only the password, and step eight makes the two match
    // again.
    const Step steps[] = {
        {NewPasswordDialog::kPasswordField, "Rhine1945", false},
        {NewPasswordDialog::kConfirmField, "Rhine194", false},
        {NewPasswordDialog::kConfirmField, "rhine1945", false},
        {NewPasswordDialog::kConfirmField, "Rhine1945", true},
        {NewPasswordDialog::kPasswordField, "", false},
        {NewPasswordDialog::kConfirmField, "", false},
        {NewPasswordDialog::kPasswordField, "Rhine1945", false},
        {NewPasswordDialog::kConfirmField, "Rhine1945", true},
    };
    for (const Step& s : steps) {
        Type(dialog, s.field, s.text);
        EXPECT_EQ(dialog.IsOKEnabled(), s.ok) << s.field << " " << s.text;
    }
    dialog.CloseOK();
    EXPECT_FALSE(dialog.GetHost()->IsCreated());
    const std::string form = dialog.GetStoredPassword();
    EXPECT_TRUE(IsProtectedPasswordForm(form));
    EXPECT_EQ(form.find("Rhine1945"), std::string::npos);
    EXPECT_EQ(form.find("Rhine194"), std::string::npos);
    EXPECT_TRUE(CheckPasswordEntry(form, "Rhine1945"));
    // The entry one character short must fail, so a matching beginning is not enough.
    EXPECT_FALSE(CheckPasswordEntry(form, "Rhine194"));
    // The plain text must not stay behind in the fields once the dialog has closed.
    EXPECT_EQ(dialog.GetFieldText(NewPasswordDialog::kPasswordField), "");
    EXPECT_EQ(dialog.GetFieldText(NewPasswordDialog::kConfirmField), "");
    EXPECT_EQ(ZRRandom::GetSeed(), seed);

    // the form travels and is kept unchanged; the check dialog hands the entry to the player
    ScenHumanPlayer player;
    player.SetProtectedPassword(form);
    // The first pair spells out its type because a bare braced list gives nothing to deduce from;
    // the second pair then takes the same type.
    for (const auto& [entry, match] : {std::pair<const char*, bool>{"Rhine", false}, {"Rhine1945", true}}) {
        CheckPasswordDialog check("Anna", "Valmoro Crossing", &frame);
        ASSERT_TRUE(check.Create(CheckPasswordDialog::kTemplateId, &frame));
        EXPECT_EQ(check.GetHost()->Text(), "Enter Password: Valmoro Crossing");
        EXPECT_EQ(check.GetFieldText(CheckPasswordDialog::kNameText), "Anna");
        // Unlike the dialog for a new password, this one enables OK while the field is still
        // empty.
        EXPECT_TRUE(check.IsOKEnabled());
        Type(check, CheckPasswordDialog::kPasswordField, entry);
        check.CloseOK();
        EXPECT_EQ(check.CheckEntry(player), match) << entry;
        // An entry can be checked once only: the second call fails even in the round where the
        // first one matched, so a caller has to keep the first result.
        EXPECT_FALSE(check.CheckEntry(player));
        EXPECT_EQ(check.GetFieldText(CheckPasswordDialog::kPasswordField), "");
    }
}
