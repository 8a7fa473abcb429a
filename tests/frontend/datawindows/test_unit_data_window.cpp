// The unit data window: one window per unit in a registry that the document's
// close empties oldest first, the viewer's read-only OK, the editable window's
// strength check and store, the refresh after each game minute, and the four
// pages' exchanges with the record.
#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "platform/dialogs.h"
#include "scenario/units/ScenRealForce.h"
#include "platform/sound.h"
#include "scenario/model/ScenSide.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/UnitRecordFixture.h"

using namespace dwtest;
using scentest::UnitRecordFixture;

namespace {

// The list outlives the windows, whose destructors append to it, so a test can read the closing
// order after they are gone. It is shared by the whole program, and a test that relies on it has
// to clear it first.
std::vector<std::string>& ClosedUnits()
{
    static std::vector<std::string> closed;
    return closed;
}

// The editor's window as its program will make it: editable, on the viewer's pages.
class EditableWindow : public ForceDataWindow {
public:
    // The order of the AddPage calls fixes the indexes the tests use: 0 summary, 1 strength, 2
    // supply, 3 commander. The pages are made in this body, where a call to IsEditable already
    // reaches the override below; during the base class's constructor it would not.
    EditableWindow(ScenBaseForce* unit, platform::Window* parent) : ForceDataWindow(unit, parent)
    {
        AddPage(new ForceDataPageSummary(*this));
        AddPage(new ForceDataPageStrength(*this));
        AddPage(new ForceDataPageSupply(*this));
        AddPage(new ForceDataPageCommander(*this));
    }
    // The unit may be gone by the time its window is destroyed, and then an empty name is
    // recorded, so the number of entries still equals the number of windows closed.
    ~EditableWindow() override { ClosedUnits().push_back(GetUnit() ? GetUnit()->GetName() : ""); }
    bool IsEditable() const override { return true; }
};

// Has the signature that SetForceDataWindowFactory takes. While it is installed,
// OpenForceDataWindow makes editable windows; with no factory set the tests get the read-only
// viewer.
ForceDataWindow* MakeEditable(ScenBaseForce* unit, platform::Window* parent)
{
    return new EditableWindow(unit, parent);
}

// Gives each test a scenario, a parent window and a prompter that records messages instead of
// waiting for a user. The windows under test sit in a global registry, so TearDown has to empty it
// while the fixture's units and parent still exist.
class UnitDataWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::RegisterResourceModule(&FrontEndResources());
        // The previous prompter is saved before the first ASSERT. googletest runs TearDown even
        // when SetUp fails, and TearDown puts this saved pointer back.
        before = platform::SetPrompter(&prompter);
        ASSERT_TRUE(main.Open({0, 0, 800, 600}));
        ClosedUnits().clear();
    }
    void TearDown() override
    {
        // The factory is a global setting. Left in place, it would make the next test's viewer
        // windows editable.
        SetForceDataWindowFactory(nullptr);
        // The loop ends because a deleted window leaves the registry. Taking the front anew each
        // time avoids holding an iterator into a list that changes during the delete.
        while (!GetOpenForceDataWindows().empty())
            delete GetOpenForceDataWindows().front();
        platform::SetPrompter(before);
    }

    // The result may be null, and the callers test it. EXPECT is used since ASSERT needs a
    // function that returns void.
    ForceDataWindow* Open(ScenBaseForce* unit)
    {
        EXPECT_TRUE(OpenForceDataWindow(unit, &main));
        return FindForceDataWindow(unit);
    }
    // Selecting the page is more than a lookup: in an editable window the switch also reads the
    // page being left into the record. A test that wants typed text to stay unread must not call
    // this in between.
    static ForceDataPage* Page(ForceDataWindow* window, int index)
    {
        window->SelectPage(index);
        return dynamic_cast<ForceDataPage*>(window->GetActivePage());
    }
    static std::string TextOf(ForceDataPage* page, int id)
    {
        platform::Window* item = page->GetItem(id);
        // A missing control gives a text that no page would show, so the comparison fails with the
        // control's number in the message and no null pointer is followed.
        return item ? item->Text() : "<no control " + std::to_string(id) + ">";
    }
    // Sets the whole text at once and sends no keys, so it also fills fields that are read-only to
    // the user. The ASSERT leaves this helper only; the calling test goes on.
    static void Type(ForceDataPage* page, int id, const std::string& text)
    {
        auto* edit = dynamic_cast<platform::EditControl*>(page->GetItem(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetWindowText(text);
    }
    // The command has been handled when this returns. After Cancel or an accepted OK the window is
    // gone, so a test must look it up in the registry and not use its old pointer.
    static void Press(ForceDataWindow* window, int command)
    {
        platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(command, 0), 0);
    }

    UnitRecordFixture f;
    platform::ScriptedPrompter prompter;
    platform::Prompter* before = nullptr;
    Parent main;
};

} // namespace

TEST_F(UnitDataWindow, OneWindowPerUnitBroughtBackByASecondOpen)
{
    // Has to come before the first Open, because the factory is consulted when a window is made.
    SetForceDataWindowFactory(MakeEditable);
    ForceDataWindow* first = Open(f.unit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), std::string(f.unit->GetName()) + " - Unit Data");
    EXPECT_TRUE(platform::IsWindowVisible(*first));
    EXPECT_EQ(first->Owner(), &main);
    EXPECT_EQ(first->ExStyle() & st::WS_EX_TOPMOST, 0u);
    ASSERT_EQ(first->GetToolBar()->GetButtonCount(), 2);
    EXPECT_EQ(first->GetToolBar()->GetButton(0)->Id(), platform::IDCANCEL);
    EXPECT_EQ(first->GetToolBar()->GetButton(1)->Id(), platform::IDOK);

    ForceDataWindow* base = Open(f.base);
    // a second open of the first unit brings its window back: no new one
    EXPECT_TRUE(OpenForceDataWindow(f.unit, &main));
    // The registry keeps the order of first opening: bringing the first window back changes its
    // place among the top-level windows, checked next, but not its place here.
    EXPECT_EQ(GetOpenForceDataWindows(), (std::vector<ForceDataWindow*>{first, base}));
    EXPECT_EQ(platform::GetTopLevelWindows().front(), first);

    // Cancel closes without storing and leaves the registry
    first->GetRecord().personnel = 3;
    // The record already holds 3 men at this point, so the check on the unit shows that Cancel
    // drops the record's changes and doesn't merely find nothing to store.
    Press(first, platform::IDCANCEL);
    EXPECT_EQ(GetOpenForceDataWindows(), (std::vector<ForceDataWindow*>{base}));
    EXPECT_NE(f.unit->GetPersonnel(), 3);
}

TEST_F(UnitDataWindow, DeletingTheUnitClosesItsWindowWithoutStoring)
{
    SetForceDataWindowFactory(MakeEditable);
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    const int32_t personnel = f.unit->GetPersonnel();
    // The edit is left pending on the open page. Closing must neither read it nor store it, which
    // the unchanged personnel count shows.
    Type(Page(window, 0), forcedata::kPersonnel, "3");
    // The window hears this as an observer of the unit and closes itself during the call, so the
    // window pointer must not be used afterwards.
    f.unit->Notify(kNotifyUnitDeleted, f.unit);
    EXPECT_TRUE(GetOpenForceDataWindows().empty());
    EXPECT_EQ(f.unit->GetPersonnel(), personnel);
}

TEST_F(UnitDataWindow, OkChecksTheStrengthBeforeStoring)
{
    SetForceDataWindowFactory(MakeEditable);
    // The limits 1 and 200 both belong to the range. "abc" is read as 0 and the eleven-digit
    // number stops at INT_MAX, so both fail the same range test and need no message of their own.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", false}, {"-5", false}, {"201", false}, {"99999999999", false},
                 {"200", true}, {"1", true},  {"abc", false}};
    for (const auto& c : cases) {
        // This unit lives for one pass of the loop, so its window has to be closed before the pass
        // ends. An accepted OK does that; the refused cases delete the window themselves.
        UnitRecordFixture unitFixture;
        prompter.Clear();
        const CPodFloat full = unitFixture.unit->GetStrength();
        ForceDataWindow* window = Open(unitFixture.unit);
        ASSERT_NE(window, nullptr);
        Type(Page(window, 0), forcedata::kPercentOfEstab, c.typed);
        Press(window, platform::IDOK);
        if (c.accepted) {
            EXPECT_TRUE(prompter.Shown().empty()) << c.typed;
            // An accepted OK closes the window, so it can no longer be found. With 1 % of a 10-man
            // section not even one man is left, which is why the next check asks for a changed
            // strength and not for the typed one.
            EXPECT_EQ(FindForceDataWindow(unitFixture.unit), nullptr) << c.typed;
            // stored (through the men it makes, so a tiny strength may come out as none)
            EXPECT_NE(unitFixture.unit->GetStrength(), full) << c.typed;
        } else {
            // ASSERT protects the two lines below, which index the first message.
            ASSERT_EQ(prompter.Shown().size(), 1u) << c.typed;
            EXPECT_EQ(prompter.Shown()[0].text, "Estab percentage must with in the range of 1 to 200.");
            EXPECT_EQ(prompter.Shown()[0].caption, "PW");
            // the window stays, holding what was read
            ASSERT_EQ(FindForceDataWindow(unitFixture.unit), window) << c.typed;
            // The refusal comes after the page was read: the record already has the typed
            // strength, while the unit keeps the one it had.
            EXPECT_NE(unitFixture.unit->GetStrength(), window->GetRecord().strength) << c.typed;
            delete window;
        }
    }
}

TEST_F(UnitDataWindow, TheViewersOkOnlyClosesAndAnEnemyUnitIsNamedSo)
{
    // No factory is set here, so this opens the viewer.
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsEditable());
    const CPodFloat strength = f.unit->GetStrength();
    // 150 would pass the strength check. The unchanged unit below is therefore due to the window
    // being read-only and not to a refused value.
    Type(Page(window, 0), forcedata::kPercentOfEstab, "150");
    Press(window, platform::IDOK);
    EXPECT_TRUE(GetOpenForceDataWindows().empty());
    EXPECT_TRUE(prompter.Shown().empty());
    EXPECT_EQ(f.unit->GetStrength(), strength);

    ScenIntelEnemyForce* copy = f.unit->GetIntelForce();
    ASSERT_NE(copy, nullptr);
    // An intelligence copy opens through the same call as a real unit; the title is what tells the
    // two apart.
    ForceDataWindow* enemy = Open(copy);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Text(), std::string(copy->GetName()) + " - Enemy Unit");
}

TEST_F(UnitDataWindow, AMinuteRefreshesTheViewerAndAStatusNoticeTheStatus)
{
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    ForceDataPage* summary = Page(window, 0);
    EXPECT_EQ(TextOf(summary, forcedata::kStatusText), "On Map");
    // The unit is changed behind the window's back. The fields follow once Update brings one of
    // the two notices, which the test passes in by hand and so needs no running document.
    f.unit->SetPersonnel(4);
    f.unit->SetStatus(ScenBaseForce::kStatusInactive);
    window->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_EQ(TextOf(summary, forcedata::kPersonnel), "4");
    EXPECT_EQ(TextOf(summary, forcedata::kStatusText), "Inactive");
    f.unit->SetStatus(ScenBaseForce::kStatusReinforcement);
    // After the unit's own status notice the status text must follow without waiting for the next
    // minute.
    window->Update(kNotifyUnitStatusSet, f.unit);
    EXPECT_EQ(TextOf(summary, forcedata::kStatusText), "Reinforcement");
}


TEST_F(UnitDataWindow, ThePagesShowTheUnit)
{
    // The holdings are added before the window opens, because the record is loaded from the unit
    // at that moment.
    f.unit->AddAmmoHolding(ScenUnitAmmo(f.estab.smallArmsAmmo, 900));
    f.unit->AddAmmoHolding(ScenUnitAmmo(f.estab.apShot, 6));
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    // shown from the record, rounded down
    window->GetRecord().strength = CPodFloat(0.6666);
    ASSERT_EQ(window->GetPageCount(), 4);
    const char* titles[] = {"Summary", "Strength", "Supply", "Commander"};
    for (int i = 0; i < 4; ++i) {
        ForceDataPage* page = Page(window, i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTitle(), titles[i]);
        EXPECT_EQ(TextOf(page, forcedata::kName), f.unit->GetName()) << titles[i];
        EXPECT_NE(page->GetIcon().GetIconRecord(), nullptr) << titles[i];
        // Pending messages are handled first so that the page is painted when its picture is
        // saved.
        Pump();
        EXPECT_TRUE(SaveScreenOf(*window, std::string("unit-data-") + titles[i] + ".png"));
    }
    auto* summary = static_cast<ForceDataPageSummary*>(Page(window, 0));
    EXPECT_EQ(TextOf(summary, forcedata::kPercentOfEstab), "66");
    EXPECT_EQ(TextOf(summary, forcedata::kAntiPersonnel), std::to_string(f.unit->GetAntiPersonnelValue(1, 0)));
    EXPECT_EQ(TextOf(summary, forcedata::kArmour), std::to_string(f.unit->GetArmourValue()));
    EXPECT_EQ(summary->GetEstabBox().Text(), f.assaultSection->GetName());
    // the game's pages are read-only
    auto* level = dynamic_cast<PercentageLevelCtrl*>(summary->GetItem(forcedata::kCohesion));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsReadOnly());
    EXPECT_NE(level->GetBandTable(), nullptr);
    EXPECT_EQ(level->GetValue(), f.unit->GetCohesion());
    EXPECT_NE(summary->GetItem(forcedata::kPercentOfEstab)->Style() & st::ES_READONLY, 0u);
    // The button follows the unit's status and not the window's editability, so it is enabled even
    // in the viewer while the unit is on the map.
    EXPECT_TRUE(platform::IsWindowEnabled(summary->GetItem(forcedata::kRemoveFromMap)->Handle()));

    auto* strength = static_cast<ForceDataPageStrength*>(Page(window, 1));
    // One row for each entry in the record, including the weapons the unit holds from its setup.
    EXPECT_EQ(strength->GetEquipment().GetItems().size(), window->GetRecord().equipment.size());
    // no engineers, no bridges
    ASSERT_EQ(f.unit->GetEngineerValue(), 0);
    EXPECT_FALSE(platform::IsWindowVisible(*strength->GetItem(forcedata::kBridgeCount)));
    EXPECT_FALSE(platform::IsWindowVisible(*strength->GetItem(forcedata::kBridgeLabel)));

    auto* supply = static_cast<ForceDataPageSupply*>(Page(window, 2));
    // Without this, two empty lists would satisfy the size comparisons that follow.
    EXPECT_FALSE(window->GetRecord().ammo.empty());
    EXPECT_EQ(supply->GetAmmo().GetItems().size(), window->GetRecord().ammo.size());
    EXPECT_EQ(supply->GetAmmo().GetItemCount(), static_cast<int>(window->GetRecord().ammo.size()));
    EXPECT_FALSE(platform::IsWindowVisible(*supply->GetItem(forcedata::kDepotAmmo)));
    EXPECT_FALSE(platform::IsWindowVisible(*supply->GetItem(forcedata::kDepotLabel)));

    auto* commander = static_cast<ForceDataPageCommander*>(Page(window, 3));
    // The list of ranks depends on the service of the unit's establishment, and the viewer
    // disables the box.
    EXPECT_EQ(commander->GetRank().GetService(), f.assaultSection->GetService());
    EXPECT_FALSE(platform::IsWindowEnabled(commander->GetRank().Handle()));

    // a base shows its depot row
    ForceDataWindow* base = Open(f.base);
    // Opened next to the first window, which stays open; TearDown closes both.
    ASSERT_NE(base, nullptr);
    ForceDataPage* baseSupply = Page(base, 2);
    EXPECT_TRUE(platform::IsWindowVisible(*baseSupply->GetItem(forcedata::kDepotAmmo)));
    EXPECT_TRUE(platform::IsWindowVisible(*baseSupply->GetItem(forcedata::kDepotLabel)));
}

TEST_F(UnitDataWindow, AUnitWithoutEstablishmentShowsItsOwnIconAndNoCombatValues)
{
    // The type is cleared before opening, so the pages are built for a unit that has had none
    // since they exist.
    f.unit->SetEstab(nullptr);
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 4; ++i) {
        ForceDataPage* page = Page(window, i);
        // The bitmap and the icon record are two sources of the icon. With an establishment the
        // record is set; without one it must be null, and the bitmap has to fill in.
        EXPECT_NE(page->GetIcon().GetBitmap(), nullptr) << i;
        EXPECT_EQ(page->GetIcon().GetIconRecord(), nullptr) << i;
    }
    auto* summary = static_cast<ForceDataPageSummary*>(Page(window, 0));
    // The fields are blank and not "0", so a missing type isn't taken for a unit without combat
    // value.
    for (int id : {forcedata::kAntiPersonnel, forcedata::kAntiArmour, forcedata::kArmour})
        EXPECT_EQ(TextOf(summary, id), "") << id;
    EXPECT_EQ(summary->GetEstabBox().Text(), "<NONE>");
    auto* commander = static_cast<ForceDataPageCommander*>(Page(window, 3));
    // With no establishment there is no service to take ranks from, so the list is empty and
    // nothing is selected.
    EXPECT_EQ(commander->GetRank().GetCount(), 0);
    EXPECT_EQ(commander->GetRank().GetCurSel(), -1);
}

TEST_F(UnitDataWindow, RemoveFromMapMakesTheUnitInactiveOnOk)
{
    SetForceDataWindowFactory(MakeEditable);
    // The button is for units on the map, so it must be disabled for the two other states.
    for (int32_t status : {ScenBaseForce::kStatusReinforcement, ScenBaseForce::kStatusInactive}) {
        UnitRecordFixture other;
        other.unit->SetStatus(status);
        ForceDataWindow* window = Open(other.unit);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(platform::IsWindowEnabled(Page(window, 0)->GetItem(forcedata::kRemoveFromMap)->Handle()))
            << status;
        // The window has to go before the loop's own fixture does, because it shows that fixture's
        // unit.
        delete window;
    }
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    ForceDataPage* summary = Page(window, 0);
    platform::Window* button = summary->GetItem(forcedata::kRemoveFromMap);
    // The click is sent to the page and not to the window, since the button is the page's child.
    platform::SendMessage(summary->Handle(), platform::msg::Command,
                          platform::CommandWParam(forcedata::kRemoveFromMap, platform::BN_CLICKED), 0);
    EXPECT_EQ(TextOf(summary, forcedata::kStatusText), "Inactive");
    EXPECT_FALSE(platform::IsWindowEnabled(button->Handle()));
    // The click has changed the record and the page but not the unit. The unit changes after OK,
    // which lets the user still cancel.
    EXPECT_EQ(f.unit->GetStatus(), ScenBaseForce::kStatusOnMap);
    Press(window, platform::IDOK);
    EXPECT_EQ(f.unit->GetStatus(), ScenBaseForce::kStatusInactive);
}

TEST_F(UnitDataWindow, PercentagesAndNumbersReadAsTheyShould)
{
    SetForceDataWindowFactory(MakeEditable);
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    ForceDataPage* summary = Page(window, 0);
    // a page switch reads what was typed; "abc" is 0 %
    Type(summary, forcedata::kPercentOfEstab, "abc");
    // Leaving the summary reads its fields, and the next page shows the strength from the record.
    // That is how one page's edit reaches another.
    Page(window, 1);
    EXPECT_EQ(window->GetRecord().strength, CPodFloat());
    EXPECT_EQ(TextOf(static_cast<ForceDataPage*>(window->GetActivePage()), forcedata::kPagePercent), "0");

    // a personnel count that is not a whole number is refused with the number message: OK stops
    summary = Page(window, 0);
    // The strength is set back to a valid value, so that the personnel count is the one field OK
    // can object to.
    Type(summary, forcedata::kPercentOfEstab, "50");
    Type(summary, forcedata::kPersonnel, "12x");
    // Clears what the earlier steps may have shown, so the single message counted below belongs to
    // this OK.
    prompter.Clear();
    Press(window, platform::IDOK);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].text, forcedata::kBadInteger);
    EXPECT_EQ(FindForceDataWindow(f.unit), window);
}

TEST(UnitDataFaults, DamagedValuesAreShownAndReadSafely)
{
    // Known numbers have a text, 3 has one that marks it as bad, and numbers without a text, such
    // as 9 and -1, are shown as they are. No value is used unchecked to index a table.
    const struct {
        int32_t status;
        const char* text;
    } statuses[] = {{0, "On Map"}, {3, "WITHDRAWAL - BAD VALUE"}, {7, "Disbanded"}, {9, "9"}, {-1, "-1"}};
    for (const auto& s : statuses)
        EXPECT_EQ(forcedata::StatusText(s.status), s.text) << s.status;

    // Reading skips leading blanks and stops at the first character that isn't part of a number,
    // so " 12%" gives 12. Text without digits gives 0, and numbers too long for 32 bits stop at
    // the nearer limit and don't wrap.
    const struct {
        const char* text;
        int32_t value;
    } numbers[] = {{"66", 66}, {"abc", 0}, {"", 0}, {" 12%", 12}, {"-7", -7},
                   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& n : numbers)
        EXPECT_EQ(forcedata::ReadPercentNumber(n.text), n.value) << n.text;
}

// On the demo opened as a game: the viewer follows a played game minute and
// shows every unit of the player's side as its pages should, an editable
// window's establishment box takes only its side's force types, and closing
// the document closes every unit window, oldest first.
TEST(UnitDataWindowInAGame, FollowsTheMinutesAndClosesWithTheDocument)
{
    // Chosen before the game is opened, so that playing a minute needs no sound device.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    platform::RegisterResourceModule(&FrontEndResources());
    ClosedUnits().clear();
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    scentest::OpenedGame game(scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"),
                              options);
    ASSERT_EQ(ScenarioDocument::GetCurrent(), &game);
    Parent main;
    ASSERT_TRUE(main.Open({0, 0, 800, 600}));

    const auto& forces = game.GetPlayerSide()->GetForces();
    // The test takes the first two units by index below.
    ASSERT_GE(forces.size(), 2u);
    ScenRealForce* unit = forces[0].Get();
    ScenRealForce* other = forces[1].Get();
    ASSERT_TRUE(OpenForceDataWindow(unit, &main));
    ForceDataWindow* viewer = FindForceDataWindow(unit);
    ASSERT_NE(viewer, nullptr);
    auto* summary = dynamic_cast<ForceDataPage*>(viewer->GetActivePage());
    ASSERT_NE(summary, nullptr);
    // Kept so that the demo's own status can be put back before the units are counted.
    const int32_t status = unit->GetStatus();
    EXPECT_EQ(summary->GetItem(forcedata::kStatusText)->Text(), forcedata::StatusText(status));
    // The game sends no status notice: the page keeps the old status until the
    // next game minute, played here, reloads everything.
    unit->SetStatus(ScenBaseForce::kStatusInactive);
    EXPECT_EQ(summary->GetItem(forcedata::kStatusText)->Text(), forcedata::StatusText(status));
    {
        // The driver lives for this block only, so it has been destroyed before the page is read
        // and the rest of the test runs without it.
        GameEventThread driver;
        driver.Start();
        const ZRDateTime before = game.Root().GetCurrentTime();
        ASSERT_TRUE(driver.RunMinute());
        // Proves that one step of the game clock was really played; otherwise an unrefreshed page
        // might be blamed on the window.
        ASSERT_EQ(game.Root().GetCurrentTime(), before + ZRDuration(1));
    }
    EXPECT_EQ(summary->GetItem(forcedata::kStatusText)->Text(), "Inactive");
    EXPECT_EQ(summary->GetItem(forcedata::kPersonnel)->Text(), std::to_string(unit->GetPersonnel()));
    // The loop below visits this unit too, and its status decides whether the button is expected
    // to be enabled.
    unit->SetStatus(status);
    viewer->Close();

    // Every unit of the player's side in the viewer: its own name on every
    // page, a row for each holding, bridges only with engineers, a depot row
    // only for a base, "Remove From Map" only on the map; the demo has all of them.
    int engineers = 0, bases = 0, offMap = 0;
    // One window at a time is opened, walked through and closed, and the expected state of each
    // page is worked out from the unit itself.
    for (const auto& entry : forces) {
        ScenRealForce* shown = entry.Get();
        ASSERT_TRUE(OpenForceDataWindow(shown, &main));
        ForceDataWindow* window = FindForceDataWindow(shown);
        ASSERT_NE(window, nullptr);
        const std::string name = shown->GetName();
        // Selects a page and checks the unit's name on it in one step. The result is null if the
        // page is of another kind, in which case the name check fails as well.
        const auto page = [&](int i) {
            window->SelectPage(i);
            auto* shownPage = dynamic_cast<ForceDataPage*>(window->GetActivePage());
            EXPECT_EQ(shownPage ? shownPage->GetItem(forcedata::kName)->Text() : "", name) << i;
            return shownPage;
        };
        // Hides the outer summary, which belonged to the viewer closed above and must not be used
        // any more.
        ForceDataPage* summary = page(0);
        ASSERT_NE(summary, nullptr);
        const bool onMap = shown->GetStatus() == ScenBaseForce::kStatusOnMap;
        EXPECT_EQ(platform::IsWindowEnabled(summary->GetItem(forcedata::kRemoveFromMap)->Handle()), onMap) << name;
        auto* strength = static_cast<ForceDataPageStrength*>(page(1));
        EXPECT_EQ(strength->GetEquipment().GetItemCount(), static_cast<int>(window->GetRecord().equipment.size()))
            << name;
        const bool bridges = shown->GetEngineerValue() > 0;
        EXPECT_EQ(platform::IsWindowVisible(*strength->GetItem(forcedata::kBridgeCount)), bridges) << name;
        auto* supply = static_cast<ForceDataPageSupply*>(page(2));
        EXPECT_EQ(supply->GetAmmo().GetItemCount(), static_cast<int>(window->GetRecord().ammo.size())) << name;
        const EstabForce* type = shown->GetEstabForce();
        // A unit may have no establishment; it then counts as no base and must show no depot row.
        const bool base = type && type->GetCombatClass() == ScenBaseForce::kCategoryBase;
        EXPECT_EQ(platform::IsWindowVisible(*supply->GetItem(forcedata::kDepotAmmo)), base) << name;
        // Called for the name check alone.
        page(3);
        engineers += bridges ? 1 : 0;
        bases += base ? 1 : 0;
        offMap += onMap ? 0 : 1;
        window->Close();
    }
    // The demo must contain units with engineers and bases. Without them the visibility checks
    // above would have been tried for hidden rows only.
    EXPECT_GT(engineers, 0);
    EXPECT_GT(bases, 0);
    EXPECT_TRUE(GetOpenForceDataWindows().empty());
    std::cout << forces.size() << " units, " << engineers << " with engineers, " << bases << " bases, " << offMap
              << " off the map\n";

    ScenSide* enemySide = game.GetPlayerSide()->GetOpposingSide();
    ASSERT_NE(enemySide, nullptr);
    ASSERT_FALSE(enemySide->GetForces().empty());
    ScenIntelEnemyForce* enemy = enemySide->GetForces().front().Get()->GetIntelForce();
    // A unit may have no intelligence copy; the title is checked if there is one.
    if (enemy) {
        ASSERT_TRUE(OpenForceDataWindow(enemy, &main));
        EXPECT_EQ(FindForceDataWindow(enemy)->Text(), std::string(enemy->GetName()) + " - Enemy Unit");
        FindForceDataWindow(enemy)->Close();
    }

    // Affects the windows opened from here on; the viewers above were made without a factory and
    // have been closed.
    SetForceDataWindowFactory(MakeEditable);

    // An editable window's establishment box, its side set and its read-only
    // look lifted as the editor's window does: the other side's force type
    // draws no yellow frame and is not taken, one of its own side is framed
    // while over it, and dropped it becomes the unit's on OK.
    {
        EstabForce* own = unit->GetEstabForce();
        ASSERT_NE(own, nullptr);
        EstabForce* foreign = enemySide->GetForces().front().Get()->GetEstabForce();
        ASSERT_NE(foreign, nullptr);
        EstabForce* another = nullptr;
        // Picks the first type on the player's side that differs from the unit's own, so that an
        // accepted drop can be told from one that changed nothing.
        for (const auto& force : game.GetPlayerSide()->GetForces())
            if (EstabForce* e = force.Get()->GetEstabForce(); e && e != own && !another)
                another = e;
        ASSERT_NE(another, nullptr);
        ASSERT_TRUE(OpenForceDataWindow(unit, &main));
        ForceDataWindow* window = FindForceDataWindow(unit);
        auto* page = dynamic_cast<ForceDataPageSummary*>(window->GetActivePage());
        ASSERT_NE(page, nullptr);
        EstabForceBox& box = page->GetEstabBox();
        // The box accepts types by side, so it needs the side of the unit's own type before
        // anything is dragged over it.
        box.SetSide(own->GetService()->GetNation()->GetSide());
        box.SetReadOnly(false);
        // Paints the box anew at each call and counts the highlight pixels, so each check sees the
        // state of that moment.
        const auto yellow = [&] { return CountColour(Painted(box), platform::GetClientRect(box), EstabForceBox::kHighlight); };
        EstabDragObject enemyType(foreign);
        DragDrop::DropRecord enemyDrop{&enemyType, 5, 5, 1};
        EXPECT_FALSE(box.DragOver(enemyDrop)) << foreign->GetName();
        EXPECT_EQ(yellow(), 0);
        // Dropped although DragOver has refused it: Drop has to make its own check and keep the
        // old type.
        box.Drop(enemyDrop);
        EXPECT_EQ(box.GetEstab(), own);
        EstabDragObject ownType(another);
        DragDrop::DropRecord ownDrop{&ownType, 5, 5, 1};
        EXPECT_TRUE(box.DragOver(ownDrop)) << another->GetName();
        EXPECT_GT(yellow(), 0);
        // An accepted drop has two effects to check, the new type in the box and the frame taken
        // away again.
        box.Drop(ownDrop);
        EXPECT_EQ(yellow(), 0);
        EXPECT_EQ(box.Text(), another->GetName());
        // The drop has changed the box; this OK carries the type through the record to the unit
        // and closes the window.
        platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(platform::IDOK, 0), 0);
        EXPECT_EQ(FindForceDataWindow(unit), nullptr);
        EXPECT_EQ(unit->GetEstabForce(), another);
    }

    // The editable window just closed has put its name on the list, which would spoil the
    // comparison below.
    ClosedUnits().clear();
    // The second unit is opened first, so the expected order differs from the units' order in the
    // side's list and can only be the order of opening.
    ASSERT_TRUE(OpenForceDataWindow(other, &main));
    ASSERT_TRUE(OpenForceDataWindow(unit, &main));
    // The names are copied before the document closes, so the comparison needs nothing from the
    // units afterwards.
    const std::vector<std::string> oldestFirst{other->GetName(), unit->GetName()};
    game.Close();
    EXPECT_TRUE(GetOpenForceDataWindows().empty());
    EXPECT_EQ(ClosedUnits(), oldestFirst);
    // This test has no fixture to clean up after it, so the factory and the program folder, both
    // global, are reset by hand.
    SetForceDataWindowFactory(nullptr);
    Win32ScenarioDocument::SetProgramFolder("");
}

TEST_F(UnitDataWindow, TheGamesFieldsTakeNoTypingAndDigitFieldsNoLetters)
{
    // Lets the beep be checked through the sound log below.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    // Must be set before the window opens: the bridge field is shown only for a unit with
    // engineers.
    f.unit->GetEstabForce()->SetEngineeringValue(5);
    ForceDataWindow* window = Open(f.unit);
    ASSERT_NE(window, nullptr);
    auto typeInto = [](platform::Window* field, const std::string& keys) {
        // Sends the keys one by one to the field, as typing would, so that its own filter sees
        // them. The cast through unsigned char keeps characters above 127 from turning into
        // negative numbers.
        for (char c : keys)
            field->WindowProc(platform::msg::Char, static_cast<platform::WParam>(static_cast<unsigned char>(c)), 0);
        return field->Text();
    };
    platform::Window* personnel = Page(window, 0)->GetItem(forcedata::kPersonnel);
    // Neither the digit nor the two backspaces may change the 10; backspaces let through would
    // have emptied the field.
    EXPECT_EQ(typeInto(personnel, "7\b\b"), "10");

    ForceDataPage* strength = Page(window, 1);
    ASSERT_TRUE(platform::IsWindowVisible(*strength->GetItem(forcedata::kBridgeCount)));
    platform::Window* bridges = strength->GetItem(forcedata::kBridgeCount);
    // Empties the log, so a sound found at the end comes from the typing below.
    platform::TakeSoundLog();
    ASSERT_EQ(bridges->Text(), "0");
    // the letter is refused with the beep
    EXPECT_EQ(typeInto(bridges, "1x2"), "012");
    EXPECT_FALSE(platform::TakeSoundLog().empty());
}
