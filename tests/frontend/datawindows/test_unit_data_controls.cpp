// The unit data pages' controls: the deployment and rank boxes, read-only when
// made, with the six deployment levels and the ranks of the unit type's
// service, and a data exchange that keeps a stored rank the list cannot show;
// the establishment box, which takes a force type of its side dropped on it;
// the equipment and ammunition lists, whose quantity cells take digits that
// fit; the unit's symbol with its designation, and the dialog that changes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "estab/EstabForce.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "display/icons/Win32ForceIcons.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/EstabForceBox.h"
#include "frontend/datawindows/ForceIconCtrl.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/UnitDataControls.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "support/EstabFixture.h"

using namespace dwtest;

namespace {

// Builds the controls on real windows over a small establishment database, drives them through
// data exchange, drag records, injected keys and messages, and reads the results from their
// values, painted pixels and the sound log. The two combo boxes belong to the fixture's dialog,
// which moves their values in and out; the other controls are created in their own tests under a
// parent that records the commands sent to it. Controls start read-only, so a test first checks
// that this holds and then lifts it to try the editing. Beeps are found by draining the sound log,
// so a reading covers what happened since the one before.
constexpr int kDeploymentId = 1575;
constexpr int kRankId = 1580;

class UnitControlsDialog : public platform::Dialog {
public:
    // Runs in both directions: UpdateData(false) fills the boxes from the members,
    // UpdateData(true) reads them back. The rank also needs the establishment, since that decides
    // which service's ranks are listed.
    void DoDataExchange(platform::DataExchange& exchange) override
    {
        DDX_Deployment(exchange, kDeploymentId, deployment);
        DDX_Rank(exchange, kRankId, estab, rank);
    }
    int32_t deployment = 0;
    // Set by a test before loading; null gives an empty rank list.
    EstabForce* estab = nullptr;
    // A row number in the service's list, though it may hold a value with no such row, which
    // saving must then keep.
    int32_t rank = 0;
};

class UnitDataControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog window comes first because both boxes are created as its children.
        ASSERT_TRUE(platform::CreateWindowEx(dialog, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(platform::CreateControlWindow(
            deployment, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::CBS_DROPDOWNLIST | st::CBS_OWNERDRAWVARIABLE,
            {4, 4, 150, 80}, &dialog, kDeploymentId));
        ASSERT_TRUE(platform::CreateControlWindow(rankBox, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::CBS_DROPDOWNLIST,
                                                  {4, 40, 150, 120}, &dialog, kRankId));
    }
    // Destroying the dialog takes its child windows with it, while the control objects are still
    // alive.
    void TearDown() override { platform::DestroyWindow(dialog); }

    CPodDatabase database;
    // Declared after the database because members are initialised in order and this one is built
    // into it.
    estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(database);
    UnitControlsDialog dialog;
    DeploymentCtrl deployment;
    RankComboBox rankBox;
};

} // namespace

TEST_F(UnitDataControls, TheDeploymentLevelsGoInAndOut)
{
    EXPECT_TRUE(deployment.IsReadOnly());
    ASSERT_EQ(deployment.GetCount(), 6);
    const char* names[] = {"Undeployed", "Taking Cover", "Deployed", "Dug In", "Entrenched", "Fortified"};
    for (int i = 0; i < 6; ++i) {
        // Row and value are the same number, so level 3, Dug In, is also selected row 3 below.
        EXPECT_EQ(deployment.GetValueAt(i), i);
        EXPECT_STREQ(DeploymentCtrl::kItems[i].name, names[i]);
    }
    dialog.deployment = 3;
    dialog.UpdateData(false);
    EXPECT_EQ(deployment.GetValue(), 3);
    EXPECT_EQ(deployment.GetCurSel(), 3);
    // The box is still read-only here: that bars the user, not code setting a value.
    deployment.SetValue(5);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.deployment, 5);
}

TEST_F(UnitDataControls, TheRankListIsTheServicesAndKeepsARankItCannotShow)
{
    EXPECT_FALSE(platform::IsWindowEnabled(rankBox.Handle()));
    EstabService& army = *estab.alliedInfantry->GetService();
    // The table below uses ranks 1 and 2 of this service, so at least three must exist.
    ASSERT_GT(army.GetRankCount(), 2u);
    // Each row is one load, an optional choice and a save. Stored 40 selects nothing, and with no
    // choice made it comes back as 40, not as the -1 of an empty selection. Stored -1 with row 0
    // chosen saves 0.
    const struct {
        EstabForce* estab;
        int32_t stored;
        int count;     // rows listed
        int32_t shown; // selected row, -1 none
        int32_t chosen; // row chosen before saving, -1 none
        int32_t saved;
    } cases[] = {
        {nullptr, 3, 0, -1, -1, 3},                              // no establishment: empty, nothing selected
        {estab.alliedInfantry, 2, int(army.GetRankCount()), 2, -1, 2},
        {estab.alliedInfantry, 2, int(army.GetRankCount()), 2, 1, 1},
        {estab.alliedInfantry, 40, int(army.GetRankCount()), -1, -1, 40}, // outside the list: kept
        {estab.alliedInfantry, -1, int(army.GetRankCount()), -1, 0, 0},
        {estab.axisInfantry, 0, int(estab.axisInfantry->GetService()->GetRankCount()), 0, -1, 0},
    };
    // The same dialog serves all rows, so each load has to replace the list of the row before,
    // from none to the Allied ranks to the Axis ones.
    for (const auto& k : cases) {
        dialog.estab = k.estab;
        dialog.rank = k.stored;
        dialog.UpdateData(false);
        EXPECT_EQ(rankBox.GetCount(), k.count) << k.stored;
        EXPECT_EQ(rankBox.GetRank(), k.shown) << k.stored;
        if (k.chosen >= 0)
            rankBox.SetCurSel(k.chosen);
        dialog.UpdateData(true);
        EXPECT_EQ(dialog.rank, k.saved) << k.stored;
    }
    // The rows are the service's full rank names, in its order.
    EXPECT_EQ(rankBox.GetService(), estab.axisInfantry->GetService());
    for (unsigned i = 0; i < rankBox.GetService()->GetRankCount(); ++i)
        EXPECT_EQ(rankBox.GetLBText(int(i)), rankBox.GetService()->GetRankFullName(i));
    rankBox.SetReadOnly(false);
    EXPECT_TRUE(platform::IsWindowEnabled(rankBox.Handle()));
}

TEST_F(UnitDataControls, TheEstablishmentBoxTakesAForceTypeOfItsSideDroppedOnIt)
{
    Parent parent;
    ASSERT_TRUE(parent.Open());
    EstabForceBox box;
    constexpr int kBoxId = 1570;
    ASSERT_TRUE(platform::CreateControlWindow(box, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::SS_LEFT,
                                              {10, 10, 210, 30}, &parent, kBoxId));
    EXPECT_EQ(box.Text(), "<NONE>");
    box.SetSide(estab.allies);
    // Counts highlight pixels in a fresh painting, so it shows what the user would see and not a
    // stored state.
    auto yellow = [&] { return CountColour(Painted(box), platform::GetClientRect(box), EstabForceBox::kHighlight); };

    // Force types that cannot be followed to a side.
    CPtr<EstabForce> loose(new EstabForce());
    loose->SetName("Loose");
    database.Add(loose.Get());
    CPtr<EstabService> stateless(new EstabService());
    database.Add(stateless.Get());
    CPtr<EstabForce> orphan(new EstabForce());
    orphan->SetName("Orphan");
    database.Add(orphan.Get());
    // The side is reached from the force type through its service and that service's nation. The
    // two records made here each break off at a different link, and both must be refused without
    // following a null.
    orphan->SetService(stateless.Get());

    // The first five rows each fail for one reason. The accepted row comes last, as its drop
    // changes what the box holds.
    const struct {
        Estab* record;
        bool editable;
        bool taken;
    } cases[] = {
        {estab.alliedInfantry, false, false}, // read-only
        {estab.axisInfantry, true, false},    // another side
        {estab.alliedArmy, true, false},      // not a force type
        {loose.Get(), true, false},           // no service
        {orphan.Get(), true, false},          // a service without a nation
        {estab.alliedArmour, true, true},
    };
    for (const auto& k : cases) {
        box.SetReadOnly(!k.editable);
        EstabDragObject dragged(k.record);
        DragDrop::DropRecord record{&dragged, 100, 100, 1};
        // The answer and the highlight must agree: the box lights up just when it would take the
        // record.
        EXPECT_EQ(box.DragOver(record), k.taken) << k.record->GetName();
        EXPECT_EQ(yellow() > 0, k.taken) << k.record->GetName();
        box.DragLeave(record);
        EXPECT_EQ(yellow(), 0);
        if (!k.taken)
            continue;
        // DragLeave ended the first hover, so the drag enters again before it is dropped.
        box.DragOver(record);
        box.Drop(record);
        EXPECT_EQ(box.Text(), "Tank company");
        EXPECT_EQ(box.GetEstab(), estab.alliedArmour);
        // One drop sends one notice, under the box's own id and, as checked next, with its window
        // handle as the second parameter.
        EXPECT_EQ(parent.CodesFrom(kBoxId), (std::vector<int>{EstabForceBox::kDropped}));
        EXPECT_EQ(parent.commands.back().second, static_cast<platform::LParam>(box.Handle()));
        // The drop puts the highlight out by itself, as no DragLeave follows it.
        EXPECT_EQ(yellow(), 0);
    }
}

TEST_F(UnitDataControls, TheQuantityCellsOfTheListsTakeDigitsThatFit)
{
    // Headless keeps a log of the sounds, which is how a refusal's beep is noticed below.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    Parent parent;
    ASSERT_TRUE(parent.Open({40, 40, 600, 400}));
    UnitEquipmentListCtrl equipment;
    UnitAmmoListCtrl ammo;
    const std::uint32_t style = st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER | st::LVS_REPORT | st::LVS_SINGLESEL;
    ASSERT_TRUE(platform::CreateControlWindow(equipment, 0, "", style, {10, 10, 400, 150}, &parent, 1));
    ASSERT_TRUE(platform::CreateControlWindow(ammo, 0, "", style, {10, 160, 260, 300}, &parent, 2));
    ASSERT_EQ(equipment.GetColumnCount(), 3);
    EXPECT_EQ(equipment.GetColumnWidth(0), 100);
    EXPECT_EQ(equipment.GetColumnWidth(1), 200);
    EXPECT_EQ(equipment.GetColumnWidth(2), 50);
    ASSERT_EQ(ammo.GetColumnCount(), 2);
    EXPECT_EQ(ammo.GetColumnWidth(0), 150);

    UnitDataRecord::EquipmentList held = {{estab.rifle, 450}, {estab.truck, 10}};
    equipment.Fill(held);
    ammo.Fill({{estab.smallArmsAmmo, 9000}});
    ASSERT_EQ(equipment.GetItemCount(), 2);
    EXPECT_EQ(equipment.GetItemText(0, 0), "Weapon");
    EXPECT_EQ(equipment.GetItemText(1, 1), "Truck");
    EXPECT_EQ(equipment.GetItemText(0, 2), "450");
    EXPECT_EQ(ammo.GetItemText(0, 1), "9000");

    // Clicks the middle of a cell, puts the text into the edit box that opens, and presses Enter
    // to commit it. Returns false when no box opened, which is the expected result for a cell that
    // may not be edited. The text is set whole, so entries that are too long or empty still reach
    // the commit.
    auto edit = [](EditListCtrl& list, int row, int column, const std::string& text) {
        ClickAt(platform::ClientToScreen(list, Centre(list.GetCellRect(row, column))));
        if (!list.GetEditor() || !list.GetEditor()->IsCreated())
            return false;
        list.GetEditor()->SetWindowText(text);
        for (const char c : std::string("\r")) {
            platform::InjectChar(static_cast<std::uint8_t>(c));
            Pump();
        }
        return true;
    };
    // Read-only, as made: no box opens.
    EXPECT_FALSE(edit(equipment, 0, 2, "7"));
    equipment.SetReadOnly(false);
    ammo.SetReadOnly(false);
    EXPECT_FALSE(edit(equipment, 0, 1, "7")); // only the quantity
    // Throws away sounds logged so far, so the first row is judged on its own.
    platform::TakeSoundLog();
    // 2147483647 is the largest 32-bit signed value and is taken; one more is refused. The refused
    // rows stand first because they expect the cell to be still at its starting 450. Empty text
    // counts as 0, and leading zeros drop out, so 0025 becomes 25.
    const struct {
        const char* typed;
        const char* shown;
        int32_t quantity;
        bool beeps;
    } cases[] = {
        {"12345678901", "450", 450, true}, // 11 digits: refused, the cell as it was
        {"2147483648", "450", 450, true},
        {"", "0", 0, false},
        {"2147483647", "2147483647", 2147483647, false},
        {"0025", "25", 25, false},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(edit(equipment, 0, 2, k.typed)) << k.typed;
        EXPECT_EQ(equipment.GetItemText(0, 2), k.shown) << k.typed;
        // The stored item must follow the shown text, since the list is read back through its
        // items.
        EXPECT_EQ(equipment.GetItems()[0].quantity, k.quantity) << k.typed;
        EXPECT_EQ(!platform::TakeSoundLog().empty(), k.beeps) << k.typed;
    }
    // Letters typed into the box go nowhere.
    ClickAt(platform::ClientToScreen(ammo, Centre(ammo.GetCellRect(0, 1))));
    ASSERT_TRUE(ammo.GetEditor() && ammo.GetEditor()->IsCreated());
    // Empties the box of the old 9000, so the result comes from the keys alone: 4 goes in, x is
    // dropped, 2 goes in, and Enter commits 42.
    ammo.GetEditor()->SetWindowText("");
    for (const char c : std::string("4x2\r")) {
        platform::InjectChar(static_cast<std::uint8_t>(c));
        Pump();
    }
    EXPECT_EQ(ammo.GetItemText(0, 1), "42");
    EXPECT_EQ(ammo.GetItems()[0].quantity, 42);
    // Editing the first row left the second row's quantity alone.
    EXPECT_EQ(equipment.GetItems()[1].quantity, 10);
    platform::SetSoundBackend(platform::SoundBackend::None);
}

TEST_F(UnitDataControls, TheIconShowsTheSymbolWithItsDesignation)
{
    Parent parent;
    ASSERT_TRUE(parent.Open());
    ForceIconCtrl icon;
    ASSERT_TRUE(platform::CreateControlWindow(icon, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::SS_BITMAP,
                                              {10, 10, 60, 60}, &parent, 1600));
    EXPECT_TRUE(icon.IsReadOnly());
    icon.SetIcon(estab.alliedInfantry->GetIcon(), "2/5");
    ASSERT_NE(icon.GetBitmap(), nullptr);
    EXPECT_EQ(icon.GetBitmap()->Width(), 36);
    EXPECT_EQ(icon.GetBitmap()->Height(), 33);
    EXPECT_EQ(icon.GetDesignation(), "2/5");
    ASSERT_NE(icon.GetIconRecord(), nullptr);
    // Looks within the picture's 36 by 33 area for dark pixels, which shows that something was
    // drawn and not just that a bitmap exists.
    EXPECT_GT(CountDark(Painted(icon), {0, 0, 36, 33}), 0);
    // Clicks reach it.
    const platform::Point p = platform::ClientToScreen(icon, {5, 5});
    // A plain static control lets the mouse through to its parent, so the icon must answer as
    // client area to receive a double click.
    EXPECT_EQ(platform::SendMessage(icon.Handle(), platform::msg::NcHitTest, 0, platform::MakeLParam(p.x, p.y)),
              platform::HTCLIENT);
    // Without a unit the record and the designation go, the picture stays.
    const platform::Image* shown = icon.GetBitmap();
    // The address taken before is compared afterwards, so this checks for the very same picture
    // and not a redrawn one.
    icon.SetUnit(nullptr);
    EXPECT_EQ(icon.GetIconRecord(), nullptr);
    EXPECT_EQ(icon.GetDesignation(), "");
    EXPECT_EQ(icon.GetBitmap(), shown);
}

// A double click on an editable icon asks for the designation: the new picture
// follows what is typed, text the icon cannot show is refused with the beep
// and the box keeps the last accepted text; OK takes it, Cancel does not.
TEST_F(UnitDataControls, TheIconsDoubleClickAsksForADesignationItCanShow)
{
    // The designation dialog is built from these resources, so they are registered before the
    // first double click.
    platform::RegisterResourceModule(&FrontEndResources());
    Parent parent;
    ASSERT_TRUE(parent.Open());
    ForceIconCtrl icon;
    ASSERT_TRUE(platform::CreateControlWindow(icon, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::SS_BITMAP,
                                              {10, 10, 60, 60}, &parent, 1600));
    EXPECT_EQ(platform::SendMessage(icon.Handle(), platform::msg::GetDlgCode, 0, 0), platform::DLGC_BUTTON);
    // Static so that the hook, a lambda without captures, can call it. What it holds refers to
    // locals of this test, so the hook is removed before they go.
    static std::function<void()> step;
    int opened = 0;
    // With a dialog open this does not return until it closes, so the work on the dialog has to
    // happen in the idle hook.
    auto doubleClick = [&] { platform::SendMessage(icon.Handle(), platform::msg::LButtonDblClk, 0, 0); };
    platform::SetModalIdleHook([] { step(); });

    // Read-only, or without an icon: nothing opens.
    step = [&] { ++opened; };
    doubleClick();
    icon.SetReadOnly(false);
    doubleClick();
    EXPECT_EQ(opened, 0);

    icon.SetIcon(estab.alliedInfantry->GetIcon(), "2/5");
    // Searches the printable characters for the first one the label check refuses, so the test
    // does not depend on which glyphs the font has.
    char noGlyph = 0;
    for (char c = '!'; c < '~' && !noGlyph; ++c)
        if (!Win32ForceIcons::IsValidLabel(std::string(1, c)))
            noGlyph = c;
    ASSERT_NE(noGlyph, 0);
    struct Seen {
        std::string oldShown, newShown, editText;
        bool focused = false;
    };
    // Filled side by side, one entry in each for every look at the dialog.
    std::vector<Seen> seen;
    std::vector<bool> beeps;
    int answer = platform::IDOK;
    // Plays the user once the dialog is idle: looks, types, looks after each entry, then sends the
    // chosen button. Later idle calls merely raise the count, so a final count of 1 means the
    // dialog closed after a single pass.
    step = [&] {
        if (opened++)
            return;
        auto* edit = dynamic_cast<platform::EditControl*>(platform::GetFocus());
        auto* dialog = edit ? dynamic_cast<ForceDesignationDialog*>(edit->Parent()) : nullptr;
        if (!dialog) {
            ADD_FAILURE() << "the dialog with its edit focused";
            return;
        }
        // Takes the beeps along with the texts; draining the log each time ties a beep to the
        // entry just made.
        auto look = [&] {
            seen.push_back({dialog->GetOldPicture().GetDesignation(), dialog->GetNewPicture().GetDesignation(),
                            edit->GetWindowText(), platform::GetFocus() == edit});
            beeps.push_back(!platform::TakeSoundLog().empty());
        };
        look();
        // Selects the whole text, so the 7 replaces 2/5 instead of being added to it.
        edit->SetSel(0, -1);
        for (const char c : std::string("7") + noGlyph) {
            // The character goes in as unsigned, so a negative char could not turn into a huge key
            // code.
            edit->WindowProc(platform::msg::Char, static_cast<platform::WParam>(static_cast<unsigned char>(c)), 0);
            look();
        }
        // Too wide for the symbol: refused at the first letter past the limit.
        std::string wide = "7";
        while (Win32ForceIcons::IsValidLabel(wide + "W"))
            wide += "W";
        // The box already holds the 7, so the rest is added after it, giving the widest label that
        // fits. If 7WW fits and 7WWW does not, WW is inserted and the W sent next is refused.
        edit->ReplaceSel(wide.substr(1));
        look();
        edit->WindowProc(platform::msg::Char, 'W', 0);
        look();
        platform::SendMessage(dialog->Handle(), platform::msg::Command, static_cast<platform::WParam>(answer), 0);
    };
    const platform::SoundBackend sound = platform::GetSoundBackend();
    // Set before the dialog opens, so beeps from the first look onwards are logged; the earlier
    // backend is put back at the end.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    doubleClick();
    EXPECT_EQ(opened, 1);
    std::string wide = "7";
    while (Win32ForceIcons::IsValidLabel(wide + "W"))
        wide += "W";
    // The five looks in order: as opened, after the 7, after the refused character, after the
    // widest label, after one W too many. A refused entry leaves the text of the step before and
    // beeps.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"2/5", false}, {"7", false}, {"7", true}, {wide, false}, {wide, true}};
    // Sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].oldShown, "2/5") << i;
        EXPECT_EQ(seen[i].newShown, expected[i].first) << i;
        EXPECT_EQ(seen[i].editText, expected[i].first) << i;
        EXPECT_EQ(beeps[i], expected[i].second) << i;
    }
    EXPECT_TRUE(seen[0].focused);
    EXPECT_EQ(icon.GetDesignation(), wide);
    ASSERT_NE(icon.GetIconRecord(), nullptr);

    // Cancel keeps the designation.
    opened = 0;
    seen.clear();
    beeps.clear();
    // The step reads this variable by reference, so the same script now ends with Cancel.
    answer = platform::IDCANCEL;
    doubleClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(icon.GetDesignation(), wide);
    // Removed while the locals the step refers to still exist, so no later modal loop can call
    // into them.
    platform::SetModalIdleHook(nullptr);
    platform::SetSoundBackend(sound);
    platform::UnregisterResourceModule(&FrontEndResources());
}
