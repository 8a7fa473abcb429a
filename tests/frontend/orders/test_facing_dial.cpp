// The facing dial: the angle of a point of the dial, the large dial that a
// press opens and the release that sets the facing and tells the parent, the
// needle drawn only outside the automatic state, and pictures that are
// missing or smaller than the large dial.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/documents/Win32ScenarioDocument.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/orders/FGAngleControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "support/TemporaryFolder.h"

namespace {

// Angles in these tests are radians: zero points up, a quarter turn to the left is plus kPi / 2
// and one to the right is minus kPi / 2.
constexpr double kPi = std::numbers::pi;

// Stands in as the dial's parent and records what reaches it, so a test can tell a notification
// from a mere redraw.
class DialHost : public KSContainerControl {
public:
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // The code and its sender are pushed together, so the same index in both vectors describes
        // one notification.
        codes.push_back(code);
        senders.push_back(sender);
    }
    void InvalidateControl(KSControl* control) override
    {
        // Counted before the call is passed on, so the base class still does its own invalidation
        // and the host behaves like an ordinary container.
        ++invalidations;
        KSContainerControl::InvalidateControl(control);
    }
    std::vector<int> codes;
    std::vector<KSControl*> senders;
    int invalidations = 0;
};

// Gives each test a fresh host with one dial at 40, 40. Mouse points are passed to the dial in its
// own coordinates, where the centre is 17, 17, while the large dial's rectangle is in the host's.
class FacingDialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to be set before the reload, because the pictures are shared by all dials
        // and are looked up under the program folder.
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        FGAngleControl::ReloadPictures();
        host.Create({0, 0, 200, 200}, nullptr, "", 1);
        dial = new FGAngleControl();
        dial->Create({40, 40, 40 + FGAngleControl::kSize, 40 + FGAngleControl::kSize}, &host, "", 1681);
    }
    void TearDown() override
    {
        // Both the folder and the pictures outlive a test, so they are reset here; otherwise a
        // test that changes the folder would pass its pictures on to the next.
        Win32ScenarioDocument::SetProgramFolder("");
        FGAngleControl::ReloadPictures();
    }
    // The dial drawn alone on white.
    platform::Image Drawn()
    {
        platform::Image image(FGAngleControl::kSize, FGAngleControl::kSize, platform::RGB(255, 255, 255));
        platform::DeviceContext dc(image);
        dial->Draw(dc);
        return image;
    }
    // The needle's dark ink at the point or beside it, between the centre and
    // the dial's ticks.
    static bool NeedleNear(const platform::Image& image, int cx, int cy)
    {
        // Searches a 3 x 3 block, so a needle one pixel off still counts. For 17, 11 that is x 16
        // to 18 and y 10 to 12, about six pixels above the centre. One pixel with all three
        // channels below 90 is enough.
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                const platform::Color c = image.GetColor(x, y);
                const int r = platform::GetRValue(c), g = platform::GetGValue(c), b = platform::GetBValue(c);
                if (r < 90 && g < 90 && b < 90)
                    return true;
            }
        return false;
    }

    DialHost host;
    FGAngleControl* dial = nullptr;
};

TEST(FacingDialAngles, APointGivesTheAngleFromTheCentreUpAndAnticlockwise)
{
    const struct {
        // Straight down must give plus kPi, not minus kPi, and the centre itself, which has no
        // direction, gives 0. The point 5, 5 lies 12 left and 12 up, hence kPi / 4.
        platform::Point p;
        double angle;
    } cases[] = {{{17, 5}, 0.0}, {{29, 17}, -kPi / 2}, {{5, 17}, kPi / 2}, {{17, 29}, kPi}, {{17, 17}, 0.0},
                 {{5, 5}, kPi / 4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FGAngleControl::AngleOf(c.p), c.angle) << c.p.x << "," << c.p.y;
}

TEST_F(FacingDialTest, APressOpensTheLargeDialOnTheSameCentreAndTheReleaseSetsTheAngleEvenOutsideTheDial)
{
    EXPECT_TRUE(dial->IsAuto());
    dial->OnLButtonDown({17, 5});
    FGAngleSettingControl* large = dial->GetSettingControl();
    ASSERT_NE(large, nullptr);
    // In the host's coordinates: a square of 62 starting at 27 has its middle at 58, so it reaches
    // well beyond the small dial that starts at 40.
    EXPECT_EQ(large->GetControlRect(), (platform::Rect{27, 27, 27 + 62, 27 + 62}));
    EXPECT_DOUBLE_EQ(large->GetAngle(), 0.0);
    // A drag turns only the large dial; the parent hears nothing until the release.
    dial->OnLButtonMove({5, 17});
    EXPECT_DOUBLE_EQ(large->GetAngle(), kPi / 2);
    EXPECT_TRUE(host.codes.empty());
    // released far to the right of the dial
    dial->OnLButtonUp({90, 17});
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
    // The release point decides, not the last move, which had left the large dial at kPi / 2. The
    // point 90, 17 is level with the centre and to its right, so the angle is minus kPi / 2.
    // Setting it also ends the automatic state.
    EXPECT_DOUBLE_EQ(dial->GetAngle(), -kPi / 2);
    EXPECT_FALSE(dial->IsAuto());
    ASSERT_EQ(host.codes.size(), 1u);
    EXPECT_EQ(host.codes[0], kFGNotify_FacingChanged);
    EXPECT_EQ(host.senders[0], dial);

    // a lost capture closes the large dial and changes nothing
    dial->OnLButtonDown({17, 29});
    ASSERT_NE(dial->GetSettingControl(), nullptr);
    dial->OnLButtonCaptureLost();
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
    EXPECT_DOUBLE_EQ(dial->GetAngle(), -kPi / 2);
    EXPECT_EQ(host.codes.size(), 1u);

    // a disabled dial takes no press
    dial->Enable(false);
    dial->OnLButtonDown({17, 5});
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
}

TEST_F(FacingDialTest, TheParentsAngleWaitsWhileTheLargeDialIsOpen)
{
    dial->OnLButtonDown({17, 5});
    ASSERT_NE(dial->GetSettingControl(), nullptr);
    // Taken after the press, so any redraw caused by opening the large dial is not counted against
    // the two setters.
    const int before = host.invalidations;
    dial->SetAngle(1.0);
    dial->SetAuto(true);
    EXPECT_EQ(host.invalidations, before) << "no redraw of the small dial";
    // Only the redraw is held back; the new value is stored at once, and losing the capture does
    // not undo it.
    EXPECT_DOUBLE_EQ(dial->GetAngle(), 1.0);
    dial->OnLButtonCaptureLost();
    dial->SetAngle(0.5);
    EXPECT_GT(host.invalidations, before);
}

TEST_F(FacingDialTest, TheNeedlePointsAtTheAngleAndGoesInTheAutomaticStateWhileTheAngleStays)
{
    // A new dial starts in the automatic state, so this picture has no needle.
    platform::Image automatic = Drawn();
    EXPECT_FALSE(NeedleNear(automatic, 17, 11));
    // Setting an angle also leaves the automatic state, which is why the needle appears without a
    // call to SetAuto.
    dial->SetAngle(0.0);
    platform::Image up = Drawn();
    EXPECT_TRUE(NeedleNear(up, 17, 11)) << "along the top half";
    EXPECT_FALSE(NeedleNear(up, 11, 17));
    dial->SetAngle(kPi / 2);
    platform::Image left = Drawn();
    EXPECT_TRUE(NeedleNear(left, 11, 17)) << "along the left half";
    EXPECT_FALSE(NeedleNear(left, 17, 11));
    dial->SetAuto(true);
    EXPECT_FALSE(NeedleNear(Drawn(), 11, 17));
    // No angle is given again: the needle returns to the left because the automatic state hides
    // the angle without clearing it.
    dial->SetAuto(false);
    EXPECT_TRUE(NeedleNear(Drawn(), 11, 17));
    EXPECT_DOUBLE_EQ(dial->GetAngle(), kPi / 2);
    // the disabled look is grey throughout
    dial->Enable(false);
    const platform::Image grey = Drawn();
    // Row 17 runs through the centre and along the needle, which still points left, so the needle
    // is covered too. Red and blue may differ by at most 12.
    for (int x = 0; x < FGAngleControl::kSize; ++x) {
        const platform::Color c = grey.GetColor(x, 17);
        EXPECT_NEAR(platform::GetRValue(c), platform::GetBValue(c), 12) << x;
    }
    const std::string folder = std::filesystem::absolute("test-output").string();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::WritePngFile(left, folder + "/facing-dial-left.png"));
}

TEST_F(FacingDialTest, MissingPicturesDrawNothingAndASmallNeedleStillFillsTheLargeDial)
{
    // The folder starts without any pictures, so the reload below finds none and the white
    // background must come through untouched.
    testsupport::TemporaryFolder scratch{"facing-dial"};
    Win32ScenarioDocument::SetProgramFolder(scratch.path);
    FGAngleControl::ReloadPictures();
    dial->SetAngle(0.0);
    const platform::Image blank = Drawn();
    for (int y = 0; y < FGAngleControl::kSize; ++y)
        for (int x = 0; x < FGAngleControl::kSize; ++x)
            ASSERT_EQ(blank.GetColor(x, y), platform::RGB(255, 255, 255)) << x << "," << y;

    // A needle of 8 x 8 alone: the large dial blends 62 x 62 onto a buffer at least that large.
    const std::filesystem::path ui = std::filesystem::path(scratch.path) / "Graphics" / "UI";
    std::filesystem::create_directories(ui);
    // Black ink under an all-white alpha picture makes the needle opaque everywhere, so every
    // pixel it covers turns plain black.
    platform::Image needle(8, 8, platform::RGB(0, 0, 0));
    platform::Image alpha(8, 8, platform::RGB(255, 255, 255));
    ASSERT_TRUE(platform::WriteBmpFile(needle, (ui / "AngNdl.bmp").string()));
    ASSERT_TRUE(platform::WriteBmpFile(alpha, (ui / "AngNdlA.bmp").string()));
    // The files were written after the last reload, so they are not seen until the pictures are
    // loaded again.
    FGAngleControl::ReloadPictures();
    platform::Image large(62, 62, platform::RGB(255, 255, 255));
    platform::DeviceContext dc(large);
    FGAngleControl::DrawAngleDial(dc, true, 0.0, FGAngleControl::kLargeDial);
    // Both this pixel and the last corner, 61, 61, lie outside the needle's own 8 x 8, so black
    // there shows that it was stretched over the full 62 x 62.
    EXPECT_EQ(large.GetColor(31, 31), platform::RGB(0, 0, 0)) << "the needle resampled to the large dial";
    EXPECT_EQ(large.GetColor(61, 61), platform::RGB(0, 0, 0));
}

} // namespace
