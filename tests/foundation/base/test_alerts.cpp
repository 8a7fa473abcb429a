/*
 * Checks the Win32 alert classes, the functions that raise them, and the registration of the
 * services at program start. A scripted prompter stands in for the message box and a headless
 * backend for the sound device, so a case raises an alert and then reads what was shown and
 * played. The registry of alert implementations is shared by the whole program, so a case that
 * changes it has to put the registered object back.
 */
#include "foundation/base/Win32Alerts.h"
#include "foundation/base/Win32Services.h"
#include "foundation/base/Win32WorkingWindow.h"
#include "foundation/base/ZRAlert.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// What was registered when the test program reached its main routine.
struct StartupState {
    bool alertsRegistered = false;
    bool factoryRegistered = false;
    bool systemRegistered = false;
    bool workingWindowRegistered = false;
};
StartupState atStart;

class RecordStartup : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A dynamic_cast of a null pointer gives null, so a missing service and one of the wrong
        // class both leave the flag false.
        atStart.alertsRegistered = dynamic_cast<Win32Alert*>(GetAlertImp(ZRAlertKind::Alert)) &&
                                   dynamic_cast<Win32Warning*>(GetAlertImp(ZRAlertKind::Warning)) &&
                                   dynamic_cast<Win32Info*>(GetAlertImp(ZRAlertKind::Info)) &&
                                   dynamic_cast<Win32AskSave*>(GetAlertImp(ZRAlertKind::AskSave));
        atStart.factoryRegistered = dynamic_cast<Win32Factory*>(ZRFactory::GetInstance()) != nullptr;
        atStart.systemRegistered = dynamic_cast<Win32System*>(ZRSystem::GetInstance()) != nullptr;
        atStart.workingWindowRegistered =
            dynamic_cast<Win32WorkingWindow*>(ZRWorkingWindow::GetRegistered()) != nullptr;
    }
};
// Runs during static initialisation, ahead of RUN_ALL_TESTS. SetUp of the environment then comes
// before the first test, so no test can have changed the registrations yet. GoogleTest takes
// ownership of the object.
const auto* recordStartup = ::testing::AddGlobalTestEnvironment(new RecordStartup);

// Puts the scripted prompter in place for one test. The old one must come back in TearDown,
// because the prompter is a member and dies with the fixture.
class Alerts : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = SetPrompter(&prompter);
        SetSoundBackend(SoundBackend::Headless);
    }
    void TearDown() override { SetPrompter(before); }
    ScriptedPrompter prompter;
    Prompter* before = nullptr;
};

} // namespace

TEST(StartupObjects, EveryServiceIsRegisteredBeforeMain)
{
    EXPECT_TRUE(atStart.alertsRegistered);
    EXPECT_TRUE(atStart.factoryRegistered);
    EXPECT_TRUE(atStart.systemRegistered);
    EXPECT_TRUE(atStart.workingWindowRegistered);
}

TEST_F(Alerts, EachKindShowsItsBox)
{
    struct Case {
        void (*raise)();
        std::uint32_t flags;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {[] { ZRAlert("Map file is damaged"); }, MB_OK | MB_ICONERROR, {}},
        {[] { ZRWarning("Map file is damaged"); }, MB_OK | MB_ICONWARNING, {"SystemExclamation"}},
        {[] { ZRInfo("Map file is damaged"); }, MB_OK | MB_ICONINFORMATION, {"SystemAsterisk"}},
    };
    for (const Case& c : cases) {
        prompter.Clear();
        c.raise();
        ASSERT_EQ(prompter.Shown().size(), 1u);
        EXPECT_EQ(prompter.Shown()[0], (MessageBoxRequest{"Map file is damaged", "Halberd", c.flags, false}));
        // Taking the log also empties it; otherwise the info case would still find the warning's
        // sound.
        EXPECT_EQ(TakeSoundLog(), c.sounds);
    }
}

TEST_F(Alerts, WarningWhileTheDeviceIsBusyShowsTheBoxSilently)
{
    SetHeadlessSoundBusy(true);
    ZRWarning("Low supplies");
    // The box must appear even though no sound can be played.
    EXPECT_EQ(prompter.Shown().size(), 1u);
    EXPECT_TRUE(TakeSoundLog().empty());
}

TEST_F(Alerts, SaveQuestionMapsTheButtons)
{
    struct Case {
        int button;
        int answer;
    };
    // Yes, No and Cancel map to 2, 0 and 1. Any other button leaves the caller's variable alone,
    // which the starting value 77 makes visible.
    const Case cases[] = {{IDYES, 2}, {IDNO, 0}, {IDCANCEL, 1}, {IDOK, 77}, {IDABORT, 77}};
    for (const Case& c : cases) {
        prompter.Answer(c.button);
        int answer = 77;
        ZRAskSave("This will quit the game - do you wish to save your game?", &answer);
        EXPECT_EQ(answer, c.answer) << c.button;
    }
    // The prompter is not cleared between the cases, so all five boxes are counted here.
    ASSERT_EQ(prompter.Shown().size(), 5u);
    EXPECT_EQ(prompter.Shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(prompter.Shown()[0].caption, "Halberd");
    EXPECT_TRUE(TakeSoundLog().empty());
}

TEST_F(Alerts, TheOtherOperationOfEachKindDoesNothing)
{
    // The value 5 must survive: Ask does nothing on the three kinds that only show, and Show does
    // nothing on the save question.
    int answer = 5;
    GetAlertImp(ZRAlertKind::Alert)->Ask("x", &answer);
    GetAlertImp(ZRAlertKind::Warning)->Ask("x", &answer);
    GetAlertImp(ZRAlertKind::Info)->Ask("x", &answer);
    GetAlertImp(ZRAlertKind::AskSave)->Show("x");
    EXPECT_EQ(answer, 5);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(Alerts, ALaterImplementationReplacesTheRegisteredOne)
{
    ZRAlertImp* program = GetAlertImp(ZRAlertKind::Alert);
    {
        // The constructor registers the object. The destructor leaves the slot empty and does not
        // bring back the previous object, hence the explicit registration afterwards.
        Win32Alert second;
        EXPECT_EQ(GetAlertImp(ZRAlertKind::Alert), &second);
    }
    EXPECT_EQ(GetAlertImp(ZRAlertKind::Alert), nullptr);
    RegisterAlertImp(ZRAlertKind::Alert, program);
    testing::internal::CaptureStderr();
    {
        ZRAlertImp* saved = GetAlertImp(ZRAlertKind::Info);
        // With no implementation registered the text goes to standard error, led by the
        // application name.
        RegisterAlertImp(ZRAlertKind::Info, nullptr);
        ZRInfo("nobody listens \x96 yet");
        RegisterAlertImp(ZRAlertKind::Info, saved);
    }
    // The byte 0x96 is an en dash in Windows-1252 and comes out as its three UTF-8 bytes, so the
    // fallback converts the text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Halberd: nobody listens \xE2\x80\x93 yet\n");
}
