// The units over the map: the game's build gives every unit of both sides an
// animated unit, held by its side's handler, and a redraw draws the symbol of
// each unit that the view's perspective and filter admit, centred on where the
// unit is shown, its strip in its command's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../scenario/model/VictoryTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimEliminatedUnitsHandler.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/tools/selection/ToolSelections.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/units/ScenCommand.h"

using platform::Color;
using platform::RGB;

namespace {

constexpr Color kBoxGround = RGB(40, 90, 40);
constexpr Color kBoxFill = RGB(20, 60, 200);
constexpr Color kBoxText = RGB(250, 250, 0);

ZRColor Packed(Color c) { return ZRColor(c); }

class UnitBoxes : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        // At zoom 4 the allied battalion is shown at pixel (100, 100), the
        // axis one at (150, 50), the division HQ at (50, 150).
        hq->SetLocation(P(1600, 1600));
        hq->SetName("Inf");
        enemy->SetLocation(P(2400, 800));
        divisionHQ = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(800, 2400));
        command = new ScenCommand();
        db->Add(command.Get());
        command->SetHQUnit(hq);
        command->SetBackgroundColour(Packed(kBoxFill));
        command->SetTextColour(Packed(kBoxText));
        // the axis side's command keeps its side's colours
        axisCommand = new ScenCommand();
        db->Add(axisCommand.Get());
        axisCommand->SetHQUnit(enemy);
        GameAnimManager::DestroyInstance();
        GameAnimObjectBuilder(allies).BuildForSide();
        options.SetScaleStep(4);
    }
    void TearDown() override { GameAnimManager::DestroyInstance(); }

    // A redraw of the manager's objects over plain ground.
    platform::Image Draw()
    {
        platform::Image image(200, 200, kBoxGround);
        platform::DeviceContext dc(image);
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        GameAnimManager::GetInstance().Refresh(context);
        return image;
    }

    // The symbol of width w and height h from (left, top): its four corners
    // untouched, the black outline beside them, the ground just outside, and
    // the strip below the separator in the command's colour.
    static void ExpectSymbol(const platform::Image& image, int left, int top, int w, int h, Color strip)
    {
        const int right = left + w - 1, bottom = top + h - 1;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{left, top}, {right, top}, {left, bottom}, {right, bottom}})
            EXPECT_EQ(image.GetColor(x, y), kBoxGround) << "corner " << x << "," << y;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{left + 1, top}, {left, top + 1}, {right - 1, bottom}, {right, bottom - 1}})
            EXPECT_EQ(image.GetColor(x, y), RGB(0, 0, 0)) << "outline " << x << "," << y;
        EXPECT_EQ(image.GetColor(left - 1, top + 5), kBoxGround);
        EXPECT_EQ(image.GetColor(right + 1, top + 5), kBoxGround);
        const bool small = w == 24;
        EXPECT_EQ(image.GetColor(small ? left + 2 : left + 31, small ? top + 20 : top + 27), strip);
    }
    static int Count(const platform::Image& image, Color colour)
    {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                n += image.GetColor(x, y) == colour;
        return n;
    }

    ScenRealForce* divisionHQ = nullptr;
    CPtr<ScenCommand> command;
    CPtr<ScenCommand> axisCommand;
    ZRMapViewOptions options;
};

TEST_F(UnitBoxes, TheGameBuildGivesEveryUnitOfBothSidesAnAnimatedUnit)
{
    const std::vector<GameAnimObject*> objects = GameAnimManager::GetInstance().GetObjects();
    GameAnimRealForceHandler* own = allies->GetRealForceAnimHandler();
    GameAnimRealForceHandler* opposing = axis->GetRealForceAnimHandler();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(opposing, nullptr);
    GameAnimEnemyForceHandler* ownContacts = allies->GetEnemyForceAnimHandler();
    GameAnimEnemyForceHandler* opposingContacts = axis->GetEnemyForceAnimHandler();
    ASSERT_NE(ownContacts, nullptr);
    ASSERT_NE(opposingContacts, nullptr);
    // drawing order: the crossings, the eliminated markers of the player's
    // side, the opposing side, then both sides' contacts, the player's units,
    // the orders, the entry points and the selection over all
    ASSERT_EQ(objects.size(), 9u);
    const auto* eliminated = dynamic_cast<GameAnimEliminatedUnitsHandler*>(objects[1]);
    ASSERT_NE(eliminated, nullptr);
    EXPECT_EQ(eliminated->GetLayer(), -384);
    EXPECT_EQ(eliminated->GetRealForceHandler(), own);
    EXPECT_EQ(eliminated->GetEnemyForceHandler(), ownContacts);
    EXPECT_EQ((std::vector<GameAnimObject*>(objects.begin() + 2, objects.begin() + 6)),
              (std::vector<GameAnimObject*>{opposing, ownContacts, opposingContacts, own}));
    EXPECT_NE(dynamic_cast<GameAnimSelections*>(objects.back()), nullptr);
    EXPECT_EQ(ownContacts->GetViewValue(), 0);
    EXPECT_EQ(opposingContacts->GetViewValue(), 2);
    EXPECT_EQ(opposingContacts->GetLayer(), -128);
    EXPECT_EQ(own->GetLayer(), 0);
    EXPECT_EQ(own->GetViewValue(), 0);
    EXPECT_EQ(opposing->GetLayer(), -255);
    EXPECT_EQ(opposing->GetViewValue(), 2);
    ASSERT_NE(hq->GetAnimForce(), nullptr);
    EXPECT_EQ(hq->GetAnimForce()->GetForce(), hq);
    EXPECT_EQ(own->GetUnits(), (std::vector<GameAnimForce*>{hq->GetAnimForce(), divisionHQ->GetAnimForce()}));
    EXPECT_EQ(opposing->GetUnits(), (std::vector<GameAnimForce*>{enemy->GetAnimForce()}));
    EXPECT_EQ(hq->GetAnimForce()->GetDisplayPosition(), P(1600, 1600));
    EXPECT_NE(hq->GetAnimForce()->GetSerial(), 0);

    // The animated units go with the manager and leave their units.
    GameAnimManager::DestroyInstance();
    EXPECT_EQ(hq->GetAnimForce(), nullptr);
    EXPECT_EQ(enemy->GetAnimForce(), nullptr);
}

TEST_F(UnitBoxes, AUnitsSymbolIsCentredWhereItIsShownWithItsCommandsColours)
{
    options.SetPerspective(1);
    const platform::Image picture = Draw();
    EXPECT_TRUE(platform::WritePngFile(picture, std::string(HALBERD_PROGRAM_DIR) + "/../tests/unit-boxes.png"));
    // 36 x 33 from (100 - 18, 100 - 16)
    ExpectSymbol(picture, 82, 84, 36, 33, kBoxFill);
    // the size glyph in the command's text colour
    EXPECT_GT(Count(picture, kBoxText), 3);
    // A unit without a command: a white strip.
    ExpectSymbol(picture, 32, 134, 36, 33, RGB(255, 255, 255));
    // The opposing side's unit in its command's grey: the actual view shows both sides.
    ExpectSymbol(picture, 132, 34, 36, 33, RGB(192, 192, 192));

    options.SetIconSizeChoice(1);
    const platform::Image small = Draw();
    ExpectSymbol(small, 88, 88, 24, 24, kBoxFill);
}

TEST_F(UnitBoxes, ThePerspectiveFilterAndStatusChooseTheUnitsDrawn)
{
    struct Case {
        const char* what;
        int32_t perspective;
        int32_t filter;
        bool units;
        bool battalion, division, enemyUnit;
    };
    const Case cases[] = {
        {"own side", 0, 0, true, true, true, false},
        {"actual", 1, 0, true, true, true, true},
        {"enemy's picture", 2, 0, true, false, false, true},
        {"headquarters only", 1, 1, true, false, true, false},
        {"line only", 1, 2, true, true, false, true},
        {"units hidden", 1, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        options.SetPerspective(c.perspective);
        options.SetUnitFilter(c.filter);
        options.SetUnits(c.units);
        const platform::Image picture = Draw();
        EXPECT_EQ(picture.GetColor(100, 100) != kBoxGround, c.battalion) << c.what;
        EXPECT_EQ(picture.GetColor(50, 150) != kBoxGround, c.division) << c.what;
        EXPECT_EQ(picture.GetColor(150, 50) != kBoxGround, c.enemyUnit) << c.what;
    }

    // A unit taken off the map leaves it at its next sub-step; a selected unit
    // is left to the selection marks.
    options = ZRMapViewOptions();
    options.SetScaleStep(4);
    hq->SetStatus(ScenBaseForce::kStatusInactive);
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_FALSE(hq->GetAnimForce()->IsShown());
    EXPECT_EQ(Draw().GetColor(100, 100), kBoxGround);
    hq->SetStatus(ScenBaseForce::kStatusOnMap);
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_TRUE(hq->GetAnimForce()->IsShown());
    EXPECT_NE(Draw().GetColor(100, 100), kBoxGround);
    // Selected, its own refresh (the handler's pass) draws nothing.
    const auto drawnAlone = [&] {
        platform::Image image(200, 200, kBoxGround);
        platform::DeviceContext dc(image);
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        hq->GetAnimForce()->Refresh(context);
        return Count(image, kBoxGround) < 200 * 200;
    };
    EXPECT_TRUE(drawnAlone());
    hq->GetAnimForce()->SetSelected(true);
    EXPECT_FALSE(drawnAlone());
    hq->GetAnimForce()->SetSelected(false);
}

TEST_F(UnitBoxes, TheBoxGlidesAlongTheUnitsStepOverTheSubSteps)
{
    GameAnimForce& anim = *hq->GetAnimForce();
    GameAnimManager::GetInstance().SetSubStepLength(CPodFloat(0.5));
    anim.SetMovement(P(1600, 1600), P(2400, 1600));
    anim.SetMovementFraction(CPodFloat(0.0));
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(anim.GetDisplayPosition(), P(2000, 1600));
    // half way: the symbol's left edge at 125 - 18
    EXPECT_EQ(Draw().GetColor(107, 85), RGB(0, 0, 0));
    for (int i = 0; i < 3; ++i)
        GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(anim.GetMovementFraction().GetRaw(), 4096);
    EXPECT_EQ(anim.GetDisplayPosition(), P(2400, 1600));
}

// A minute of 49 sub-steps (a game of 40 to 79 units) adds 83 raw at each and
// ends at 4067 raw, just short of the step's end; past 1.0 the symbol stands
// at the end.
TEST_F(UnitBoxes, AMinutesFortyNineSubStepsEndJustShortOfTheStepsEnd)
{
    GameAnimForce& anim = *hq->GetAnimForce();
    GameAnimManager::GetInstance().SetSubStepLength(CPodFloat(1.0) / 49);
    EXPECT_EQ(GameAnimManager::GetInstance().GetSubStepLength().GetRaw(), 83);
    anim.SetMovement(P(1600, 1600), P(2400, 1200));
    anim.SetMovementFraction(CPodFloat(0.0));
    for (int i = 0; i < 49; ++i)
        GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(anim.GetMovementFraction().GetRaw(), 4067);
    EXPECT_EQ(anim.GetDisplayPosition(), P(2394, 1203));
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(anim.GetMovementFraction().GetRaw(), 4096);
    EXPECT_EQ(anim.GetDisplayPosition(), P(2400, 1200));
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(anim.GetDisplayPosition(), P(2400, 1200));
}

TEST_F(UnitBoxes, DestroyedUnitsLeaveTheirMarkersWhileTheViewShowsEliminatedUnits)
{
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, P(2400, 800), 80, At(0));
    ASSERT_NE(contact, nullptr);
    hq->SetStatus(ScenBaseForce::kStatusDestroyed);
    contact->SetStatus(ScenBaseForce::kStatusDestroyed);
    GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    // the symbol's glide is not where the marker goes
    hq->GetAnimForce()->SetMovement(P(0, 0), P(0, 0));
    options.SetPerspective(0);
    options.SetEliminatedUnits(false);
    EXPECT_EQ(Draw().GetColor(100, 96), kBoxGround) << "eliminated units not shown";

    options.SetEliminatedUnits(true);
    platform::Image picture = Draw();
    // The battalion's marker at its place (100, 100): the command's colour in
    // a black frame and bar; the contact's at (150, 50) in white, since the
    // snapshot of a destroyed contact reads no colours.
    struct Pixel {
        int x, y;
        Color colour;
    };
    const Color white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    for (const Pixel& p : std::vector<Pixel>{{100, 96, kBoxFill}, {99, 89, kBoxFill}, {96, 92, kBoxFill},
                                             {98, 88, black}, {101, 100, black}, {95, 92, black}, {97, 91, black},
                                             {96, 93, black}, {102, 96, kBoxGround}, {100, 86, kBoxGround},
                                             {150, 46, white}, {148, 38, black}, {100, 80, kBoxGround}})
        EXPECT_EQ(picture.GetColor(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(Count(picture, kBoxFill), 2 * 12 + 6) << "no symbol of the battalion";
    // A selected unit's marker is edged in yellow.
    hq->GetAnimForce()->SetSelected(true);
    picture = Draw();
    EXPECT_EQ(picture.GetColor(98, 88), RGB(255, 255, 0));
    EXPECT_EQ(picture.GetColor(148, 38), black);
    hq->GetAnimForce()->SetSelected(false);
}

TEST_F(UnitBoxes, TheEnemyDisplayDrawsOldContactsAsOutlinesUnderTheSymbols)
{
    // seen 30 minutes ago: not current, but within the hour
    SetClock(600);
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, P(2400, 800), 80, At(570));
    ASSERT_NE(contact, nullptr);
    contact->SetHoldTime(ZRDuration(60));
    GameAnimEnemyForceHandler* contacts = allies->GetEnemyForceAnimHandler();
    contact->GetAnimForce()->ResetFromUnit();
    contacts->RefreshAllUnits(true);
    ASSERT_TRUE(contact->GetAnimForce()->IsShown());
    ASSERT_EQ(contact->GetAnimForce()->GetData().GetIntelAgeClass(), 1);
    options.SetPerspective(0);
    struct Case {
        int32_t display;
        bool outline, symbol;
    };
    // The outline's top edge at 50 - 16, its inside left as the ground.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, true}}) {
        while (options.GetEnemyDisplay() != c.display)
            options.NextEnemyDisplay();
        const platform::Image picture = Draw();
        EXPECT_EQ(picture.GetColor(150, 34) == RGB(0, 0, 0), c.outline || c.symbol) << c.display;
        EXPECT_EQ(picture.GetColor(150, 50) != kBoxGround, c.symbol) << c.display;
        EXPECT_FALSE(GameAnimForce::GetDrawPass()) << "the pass is the symbols' again after the walk";
    }
}

TEST_F(UnitBoxes, TheUnitsNoticesReachItsAnimatedUnit)
{
    GameAnimForce* anim = hq->GetAnimForce();
    ToolSelections& selection = ToolSelections::GetInstance();
    struct Case {
        int code;
        int32_t status;
        bool selectedAfter;
    };
    // out of play or off the map: the selection is left and the status shown
    for (const Case& c : {Case{kNotifyUnitLeftPlay, ScenBaseForce::kStatusDestroyed, false},
                          Case{kNotifyUnitLeftMap, ScenBaseForce::kStatusInactive, false},
                          Case{kNotifyUnitArrived, ScenBaseForce::kStatusOnMap, true}}) {
        selection.Select(ToolSelectedForce(anim, 4));
        ASSERT_TRUE(anim->IsSelected());
        hq->Notify(c.code, hq);
        EXPECT_EQ(anim->GetData().GetStatus(), c.status) << c.code;
        EXPECT_EQ(anim->IsSelected(), c.selectedAfter) << c.code;
        selection.Clear(ToolSelections::kClearUnits);
    }
    // another unit's notice is not this one's
    hq->Notify(kNotifyUnitLeftPlay, enemy);
    EXPECT_EQ(anim->GetData().GetStatus(), ScenBaseForce::kStatusOnMap);

    // a status set puts the symbol back at the unit, at rest; so does an edit,
    // which also reads the unit again
    anim->SetMovement(P(0, 0), P(800, 800));
    hq->Notify(kNotifyUnitStatusSet, hq);
    EXPECT_EQ(anim->GetMovementStart(), P(1600, 1600));
    EXPECT_EQ(anim->GetMovementEnd(), P(1600, 1600));
    anim->SetMovement(P(0, 0), P(800, 800));
    hq->SetName("Edited");
    hq->Notify(92001, hq);
    EXPECT_EQ(anim->GetDisplayPosition(), P(1600, 1600));
    EXPECT_EQ(anim->GetData().GetName(), "Edited");
    EXPECT_FALSE(hq->IsDisplayChanged());

    // deleted, it dies and its handler lets it go at the next drawing walk;
    // the unit no longer points at it
    hq->Notify(kNotifyUnitDeleted, hq);
    EXPECT_TRUE(anim->IsDead());
    Draw();
    EXPECT_EQ(hq->GetAnimForce(), nullptr);
    EXPECT_EQ(allies->GetRealForceAnimHandler()->GetUnits().size(), 1u);
    ToolSelections::ReleaseInstance();
}

TEST(GameAnimForceGlide, CoordinatesAreInterpolatedToTheNearestWithHalvesUp)
{
    struct Case {
        int32_t a, b, raw, expected;
    };
    const Case cases[] = {
        {0, 10, 2048, 5}, {0, -10, 2048, -5}, {0, 10, 1024, 3},
        {0, -10, 1024, -2}, {7, 7, 3000, 7}, {100, 0, 4096, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameAnimForce::InterpolateCoordinate(c.a, c.b, CPodFloat::FromRaw(c.raw)), c.expected)
            << c.a << " " << c.b << " " << c.raw;
}

} // namespace
