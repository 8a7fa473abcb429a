// The editors' about box: an ordinary dialog over the about picture whose
// darkened panel shows the credits under the editor's own two lines, stepped
// by its 40 ms timer on the manual clock.
#include <gtest/gtest.h>

#include "frontend/FrontEndResources.h"
#include "frontend/dialogs/AboutBox.h"
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/dialogs/SimpleText.h"
#include "platform/clock.h"
#include "platform/dialog_window.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace {

// Empties the queue without waiting. Time stands still on the manual clock, so a timer comes due
// only after the test has advanced it.
void PumpEditorAbout()
{
    while (platform::PumpOneMessage()) {
    }
}

} // namespace

TEST(EditorsAboutBox, ShowsTheEditorsLinesInTheDarkenedPanelAndScrollsEveryFortyMilliseconds)
{
    // The display mode is global, so the old one is kept and put back at the end.
    const platform::DialogDisplay previous = platform::GetDialogDisplay();
    platform::SetDialogDisplay(platform::DialogDisplay::Headless);
    // Installed before the box is created, so that its timer counts on this clock from the start.
    platform::ManualClock clock{1000};
    platform::ScopedClock useClock{clock};
    platform::RegisterResourceModule(&FrontEndResources());
    platform::Image raw(1024, 768);
    ASSERT_TRUE(platform::LoadBitmapResource(FGAboutBox::kBackgroundBitmap, raw));

    AboutBox box("Plotwright", "Halberd Scenario Development Tool");
    ASSERT_TRUE(box.Create());
    box.Repaint();
    PumpEditorAbout();
    const SimpleText* credits = box.GetCredits();
    ASSERT_NE(credits, nullptr) << "built at the first paint";
    EXPECT_EQ(credits->GetPanel(), (platform::Rect{8, 174, 316, 471}));
    // Searches every item, so the test does not depend on where the title stands among the
    // credits.
    bool title = false;
    for (std::size_t i = 0; i < credits->GetItemCount(); ++i)
        if (const auto* item = dynamic_cast<const SimpleText_TextItem*>(credits->GetItem(i)))
            title = title || item->GetText() == "Plotwright";
    EXPECT_TRUE(title);

    // The panel (7, 173)-(317, 472) halved and outlined, the rest as drawn.
    const platform::Image& background = box.GetBackground();
    ASSERT_EQ(background.Width(), 1024);
    const platform::Color inside = raw.GetColor(100, 300);
    EXPECT_EQ(background.GetColor(100, 300),
              platform::RGB(platform::GetRValue(inside) / 2, platform::GetGValue(inside) / 2,
                            platform::GetBValue(inside) / 2));
    // Opposite corners of the outline. The credits' panel starts one pixel inside it, and its
    // right and bottom, 316 and 471, are exclusive, so the text never covers the line.
    EXPECT_EQ(background.GetColor(7, 173), 0u);
    EXPECT_EQ(background.GetColor(316, 471), 0u);
    EXPECT_EQ(background.GetColor(600, 300), raw.GetColor(600, 300));
    EXPECT_EQ(box.GetClientImage().GetColor(600, 300), raw.GetColor(600, 300)) << "the picture behind the dialog";

    // Still for 50 steps of 40 ms, then a pixel a step.
    const std::int32_t start = credits->GetScrollPosition();
    EXPECT_EQ(start, -SimpleText::kHoldSteps);
    // Each period is pumped separately so that every tick is handled: fifty of them take the
    // position from -50 to 0.
    for (int i = 0; i < 50; ++i) {
        clock.Advance(AboutBox::kPeriod);
        PumpEditorAbout();
    }
    EXPECT_EQ(credits->GetScrollPosition(), 0);
    // A copy taken at position 0, before the first visible movement, for comparison three ticks
    // later.
    const platform::Image held = box.GetClientImage();
    for (int i = 0; i < 3; ++i) {
        clock.Advance(AboutBox::kPeriod);
        PumpEditorAbout();
    }
    EXPECT_EQ(credits->GetScrollPosition(), 3);
    EXPECT_FALSE(box.GetClientImage() == held) << "the panel was drawn again";
    box.EndDialog(platform::IDOK);
    platform::DestroyWindow(box);
    // Handles what closing left in the queue while the headless display is still set, so that
    // nothing reaches the next test.
    PumpEditorAbout();
    platform::SetDialogDisplay(previous);
}
