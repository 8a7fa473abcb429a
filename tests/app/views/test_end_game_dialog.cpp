// The end-of-game dialog: its texts and numbers, the picture and its
// fallback, the layout a long message pushes down, and the stamp a second
// after it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/views/Win32EndGameDialog.h"
#include "display/animation/HeadlessAnimation.h"
#include "display/media/MaskedImage.h"
#include "ksui/frame/KSWindow.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenario/model/ScenScenario.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

namespace {

TEST(EndGameDialogText, VictoryPointsAreWrittenWithThePluralOnlyWhenNotOne)
{
    // Only exactly 1 takes the singular. The choice depends on the value, not its size, so 0 and
    // -3 both read "points", and a negative number keeps its sign.
    EXPECT_EQ(Win32EndGameDialog::FormatVictoryPoints(1), "1 victory point");
    EXPECT_EQ(Win32EndGameDialog::FormatVictoryPoints(0), "0 victory points");
    EXPECT_EQ(Win32EndGameDialog::FormatVictoryPoints(2), "2 victory points");
    EXPECT_EQ(Win32EndGameDialog::FormatVictoryPoints(-3), "-3 victory points");
}

// A picture file below the program folder, removed again at the end.
class ProgramPicture {
public:
    // The name is relative to the program folder, which is also how the tests hand it to the
    // dialog. The file must exist before the dialog or GetPicture asks for it, so create this
    // object first and keep it alive until the picture has been read.
    ProgramPicture(const std::string& name, int32_t w, int32_t h)
        : path(platform::ProgramFolder() + "/" + name)
    {
        platform::Image image(w, h);
        image.Fill(0x00C000);
        platform::WriteBmpFile(image, path);
    }
    // Removing a file that is already gone is not an error, so a test may delete it earlier.
    ~ProgramPicture() { std::filesystem::remove(path); }
    std::string path;
};

// A window that a posted message reaches, so that a waiting loop wakes.
struct Waker : platform::Window {
    // The window is created in the constructor because Wake needs a valid handle. It is one pixel
    // in size and is created without WS_VISIBLE.
    Waker() : platform::Window("Waker")
    {
        platform::CreateWindowEx(*this, 0, "", platform::styles::WS_POPUP, {0, 0, 1, 1}, nullptr, 0);
    }
    // Destroyed here, while the object is still a Waker, so that a message arriving during
    // destruction still finds this class's WindowProc.
    ~Waker() override { platform::DestroyWindow(*this); }
    // Posting puts the message in the queue and returns at once. The waiting loop then finds it,
    // whereas a sent message would be handled without passing through the queue.
    void Wake() { platform::PostMessage(Handle(), platform::msg::User); }
    // What the message says does not matter; its arrival alone ends the wait.
    platform::LResult WindowProc(std::uint32_t, platform::WParam, platform::LParam) override { return 0; }
};

class EndGameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        // A picture slot keeps the first picture loaded into it, across dialogs and tests. Without
        // this release a picture from an earlier test could answer for the file this one has just
        // written.
        Win32EndGameDialog::ReleasePictures();
        auto recorder = std::make_unique<HeadlessAnimation>(true);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. Use it
        // only until TearDown replaces the animation instance.
        sounds = recorder.get();
        FPAnimation::SetInstance(std::move(recorder));
        // The counts differ from one another so that two fields swapped in the dialog show up as a
        // wrong text. A victoryPercent of 1 here and 0 for the other side covers both the singular
        // and the plural.
        side1.sideName = "Allies";
        side1.resultText = "Major Victory";
        side1.victoryPercent = 1;
        side1.menKilled = 1200;
        side1.afvsDestroyed = 14;
        side1.gunsDestroyed = 9;
        side1.unitsDestroyedByFire = 3;
        side1.unitsSurrendered = 2;
        side1.unitsDisbanded = 1;
        side2.sideName = "Axis";
        side2.resultText = "Defeat";
        side2.victoryPercent = 0;
    }
    void TearDown() override
    {
        // The hook outlives the test that set it, and it calls a function holding references to
        // that test's locals. Left in place, it would run on dead objects in the next modal loop.
        platform::SetModalIdleHook(nullptr);
        FPAnimation::SetInstance(nullptr);
        Win32EndGameDialog::ReleasePictures();
        platform::SetTextEngine(nullptr);
    }

    // Both sides come from the fixture, so a test that needs other results must change side1 or
    // side2 before calling this.
    std::unique_ptr<Win32EndGameDialog> Dialog(const std::string& message, const std::string& picture,
                                               const std::string& fallback)
    {
        return std::make_unique<Win32EndGameDialog>("Valmoro", message, "Title", "Details", picture, fallback, 0, 2,
                                                    side1, side2, nullptr);
    }
    std::string TextOf(Win32EndGameDialog& dialog, std::uint32_t id)
    {
        KSControl* control = dialog.GetControl(id);
        return control ? control->GetControlText() : "<none>";
    }
    // Counts by adding a bool, 0 or 1, for each record. The file must match exactly, backslashes
    // included, because the recorder holds the name as it was asked for.
    int Stamps() const
    {
        int count = 0;
        for (const HeadlessAnimation::Record& record : sounds->GetRecords())
            count += record.kind == HeadlessAnimation::kWave && record.file == "Sounds\\UI\\Stamp.wav";
        return count;
    }

    // Time starts at 5000 and moves only when a test advances it. The clock is declared before
    // useClock, which refers to it, so it is also destroyed after it.
    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    HeadlessAnimation* sounds = nullptr;
    SideEndGameSummary side1;
    SideEndGameSummary side2;
};

TEST_F(EndGameDialogTest, AMissingPictureFallsBackAndAPathOutsideTheProgramFolderGivesNone)
{
    // The width of 20 identifies this file: a picture that wide can only have come from the
    // fallback, since the first name does not exist.
    ProgramPicture fallback("EndGameFallback.bmp", 20, 10);
    MaskedImage* picture = Win32EndGameDialog::GetPicture(0, "Graphics\\Missing.bmp", "EndGameFallback.bmp");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImage().Width(), 20);
    // The slot keeps its first picture.
    EXPECT_EQ(Win32EndGameDialog::GetPicture(0, "Other.bmp", "Other.bmp"), picture);
    // Paths from data that leave the program folder are not read.
    const std::string outside = "/tmp/EndGameOutside.bmp";
    // The outside file really exists, so the null result for its absolute path is a refusal and
    // not a failed load. Slot 1 is used because slot 0 is already filled and would return its own
    // picture whatever the name.
    platform::Image image(8, 8);
    platform::WriteBmpFile(image, outside);
    EXPECT_EQ(Win32EndGameDialog::GetPicture(1, outside, "..\\EndGameOutside.bmp"), nullptr);
    std::filesystem::remove(outside);
    // Index 4 still has a stamp and 5 has none, which marks the upper bound of the valid indexes.
    ASSERT_NE(Win32EndGameDialog::GetStamp(4), nullptr);
    EXPECT_EQ(Win32EndGameDialog::GetStamp(5), nullptr);
}

TEST_F(EndGameDialogTest, TheStampLandsOnceASecondAfterOpeningAndEndGameAnswersOK)
{
    ProgramPicture picture("EndGamePicture.bmp", 40, 30);
    auto dialog = Dialog("The bridge is held.", "EndGamePicture.bmp", "");
    bool hiddenAtOpening = false;
    bool hiddenJustBefore = false;
    bool shown = false;
    int passes = 0;
    // Static, so that the lambda given to SetModalIdleHook can call it without capturing anything.
    // The function assigned to it refers to this test's locals and must not run once the test has
    // returned.
    static std::function<void()> step;
    int stage = 0;
    // Each pass of the dialog's loop; a loop waiting on the manual clock needs
    // a message to wake it.
    Waker waker;
    // A small state machine, run once per idle pass. Each stage first records what the earlier
    // clock advance led to, then moves the clock and falls out to the wake-up below the switch.
    step = [&] {
        switch (stage) {
        case 0:
            hiddenAtOpening = !dialog->IsStampShown();
            // The dialog opened at 5000, so this makes it 5999, one millisecond short of the
            // second.
            clock.Advance(999);
            stage = 1;
            break;
        case 1:
            // Read at 5999, before the last millisecond brings the clock to 6000 and makes the
            // stamp due.
            hiddenJustBefore = !dialog->IsStampShown();
            clock.Advance(1);
            stage = 2;
            break;
        case 2:
            // The timer is due: no wake-up, so that the loop takes it.
            shown = dialog->IsStampShown();
            // Up to 49 passes return here without a wake-up. On the fiftieth the test goes on with
            // shown still false, so a stamp that never lands ends in a failed check instead of an
            // endless loop.
            if (!shown && ++passes < 50)
                return;
            // Another second stamps nothing more.
            clock.Advance(2000);
            passes = 0;
            stage = 3;
            break;
        default:
            // The loop gets five more passes in which a repeated timer could fire, and the sixth
            // closes the dialog. A second stamp would raise the count checked at the end to 2.
            if (++passes > 5)
                dialog->CloseOK();
            break;
        }
        waker.Wake();
    };
    platform::SetModalIdleHook([] { step(); });
    // Blocks until the last stage calls CloseOK, which makes the answer true. The flags are
    // therefore final when they are checked below.
    EXPECT_TRUE(dialog->DoModal());
    EXPECT_TRUE(hiddenAtOpening);
    EXPECT_TRUE(hiddenJustBefore);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Stamps(), 1);
}

TEST_F(EndGameDialogTest, TheTextsAndALongMessagePushingThePictureDown)
{
    ProgramPicture picture("EndGamePicture.bmp", 40, 30);
    int pictureTop[2] = {0, 0};
    std::vector<std::string> texts;
    for (int run = 0; run < 2; ++run) {
        std::string message = "Held.";
        // The second run adds 60 times 16 characters to the 5 of "Held.", 965 in all, enough to
        // need many more lines than the first.
        if (run == 1)
            for (int i = 0; i < 60; ++i)
                message += " The line holds.";
        auto dialog = Dialog(message, "EndGamePicture.bmp", "");
        // Assigned anew in each run before DoModal, because the function from the previous run
        // refers to a dialog and a waker that no longer exist.
        static std::function<void()> close;
        const auto check = [&] {
            KSControl* shown = dialog->GetControl(1457);
            KSControl* title = dialog->GetControl(1459);
            KSControl* body = dialog->GetControl(1458);
            // If neither run finds all three controls, both tops stay 0 and the final comparison
            // fails, so skipping this block cannot pass unnoticed.
            if (shown && title && body) {
                pictureTop[run] = shown->GetControlRect().top;
                // The controls form a stack: the message, then the picture at its lower edge, then
                // the title at the picture's lower edge. A taller message therefore moves
                // everything beneath it.
                EXPECT_EQ(shown->GetControlRect().top, body->GetControlRect().bottom);
                EXPECT_EQ(shown->GetControlRect().left, body->GetControlRect().left);
                EXPECT_EQ(shown->GetControlRect().Width(), 40);
                EXPECT_EQ(title->GetControlRect().top, shown->GetControlRect().bottom);
            }
            if (run == 0) {
                // Read while the dialog is open, in the same order as the expected list after the
                // loop. Keep the two lists in step when adding a control.
                texts = {dialog->GetWindow()->Text(), TextOf(*dialog, 1484), TextOf(*dialog, 1472),
                         TextOf(*dialog, 1480), TextOf(*dialog, 1481), TextOf(*dialog, 1474),
                         TextOf(*dialog, 1475), TextOf(*dialog, 1476), TextOf(*dialog, 1483),
                         TextOf(*dialog, 1489), TextOf(*dialog, 2513), TextOf(*dialog, 1485)};
            }
            // Closing by cancel makes DoModal return false, the opposite of the CloseOK case.
            dialog->CloseCancel();
        };
        Waker waker;
        close = [&] {
            check();
            waker.Wake();
        };
        platform::SetModalIdleHook([] { close(); });
        EXPECT_FALSE(dialog->DoModal());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"End Game: Valmoro", "Allies", "Major Victory", "1 victory point",
                                               "0 victory points", "1200", "14", "9", "3", "2", "1", "Axis"}));
    EXPECT_GT(pictureTop[1], pictureTop[0]);
}

// The dialog over the summary the game document writes of the demo after an hour.
TEST_F(EndGameDialogTest, TheDemosSummaryAfterAnHourIsShown)
{
    scentest::HeadlessDemo demo(HALBERD_PROGRAM_DIR, 1944);
    // Stops here unless all sixty minutes ran, since the summary and the clock text below are
    // meant for that moment.
    ASSERT_EQ(demo.Run(60).size(), 60u);
    std::string first, second, summary;
    SideEndGameSummary records[2];
    demo.Game().GetGameSummaryText(first, second, summary, records);
    ASSERT_FALSE(records[0].sideName.empty());
    auto dialog = std::make_unique<Win32EndGameDialog>(demo.Game().GetScenario()->GetDisplayName(), first, second,
                                                       summary, "", "", 0, 0, records[0], records[1], nullptr);
    std::vector<std::string> shown;
    static std::function<void()> close;
    Waker waker;
    close = [&] {
        // The texts are copied before CloseOK, while the controls can still be asked for them.
        shown = {TextOf(*dialog, 1458), TextOf(*dialog, 1459), TextOf(*dialog, 1496), TextOf(*dialog, 1484),
                 TextOf(*dialog, 1485), TextOf(*dialog, 1480), TextOf(*dialog, 1474), TextOf(*dialog, 1435)};
        dialog->CloseOK();
        waker.Wake();
    };
    platform::SetModalIdleHook([] { close(); });
    EXPECT_TRUE(dialog->DoModal());
    // The list stays empty if the hook never ran; the check protects the indexing below.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], first);
    EXPECT_EQ(shown[1], second);
    EXPECT_EQ(shown[2], summary);
    EXPECT_EQ(shown[3], records[0].sideName);
    EXPECT_EQ(shown[4], records[1].sideName);
    // Expected values are worked out from the records rather than written as constants, so the
    // test holds whatever the hour's fighting led to.
    EXPECT_EQ(shown[5], Win32EndGameDialog::FormatVictoryPoints(records[0].victoryPercent));
    EXPECT_EQ(shown[6], std::to_string(records[0].menKilled));
    // The game's clock, an hour on.
    std::string now;
    demo.Game().GetScenario()->GetCurrentTime().GetDateTimeText(now);
    EXPECT_EQ(shown[7], now);
    EXPECT_NE(summary.find("Weather"), std::string::npos);
}

}  // namespace
