// The about box's credits: the items each line code gives, the separators,
// the picture slots, the still start and the pixel-a-step scrolling that
// starts again; and the box itself with its darkened panel and its timer.
#include "frontend/FrontEndResources.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "frontend/dialogs/SimpleText.h"
#include "frontend/datawindows/VersionText.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

namespace {

using platform::Image;
using platform::Rect;

// The items the standard part of the credits gives before the table's.
constexpr std::size_t kStandardItems = 10 + 3 + 11;

enum Kind { kSeparator, kText, kPicture };

// Skips the 24 standard items, so the first kind returned belongs to the table's first entry. A
// text with no more than those items gives an empty list.
std::vector<Kind> KindsAfterStandard(const SimpleText& text)
{
    std::vector<Kind> kinds;
    for (std::size_t i = kStandardItems; i < text.GetItemCount(); ++i) {
        // An item that is not a text item counts as a separator. Pictures are text items too, told
        // apart by the picture they hold.
        const auto* item = dynamic_cast<const SimpleText_TextItem*>(text.GetItem(i));
        kinds.push_back(!item ? kSeparator : item->GetPicture() ? kPicture : kText);
    }
    return kinds;
}

class Credits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed text engine keeps the measurements the same on every machine; the resource
        // module supplies the pictures that the tests load by name.
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        platform::RegisterResourceModule(&FrontEndResources());
    }
    // The engine is global, so it is taken off again before tests outside this fixture run.
    void TearDown() override { platform::SetTextEngine(nullptr); }
};

TEST_F(Credits, EachLineCodeGivesItsItemAndEveryEntryButADashOneASeparatorBeforeIt)
{
    struct Case {
        const char* name;
        std::vector<const char*> table;
        std::vector<Kind> kinds;
        int pictures;
    };
    // In the second case five entries give nine items: each gives a text, and the four that do not
    // begin with a dash put a separator before it.
    const std::vector<Case> cases = {
        {"dashes only", {"-one", "-two", "-three"}, {kText, kText, kText}, 0},
        {"codes",
         {"hHeading", "-line", " line", "Hbig", "Rred"},
         {kSeparator, kText, kText, kSeparator, kText, kSeparator, kText, kSeparator, kText},
         0},
        // An unknown code and a picture that does not load add only their separator.
        {"unknown and missing",
         {"Zunknown", "rCREDITS_PORTRAIT", "rNO_SUCH_PICTURE", "bno-such-file.bmp"},
         {kSeparator, kSeparator, kPicture, kSeparator, kSeparator},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> table = c.table;
        // Build receives only a pointer and no length, so the table has to end with a null. It is
        // added to a copy because the cases are constant.
        table.push_back(nullptr);
        SimpleText text;
        text.Build("Halberd", "Winter Salient", table.data());
        EXPECT_EQ(KindsAfterStandard(text), c.kinds);
        EXPECT_EQ(text.GetPictureCount(), c.pictures);
    }
}

TEST_F(Credits, TheStandardLinesCarryTheTitleSubtitleAndVersionInTheirStyles)
{
    const char* const none[] = {nullptr};
    SimpleText text;
    text.Build("Halberd", "Winter Salient", none);
    // An empty table leaves just the standard items, which also makes the fixed indexes 10 to 12
    // below valid.
    ASSERT_EQ(text.GetItemCount(), kStandardItems);
    const auto* title = dynamic_cast<const SimpleText_TextItem*>(text.GetItem(10));
    const auto* subtitle = dynamic_cast<const SimpleText_TextItem*>(text.GetItem(11));
    const auto* version = dynamic_cast<const SimpleText_TextItem*>(text.GetItem(12));
    ASSERT_TRUE(title && subtitle && version);
    EXPECT_EQ(title->GetText(), "Halberd");
    EXPECT_EQ(title->GetColour(), platform::RGB(255, 255, 255));
    ASSERT_NE(title->GetFont(), nullptr);
    // By the Windows convention a negative height is the height of the characters and not of the
    // whole line cell.
    EXPECT_EQ(title->GetFont()->height, -16);
    EXPECT_EQ(title->GetFont()->weight, 700);
    EXPECT_EQ(subtitle->GetText(), "Winter Salient");
    EXPECT_EQ(subtitle->GetColour(), platform::RGB(255, 128, 128));
    EXPECT_EQ(subtitle->GetFont()->height, -14);
    // the one version of the program, as the map view's corner shows it
    EXPECT_EQ(version->GetText(), "Version 4.1.235");
    // The literal pins the number that is shown, and this check ties it to the shared function, so
    // the box cannot keep a version of its own.
    EXPECT_EQ(version->GetText(), "Version " + GetVersionText());
    // A null font means that the line has none of its own, unlike the title and the subtitle.
    EXPECT_EQ(version->GetFont(), nullptr);
    EXPECT_EQ(version->GetColour(), SimpleText::kLineColour);
}

TEST_F(Credits, MorePicturesThanSlotsLeaveTheRestOut)
{
    std::vector<const char*> table(25, "rCREDITS_PORTRAIT");
    table.push_back(nullptr);
    SimpleText text;
    text.Build("Halberd", "Winter Salient", table.data());
    EXPECT_EQ(text.GetPictureCount(), SimpleText::kPictureSlots);
    const std::vector<Kind> kinds = KindsAfterStandard(text);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kPicture), SimpleText::kPictureSlots);
    // An entry that finds no free slot still adds its separator, so there are 25 of these although
    // there are fewer pictures.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kSeparator), 25);
}

// The credits hold still for 50 steps, then rise a pixel a step; past the
// total height they start again, still for another 50 steps.
TEST_F(Credits, TheyHoldStillThenRiseAPixelAStepAndStartAgain)
{
    Image surface(200, 200);
    platform::DeviceContext dc(surface);
    // The panel is inset by 20 pixels at the sides and 30 at the top and bottom, so that drawing
    // past its edges would show on the surface.
    const Rect panel{20, 30, 180, 170};
    SimpleText text;
    text.Build("Halberd", "Winter Salient");
    text.Layout(dc, panel);
    EXPECT_EQ(text.GetScrollPosition(), -50);
    EXPECT_EQ(text.GetWidth(), panel.Width());
    EXPECT_GT(text.GetTotalHeight(), panel.Height());
    // Clears the surface first, so no pixels of the previous position remain, and returns a copy
    // that later drawing does not alter.
    const auto draw = [&] {
        surface.Fill(0);
        text.Draw(dc);
        return surface;
    };
    const Image first = draw();
    // Nothing is drawn outside the panel.
    for (std::int32_t x = 0; x < 200; ++x) {
        EXPECT_EQ(first.GetColor(x, panel.top - 1), 0u);
        EXPECT_EQ(first.GetColor(x, panel.bottom), 0u);
    }
    bool inked = false;
    for (std::int32_t y = panel.top; y < panel.bottom && !inked; ++y)
        for (std::int32_t x = panel.left; x < panel.right && !inked; ++x)
            inked = first.GetColor(x, y) != 0;
    // A blank panel would satisfy the comparisons below without showing anything.
    ASSERT_TRUE(inked);
    // Fifty steps take the position from -50 to 0, and both must draw the same picture. The next
    // step makes it 1.
    for (int i = 0; i < 50; ++i)
        text.Step();
    EXPECT_TRUE(draw() == first) << "still for the first 50 steps";
    text.Step();
    const Image moved = draw();
    EXPECT_FALSE(moved == first);
    // Row 30 of the moved picture must equal row 31 of the first, and so on down. The last row is
    // left out because what scrolled into it was outside the panel before.
    for (std::int32_t y = panel.top; y + 1 < panel.bottom; ++y)
        for (std::int32_t x = panel.left; x < panel.right; ++x)
            ASSERT_EQ(moved.GetColor(x, y), first.GetColor(x, y + 1)) << x << "," << y;
    // Counts on from the 51 steps already made. The upper limit ends the loop if the position
    // never turns negative.
    int steps = 51;
    while (text.GetScrollPosition() >= 0 && steps < 100000) {
        text.Step();
        ++steps;
    }
    // After n steps the position is n - 50. It may equal the total height, and the step after that
    // starts again: a height of 500 would need 551 steps.
    EXPECT_EQ(steps, 50 + text.GetTotalHeight() + 1);
    EXPECT_EQ(text.GetScrollPosition(), -50);
    EXPECT_TRUE(draw() == first);
}

class GameAboutBox : public Credits {
protected:
    // The clock is declared before the object that installs it, so it is built first and outlives
    // it.
    platform::ManualClock clock{1000};
    platform::ScopedClock useClock{clock};
};

TEST_F(GameAboutBox, ItsPanelIsDarkenedAndItsTimerScrollsTheCreditsUntilOK)
{
    // An untouched copy of the background, against which the box's darkened one is compared.
    Image raw(1024, 768);
    ASSERT_TRUE(platform::LoadBitmapResource(FGAboutBox::kBackgroundBitmap, raw));
    FGAboutBox box("Halberd", "Winter Salient", nullptr);
    static std::function<void()> step;
    int passes = 0;
    std::int32_t held = 0;
    std::int32_t later = 0;
    bool checked = false;
    step = [&] {
        if (!checked) {
            // Set before the checks, because a failed assertion returns only from this function
            // and the next idle pass would otherwise run them again.
            checked = true;
            const Image& background = box.GetBackground();
            ASSERT_EQ(background.Width(), 1024);
            // Inside the panel each channel is halved, outside untouched, and the edge is black.
            const platform::Color inside = raw.GetColor(100, 400);
            EXPECT_EQ(background.GetColor(100, 400),
                      platform::RGB(platform::GetRValue(inside) / 2, platform::GetGValue(inside) / 2,
                                    platform::GetBValue(inside) / 2));
            EXPECT_EQ(background.GetColor(500, 400), raw.GetColor(500, 400));
            // Two opposite corners of the black edge. The credits control lies just inside: its
            // rectangle starts at (7, 141), and its right and bottom, 317 and 635, are exclusive.
            EXPECT_EQ(background.GetColor(6, 140), 0u);
            EXPECT_EQ(background.GetColor(317, 635), 0u);
            EXPECT_EQ(background.GetColor(318, 400), raw.GetColor(318, 400));
            ASSERT_NE(box.GetCreditsControl(), nullptr);
            EXPECT_EQ(box.GetCreditsControl()->GetControlRect(), (Rect{7, 141, 317, 635}));
            ASSERT_NE(box.GetTrigger(), nullptr);
            EXPECT_TRUE(box.GetTrigger()->IsCreated());
        }
        const SimpleText* credits = box.GetCreditsControl()->GetCredits();
        // The credits do not exist until the control is first drawn, so the test draws it on a
        // surface of its own and reads them on the next pass.
        if (!credits) {
            box.GetCreditsControl()->Step(); // a step before the first paint changes nothing
            Image surface(1024, 768);
            platform::DeviceContext dc(surface);
            box.GetCreditsControl()->Draw(dc);
            return;
        }
        if (passes == 0)
            held = credits->GetScrollPosition();
        // A due timer wakes the loop, so no message is needed.
        if (++passes <= 60) {
            clock.Advance(FGAnimationTrigger::kPeriod);
            return;
        }
        later = credits->GetScrollPosition();
        box.CloseOK();
    };
    platform::SetModalIdleHook([] { step(); });
    // Returns only after the box is closed, so everything above happens in the idle hook while
    // this call runs.
    EXPECT_TRUE(box.DoModal());
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(held, -50);
    EXPECT_GT(later, held);
    // At most one pixel for each period: from -50, sixty periods can reach 10 and no further.
    EXPECT_LE(later, held + 60);
    EXPECT_EQ(box.GetTrigger(), nullptr) << "the trigger goes with the box";
}

} // namespace
