// The establishment data window: one window per record in a registry that
// closing the scenario empties, its title from the record's kind and name,
// the General pages of sides, nations and services with their insignia, the
// number formats, and pictures that are rebuilt only when their image changed
// and refused when their pixels are cut short or the picture is too large.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "editors/scenario/EstabDataWindow.h"
#include "editors/scenario/EstabTreeCtrl.h"
#include "editors/scenario/PlotwrightResources.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/FrontEndResources.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

namespace {

namespace st = platform::styles;

class EstabWindowHost : public platform::Window {
public:
    EstabWindowHost() : platform::Window("EstabWindowHost") {}
    ~EstabWindowHost() override
    {
        if (IsCreated())
            platform::DestroyWindow(*this);
    }
};

// A picture of the size in one 15-bit colour; cut leaves the pixel block a row short.
ZRImage* MakeInsignia(CPodDatabase& database, int width, int height, uint16_t colour, bool cut = false)
{
    auto* image = new ZRImage();
    database.Add(image);
    image->SetSize(width, cut ? height - 1 : height);
    std::vector<uint16_t> words(static_cast<std::size_t>(image->GetDataSize() / 2 + 1));
    for (uint16_t& w : words)
        w = static_cast<uint16_t>((colour >> 8) | (colour << 8)); // stored high byte first
    image->SetPixels(words.data());
    if (cut)
        image->SetSize(width, height);
    return image;
}

// The screen under a window, as test-output/<name>.
bool SaveEstabWindowShot(const platform::Window& window, const std::string& name)
{
    const platform::Image screen = platform::ComposeDesktop();
    const platform::Rect r = platform::GetWindowRect(window);
    platform::Image picture(r.Width(), r.Height());
    for (std::int32_t y = 0; y < r.Height(); ++y)
        for (std::int32_t x = 0; x < r.Width(); ++x)
            if (r.left + x >= 0 && r.top + y >= 0 && r.left + x < screen.Width() && r.top + y < screen.Height())
                picture.SetColor(x, y, screen.GetColor(r.left + x, r.top + y));
    std::filesystem::create_directories("test-output");
    return platform::WritePngFile(picture, "test-output/" + name);
}

struct EstabDataWindows : ::testing::Test {
    void SetUp() override
    {
        platform::RegisterResourceModule(&FrontEndResources());
        platform::RegisterResourceModule(&PlotwrightResources());
        ASSERT_TRUE(platform::CreateWindowEx(host, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 800, 600}, nullptr, 0));
    }
    void TearDown() override { CloseAllEstabDataWindows(); }
    EstabDataPage* Page(Estab* record)
    {
        EstabDataWindow* window = FindEstabDataWindow(record);
        return window ? dynamic_cast<EstabDataPage*>(window->GetActivePage()) : nullptr;
    }
    std::string TextOf(Estab* record, int id)
    {
        EstabDataPage* page = Page(record);
        platform::Window* item = page ? page->GetItem(id) : nullptr;
        return item ? item->Text() : "<no control " + std::to_string(id) + ">";
    }
    CPodDatabase database;
    estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(database);
    EstabWindowHost host;
};

} // namespace

TEST_F(EstabDataWindows, OneWindowPerRecordUntilItIsClosed)
{
    ASSERT_TRUE(OpenEstabDataWindow(estab.allies, &host));
    EstabDataWindow* window = FindEstabDataWindow(estab.allies);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Estab Side - ") + estab.allies->GetName());
    EXPECT_EQ(window->Owner(), &host);
    ASSERT_TRUE(OpenEstabDataWindow(estab.allies, &host));
    EXPECT_EQ(GetOpenEstabDataWindows(), std::vector<EstabDataWindow*>{window});

    // the tool bar's one button closes it; the record opens a new one afterwards
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(EstabDataWindow::kOkCommand, platform::BN_CLICKED), 0);
    EXPECT_TRUE(GetOpenEstabDataWindows().empty());
    ASSERT_TRUE(OpenEstabDataWindow(estab.allies, &host));
    ASSERT_TRUE(OpenEstabDataWindow(estab.alliedNation, &host));
    ASSERT_TRUE(OpenEstabDataWindow(estab.alliedArmy, &host));
    EXPECT_EQ(GetOpenEstabDataWindows().size(), 3u);
    // Escape closes one; detaching the scenario closes the rest
    platform::SendMessage(FindEstabDataWindow(estab.allies)->Handle(), platform::msg::Command, platform::IDCANCEL, 0);
    EXPECT_EQ(FindEstabDataWindow(estab.allies), nullptr);
    CloseAllEstabDataWindows();
    EXPECT_TRUE(GetOpenEstabDataWindows().empty());
}

TEST_F(EstabDataWindows, TheGeneralPagesShowTheRecordAndWhatItBelongsTo)
{
    estab.alliedNation->SetNationality("Commonwealth");
    estab.alliedArmy->SetDescription("Line infantry and armour.");
    for (Estab* record : std::vector<Estab*>{estab.allies, estab.alliedNation, estab.alliedArmy})
        ASSERT_TRUE(OpenEstabDataWindow(record, &host));
    EXPECT_EQ(FindEstabDataWindow(estab.alliedNation)->Text(),
              std::string("Estab Nation - ") + estab.alliedNation->GetName());
    EXPECT_EQ(FindEstabDataWindow(estab.alliedArmy)->Text(),
              std::string("Estab Service - ") + estab.alliedArmy->GetName());
    for (Estab* record : std::vector<Estab*>{estab.allies, estab.alliedNation, estab.alliedArmy}) {
        ASSERT_NE(Page(record), nullptr) << record->GetName();
        EXPECT_EQ(Page(record)->GetTitle(), "General");
        EXPECT_EQ(TextOf(record, estabdata::kName), record->GetName());
        EXPECT_EQ(TextOf(record, estabdata::kDescription), record->GetDescription());
    }
    EXPECT_EQ(TextOf(estab.alliedNation, estabdata::kNationality), "Commonwealth");
    EXPECT_EQ(TextOf(estab.alliedNation, estabdata::kSide), estab.allies->GetName());
    EXPECT_EQ(TextOf(estab.alliedArmy, estabdata::kNation), estab.alliedNation->GetName());
    EXPECT_EQ(TextOf(estab.alliedArmy, estabdata::kSide), estab.allies->GetName());
    EXPECT_EQ(TextOf(estab.alliedArmy, estabdata::kNationality), "<no control 1687>") << "the nation's only";
    estab.alliedArmy->SetLargeInsignia(MakeInsignia(database, 40, 30, (20 << 10) | (20 << 5)));
    EstabDataWindow* service = FindEstabDataWindow(estab.alliedArmy);
    service->Refresh();
    while (platform::PumpOneMessage()) {
    }
    platform::UpdateWindow(*service);
    for (platform::Window* child : service->Children())
        platform::UpdateWindow(*child);
    EXPECT_TRUE(SaveEstabWindowShot(*service, "estab-data-service.png"));
}

TEST_F(EstabDataWindows, TheInsigniaShowsAWholeImageOnceAndNoPictureForAMissingCutOrHugeOne)
{
    ASSERT_TRUE(OpenEstabDataWindow(estab.allies, &host));
    auto* page = dynamic_cast<EstabSideDataPage*>(Page(estab.allies));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetInsignia().HasPicture()) << "a side without an image";

    ZRImage* red = MakeInsignia(database, 24, 16, 31 << 10);
    estab.allies->SetLargeInsignia(red);
    FindEstabDataWindow(estab.allies)->Refresh();
    ASSERT_TRUE(page->GetInsignia().HasPicture());
    const platform::Image* shown = page->GetInsignia().GetBitmap();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 24);
    EXPECT_EQ(shown->GetColor(5, 5), platform::RGB(255, 0, 0));
    // an image that did not change is not made again
    FindEstabDataWindow(estab.allies)->Refresh();
    EXPECT_EQ(page->GetInsignia().GetBitmap(), shown);

    const struct {
        const char* what;
        int width, height;
        bool cut;
        bool shows;
    } images[] = {
        {"whole", 32, 20, false, true},
        {"a row short", 32, 20, true, false},
        {"wider than 1024", 1025, 2, false, false},
        {"no size", 0, 0, false, false},
    };
    for (const auto& c : images) {
        ZRImage* image = c.width > 0 ? MakeInsignia(database, c.width, c.height, 31, c.cut) : new ZRImage();
        if (c.width <= 0)
            database.Add(image);
        page->GetInsignia().SetImage(image);
        EXPECT_EQ(page->GetInsignia().HasPicture(), c.shows) << c.what;
        EXPECT_EQ(page->GetInsignia().GetBitmap() != nullptr, c.shows) << c.what;
    }
}

TEST(EstabDataFormats, NumbersIntegersAndKindWords)
{
    EXPECT_EQ(estabdata::NumberText(CPodFloat(12.5), " kph"), "12.5 kph");
    EXPECT_EQ(estabdata::NumberText(CPodFloat(40.0), " kph"), "40 kph");
    EXPECT_EQ(estabdata::IntegerText(-3, " km"), "-3 km");
    EXPECT_EQ(estabdata::IntegerText(12), "12");
    const struct {
        int32_t classNumber;
        const char* word;
    } kinds[] = {{PodClassNo::EstabForce, "Estab Unit"},     {PodClassNo::EstabNation, "Estab Nation"},
                 {PodClassNo::EstabRadio, "Estab Radio"},    {PodClassNo::EstabService, "Estab Service"},
                 {PodClassNo::EstabSide, "Estab Side"},      {PodClassNo::EstabAmmo, "Estab Ammo"},
                 {PodClassNo::EstabVehicle, "Estab Vehicle"}, {PodClassNo::EstabWeapon, "Estab Weapon"},
                 {PodClassNo::EstabEquipment, "Estab JUNK"}, {PodClassNo::Estab, "Estab JUNK"}};
    for (const auto& k : kinds)
        EXPECT_STREQ(estabdata::KindWord(k.classNumber), k.word) << k.classNumber;
}

TEST_F(EstabDataWindows, TheTreesDoubleClickAndEnterOpenTheRecordsWindowAndAFolderNone)
{
    EstabTreeCtrl tree;
    ASSERT_TRUE(tree.Create(database, {0, 0, 300, 500}, &host));
    const EstabTreeCtrl::Item sides = tree.GetRootItem();
    const EstabTreeCtrl::Item allies = tree.GetChildItem(sides);
    ASSERT_EQ(tree.ItemToRecord(allies), estab.allies);
    tree.SelectItem(allies);
    platform::Rect label;
    ASSERT_TRUE(tree.GetItemRect(allies, label, true));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonDblClk, 0,
                          platform::MakeLParam(label.left + 3, label.top + 2));
    ASSERT_NE(FindEstabDataWindow(estab.allies), nullptr);
    EXPECT_EQ(FindEstabDataWindow(estab.allies)->Owner(), &host);
    CloseAllEstabDataWindows();
    platform::SendMessage(tree.Handle(), platform::msg::Char, '\r', 0);
    EXPECT_NE(FindEstabDataWindow(estab.allies), nullptr);
    CloseAllEstabDataWindows();
    tree.SelectItem(sides);
    platform::SendMessage(tree.Handle(), platform::msg::Char, '\r', 0);
    EXPECT_TRUE(GetOpenEstabDataWindows().empty()) << "a folder opens nothing";
}

TEST_F(EstabDataWindows, AForceTypesFourPagesShowItsFiguresListsAndIcon)
{
    EstabForce* force = estab.alliedArmour;
    force->SetMoveType(kMoveTracked);
    force->SetSpeed(1, CPodFloat(12.5));
    force->SetSpeed(0, CPodFloat(55.0)); // capped to 40 by GetSpeed: the page shows what is stored
    force->SetBasicsConsumptionRateModifier(CPodFloat(0.129));
    // the ammunition in record order A, B, C
    force->ClearUnitAmmo();
    force->SetUnitAmmo(estab.smallArmsAmmo, 300);
    force->SetUnitAmmo(estab.heShell, 20);
    force->SetUnitAmmo(estab.apShot, 40);
    ASSERT_TRUE(OpenEstabDataWindow(force, &host));
    EstabDataWindow* window = FindEstabDataWindow(force);
    EXPECT_EQ(window->Text(), std::string("Estab Unit - ") + force->GetName());
    ASSERT_EQ(window->GetPageCount(), 4);
    const char* titles[] = {"Summary", "General", "Assigned Equipment", "Assigned Supplies"};
    for (int i = 0; i < 4; ++i) {
        window->SelectPage(i);
        auto* page = dynamic_cast<EstabForceDataPage*>(window->GetActivePage());
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->GetTitle(), titles[i]);
        EXPECT_EQ(TextOf(force, estabdata::kName), force->GetName()) << titles[i];
        EXPECT_EQ(page->GetItem(estabdata::kDescription), nullptr) << "no description on " << titles[i];
        // the icon, 36 by 33, framed
        const platform::Image* icon = page->GetIcon().GetBitmap();
        ASSERT_NE(icon, nullptr) << titles[i];
        EXPECT_EQ(icon->Width(), 36);
        EXPECT_EQ(icon->Height(), 33);
        while (platform::PumpOneMessage()) {
        }
        platform::UpdateWindow(*window);
        for (platform::Window* child : window->Children())
            platform::UpdateWindow(*child);
        for (platform::Window* child : page->Children())
            platform::UpdateWindow(*child);
        EXPECT_TRUE(SaveEstabWindowShot(*window, std::string("estab-data-unit-") + std::to_string(i) + ".png"));
    }
    window->SelectPage(0);
    EXPECT_EQ(TextOf(force, estabdata::kCombatClass), GetCombatClassText(force->GetCombatClass()));
    EXPECT_EQ(TextOf(force, estabdata::kMoveClass), "Tracked");
    EXPECT_EQ(TextOf(force, estabdata::kPersonnel), std::to_string(force->GetPersonnel()));
    auto* summary = static_cast<EstabForceSummaryPage*>(window->GetActivePage());
    EXPECT_EQ(summary->GetEquipment().GetColumnCount(), 2) << "no type column";
    const int pieces = summary->GetEquipment().GetItemCount();
    EXPECT_GT(pieces, 0);

    window->SelectPage(1);
    EXPECT_EQ(TextOf(force, estabdata::kSpeed), "12.5 kph");
    EXPECT_EQ(TextOf(force, estabdata::kMaxSpeed), "55 kph");
    EXPECT_EQ(TextOf(force, estabdata::kConsumption), "12") << "0.129 truncated";
    EXPECT_EQ(TextOf(force, estabdata::kService), estab.alliedArmy->GetName());
    EXPECT_EQ(TextOf(force, estabdata::kCmdrRank), force->GetCommanderRankName());

    window->SelectPage(2);
    auto* equipment = static_cast<EstabForceEquipmentPage*>(window->GetActivePage());
    ASSERT_EQ(equipment->GetEquipment().GetColumnCount(), 3);
    ASSERT_EQ(equipment->GetEquipment().GetItemCount(), pieces);
    EXPECT_EQ(equipment->GetEquipment().GetItemText(0, 2), "Vehicle") << equipment->GetEquipment().GetItemText(0, 1);

    window->SelectPage(3);
    auto* supplies = static_cast<EstabForceSuppliesPage*>(window->GetActivePage());
    std::vector<std::string> rows;
    for (int i = 0; i < supplies->GetSupplies().GetItemCount(); ++i)
        rows.push_back(supplies->GetSupplies().GetItemText(i, 0) + " " + supplies->GetSupplies().GetItemText(i, 1));
    EXPECT_EQ(rows, (std::vector<std::string>{std::string(estab.apShot->GetName()) + " 40",
                                              std::string(estab.heShell->GetName()) + " 20",
                                              std::string(estab.smallArmsAmmo->GetName()) + " 300"}));

    // a force type without equipment: empty lists
    force->ClearUnitEquipment();
    window->SelectPage(0);
    EXPECT_EQ(summary->GetEquipment().GetItemCount(), 0);
    window->SelectPage(2);
    EXPECT_EQ(equipment->GetEquipment().GetItemCount(), 0);
}

TEST_F(EstabDataWindows, AVehiclesPagesReadItsTablesByTheirOwnIndicesAndAUsageAtOrBelowZeroGivesNoRange)
{
    EstabVehicle* tank = estab.tank;
    tank->SetSpeed(0, 0, CPodFloat(30.0)); // road, normal
    tank->SetSpeed(0, 1, CPodFloat(40.0)); // road, maximum
    tank->SetSpeed(1, 0, CPodFloat(12.5));
    tank->SetSpeed(1, 1, CPodFloat(20.0));
    tank->SetFuelCapacity(CPodFloat(400.0));
    tank->SetReliability(CPodFloat(0.85));
    tank->SetMaxGradient(1); // radians
    ASSERT_TRUE(OpenEstabDataWindow(tank, &host));
    EstabDataWindow* window = FindEstabDataWindow(tank);
    EXPECT_EQ(window->Text(), std::string("Estab Vehicle - ") + tank->GetName());
    ASSERT_EQ(window->GetPageCount(), 4);
    window->SelectPage(0);
    EXPECT_EQ(TextOf(tank, estabdata::kReliability), "85") << "a vehicle's as a whole percentage";
    EXPECT_EQ(TextOf(tank, estabdata::kType), GetVehicleTypeText(tank->GetType()));
    window->SelectPage(1);
    EXPECT_EQ(TextOf(tank, estabdata::kDescription), tank->GetDescription()) << "only Description has 1685";
    window->SelectPage(3);
    auto* armament = dynamic_cast<EstabVehicleDataPage*>(window->GetActivePage());
    ASSERT_NE(armament, nullptr);
    EXPECT_EQ(armament->GetArmament().GetItemCount(), static_cast<int>(tank->GetSubEquipment().size()));
    EXPECT_GT(armament->GetArmament().GetItemCount(), 0);

    const struct {
        double normalUsage, maxUsage; // slots 1 and 0
        const char *range, *rangeMax;
    } usages[] = {
        {20.0, 50.0, "600 km", "320 km"}, // 400 / 20 x 30, 400 / 50 x 40
        {0.0, 50.0, "0 km", "320 km"},
        {-20.0, 50.0, "0 km", "320 km"},  // a damaged record
        {20.0, -1.0, "600 km", "0 km"},
    };
    for (const auto& u : usages) {
        tank->SetFuelConsumption(1, CPodFloat(u.normalUsage));
        tank->SetFuelConsumption(0, CPodFloat(u.maxUsage));
        window->SelectPage(2);
        window->Refresh();
        EXPECT_EQ(TextOf(tank, estabdata::kRoadSpeed), "30 kph");
        EXPECT_EQ(TextOf(tank, estabdata::kRoadMaxSpeed), "40 kph");
        EXPECT_EQ(TextOf(tank, estabdata::kCrossSpeed), "12.5 kph");
        EXPECT_EQ(TextOf(tank, estabdata::kCrossMaxSpeed), "20 kph");
        EXPECT_EQ(TextOf(tank, estabdata::kFuelUsage), estabdata::NumberText(CPodFloat(u.normalUsage), " litres/hour"));
        EXPECT_EQ(TextOf(tank, estabdata::kRange), u.range) << u.normalUsage;
        EXPECT_EQ(TextOf(tank, estabdata::kRangeMax), u.rangeMax) << u.maxUsage;
    }
    EXPECT_EQ(TextOf(tank, estabdata::kGradient), "57") << "one radian in whole degrees";
    for (int i = 0; i < 4; ++i) {
        window->SelectPage(i);
        while (platform::PumpOneMessage()) {
        }
        for (platform::Window* child : window->GetActivePage()->Children())
            platform::UpdateWindow(*child);
        EXPECT_TRUE(SaveEstabWindowShot(*window, "estab-data-vehicle-" + std::to_string(i) + ".png"));
    }
}

TEST_F(EstabDataWindows, ARadioShowsItsStoredReliabilityAndAmmunitionItsOrders)
{
    estab.radio->SetReliability(CPodFloat(0.85));
    estab.radio->SetGain(CPodFloat(2.5));
    estab.apShot->SetMinOrderWeight(CPodFloat(12.5));
    estab.apShot->SetMinOrderQty(250);
    ASSERT_TRUE(OpenEstabDataWindow(estab.radio, &host));
    ASSERT_TRUE(OpenEstabDataWindow(estab.apShot, &host));
    EXPECT_EQ(TextOf(estab.radio, estabdata::kReliability), estabdata::NumberText(CPodFloat(0.85)))
        << "a radio's as the stored number";
    EXPECT_NE(TextOf(estab.radio, estabdata::kReliability), "85");
    EXPECT_EQ(TextOf(estab.radio, estabdata::kGain), "2.5");
    EXPECT_EQ(TextOf(estab.radio, estabdata::kNetType), GetRadioNetTypeText(estab.radio->GetNetType()));
    EXPECT_EQ(FindEstabDataWindow(estab.apShot)->Text(), std::string("Estab Ammo - ") + estab.apShot->GetName());
    EXPECT_EQ(TextOf(estab.apShot, estabdata::kMinOrderWeight), "12.5");
    EXPECT_EQ(TextOf(estab.apShot, estabdata::kMinOrder), "250");
}

TEST_F(EstabDataWindows, AWeaponsFireTypeSelectorOffersWhatItHasAmmunitionForAndItsRangesStopAtTheFirstZero)
{
    CPtr<EstabWeapon> gun(new EstabWeapon());
    gun->SetName("Field gun");
    database.Add(gun.Get());
    gun->SetReliability(CPodFloat(0.85));
    ASSERT_TRUE(OpenEstabDataWindow(gun.Get(), &host));
    EstabDataWindow* window = FindEstabDataWindow(gun.Get());
    ASSERT_EQ(window->GetPageCount(), 2);
    auto* summary = dynamic_cast<EstabWeaponDataPage*>(window->GetActivePage());
    ASSERT_NE(summary, nullptr);
    // no ammunition: "None", the values hidden, every type greyed in the menu
    FireTypeComboBox& selector = summary->GetFireTypeBox();
    EXPECT_EQ(selector.Text(), "None");
    EXPECT_EQ(selector.GetFireType(), -1);
    for (int id : {estabdata::kAmmo, estabdata::kMinRange, estabdata::kRateRapid, estabdata::kRanges})
        EXPECT_FALSE(platform::IsWindowVisible(*summary->GetItem(id))) << id;
    EXPECT_EQ(platform::SendMessage(selector.Handle(), platform::msg::GetDlgCode, 0, 0), platform::DLGC_BUTTON);
    platform::SendMessage(selector.Handle(), platform::msg::LButtonDown, 0, platform::MakeLParam(3, 3));
    ASSERT_NE(selector.GetMenu(), nullptr);
    ASSERT_EQ(selector.GetMenu()->States().size(), 5u);
    for (const platform::MenuItemState& item : selector.GetMenu()->States())
        EXPECT_FALSE(item.enabled);
    selector.GetMenu()->Close();

    // two fire types with ammunition; the first is chosen, the other taken from the menu
    gun->SetAmmo(1, estab.apShot);
    gun->SetAmmo(3, estab.heShell);
    gun->SetRateOfFire(3, 1, CPodFloat(6.0));
    for (int item = 0; item < 6; ++item) {
        gun->SetRange(1, item, 500 * (item + 1));
        gun->SetAccuracy(1, item, CPodFloat(0.9));
        gun->SetArmourPenetration(1, item, CPodFloat(80.75));
    }
    gun->SetRange(3, 0, 0); // an empty table
    window->Refresh();
    EXPECT_EQ(selector.GetFireType(), 1);
    EXPECT_EQ(selector.Text(), GetWeaponFireTypeText(1));
    EXPECT_TRUE(platform::IsWindowVisible(*summary->GetItem(estabdata::kRanges)));
    EXPECT_EQ(TextOf(gun.Get(), estabdata::kAmmo), estab.apShot->GetName());
    ASSERT_EQ(summary->GetRanges().GetItemCount(), 6);
    EXPECT_EQ(summary->GetRanges().GetItemText(5, 0), "3000");
    EXPECT_EQ(summary->GetRanges().GetItemText(0, 1), "89%") << "floor of 0.9 as the fixed point holds it";
    EXPECT_EQ(summary->GetRanges().GetItemText(0, 2), "80");

    platform::SendMessage(selector.Handle(), platform::msg::LButtonDown, 0, platform::MakeLParam(3, 3));
    ASSERT_NE(selector.GetMenu(), nullptr);
    const std::vector<platform::MenuItemState>& states = selector.GetMenu()->States();
    EXPECT_EQ(states[1].checked, true);
    EXPECT_EQ(states[3].enabled, true);
    EXPECT_EQ(states[0].enabled, false);
    selector.GetMenu()->Close();
    platform::SendMessage(selector.Handle(), platform::msg::Command, FireTypeComboBox::kFirstCommand + 3, 0);
    EXPECT_EQ(selector.GetFireType(), 3);
    EXPECT_EQ(TextOf(gun.Get(), estabdata::kAmmo), estab.heShell->GetName()) << "the page follows the choice";
    EXPECT_EQ(TextOf(gun.Get(), estabdata::kRateNormal), "6");
    EXPECT_EQ(summary->GetRanges().GetItemCount(), 0);
    // a greyed type cannot be chosen
    platform::SendMessage(selector.Handle(), platform::msg::Command, FireTypeComboBox::kFirstCommand + 0, 0);
    EXPECT_EQ(selector.GetFireType(), 3);

    window->SelectPage(1);
    EXPECT_EQ(TextOf(gun.Get(), estabdata::kReliability), estabdata::NumberText(CPodFloat(0.85)))
        << "a weapon's as the stored number";
    for (int i = 0; i < 2; ++i) {
        window->SelectPage(i);
        while (platform::PumpOneMessage()) {
        }
        for (platform::Window* child : window->GetActivePage()->Children())
            platform::UpdateWindow(*child);
        EXPECT_TRUE(SaveEstabWindowShot(*window, "estab-data-weapon-" + std::to_string(i) + ".png"));
    }
}

// The bundled establishment's first force type, vehicle and weapon: every page
// drawn, its name field filled and, for the force type, its icon framed.
TEST(EstabDataBundled, TheFirstForceTypeVehicleAndWeaponShowEveryPage)
{
    scentest::RegisterClasses();
    platform::RegisterResourceModule(&FrontEndResources());
    platform::RegisterResourceModule(&PlotwrightResources());
    CPodDatabase database;
    ASSERT_TRUE(database.Open((std::string(HALBERD_PROGRAM_DIR) + "/Estabs/Corps1944.hbe").c_str(),
                              CPodDatabase::kReadOnly))
        << database.GetProblem();
    EstabWindowHost host;
    ASSERT_TRUE(platform::CreateWindowEx(host, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 800, 600}, nullptr, 0));
    CPodClassIterator<EstabForce> forces(database);
    CPodClassIterator<EstabVehicle> vehicles(database);
    CPodClassIterator<EstabWeapon> weapons(database);
    ASSERT_FALSE(forces.AtEnd() || vehicles.AtEnd() || weapons.AtEnd());
    const struct {
        Estab* record;
        const char* name;
    } records[] = {{forces.Current(), "unit"}, {vehicles.Current(), "vehicle"}, {weapons.Current(), "weapon"}};
    for (const auto& r : records) {
        ASSERT_TRUE(OpenEstabDataWindow(r.record, &host)) << r.name;
        EstabDataWindow* window = FindEstabDataWindow(r.record);
        for (int i = 0; i < window->GetPageCount(); ++i) {
            window->SelectPage(i);
            auto* page = dynamic_cast<EstabDataPage*>(window->GetActivePage());
            ASSERT_NE(page, nullptr);
            while (platform::PumpOneMessage()) {
            }
            for (platform::Window* child : page->Children())
                platform::UpdateWindow(*child);
            const std::string file = std::string("estab-data-bundled-") + r.name + "-" + std::to_string(i) + ".png";
            EXPECT_TRUE(SaveEstabWindowShot(*window, file));
            const platform::Image screen = platform::ComposeDesktop();
            // the name's text in its field
            const platform::Rect name = platform::GetWindowRect(*page->GetItem(estabdata::kName));
            int dark = 0;
            for (int y = name.top + 2; y < name.bottom - 2; ++y)
                for (int x = name.left + 2; x < name.right - 2; ++x)
                    dark += platform::GetRValue(screen.GetColor(x, y)) < 96 ? 1 : 0;
            EXPECT_GT(dark, 10) << file;
            if (auto* forcePage = dynamic_cast<EstabForceDataPage*>(page)) {
                // the icon's frame: more than one colour in the icon's control
                const platform::Rect icon = platform::GetWindowRect(forcePage->GetIcon());
                const platform::Color corner = screen.GetColor(icon.left + 1, icon.top + 1);
                int other = 0;
                for (int y = icon.top; y < icon.bottom; ++y)
                    for (int x = icon.left; x < icon.right; ++x)
                        other += screen.GetColor(x, y) != corner ? 1 : 0;
                EXPECT_GT(other, 20) << file;
            }
        }
    }

    // The vehicle's Performance page against the establishment's source: the
    // road and cross-country speeds normal then maximum, the usage "normal"
    // as Norm and "max" as Max, and the ranges pairing them with the road speeds.
    auto* vehicle = static_cast<EstabVehicle*>(records[1].record);
    std::ifstream in(std::string(HALBERD_SOURCE_DIR) + "/data/estab/Corps1944.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = xml.find(std::string("<name>") + vehicle->GetName() + "</name>");
    ASSERT_NE(at, std::string::npos);
    std::smatch m;
    const std::string rest = xml.substr(at, 2000);
    ASSERT_TRUE(std::regex_search(rest, m,
                                  std::regex("<fuel-capacity>([0-9.]+)</fuel-capacity>\\s*<speed>\\s*<road normal=\"([0-9.]+)\" "
                                             "max=\"([0-9.]+)\"/>\\s*<cross-country normal=\"([0-9.]+)\" "
                                             "max=\"([0-9.]+)\"/>\\s*</speed>\\s*<fuel-consumption max=\"([0-9.]+)\" "
                                             "normal=\"([0-9.]+)\"/>")))
        << rest;
    const auto value = [&m](int i) { return CPodFloat(std::stod(m[i])); };
    EstabDataWindow* window = FindEstabDataWindow(vehicle);
    window->SelectPage(2);
    const auto shown = [&](int id) {
        auto* page = dynamic_cast<EstabDataPage*>(window->GetActivePage());
        return page && page->GetItem(id) ? page->GetItem(id)->Text() : std::string();
    };
    using estabdata::NumberText;
    EXPECT_EQ(shown(estabdata::kRoadSpeed), NumberText(value(2), " kph"));
    EXPECT_EQ(shown(estabdata::kRoadMaxSpeed), NumberText(value(3), " kph"));
    EXPECT_EQ(shown(estabdata::kCrossSpeed), NumberText(value(4), " kph"));
    EXPECT_EQ(shown(estabdata::kCrossMaxSpeed), NumberText(value(5), " kph"));
    EXPECT_EQ(shown(estabdata::kFuelUsage), NumberText(value(7), " litres/hour"));
    EXPECT_EQ(shown(estabdata::kFuelUsageMax), NumberText(value(6), " litres/hour"));
    EXPECT_EQ(shown(estabdata::kRange),
              estabdata::IntegerText(EstabVehicleDataPage::RangeOnFuel(value(1), value(7), value(2)), " km"));
    EXPECT_EQ(shown(estabdata::kRangeMax),
              estabdata::IntegerText(EstabVehicleDataPage::RangeOnFuel(value(1), value(6), value(3)), " km"));
    std::cout << vehicle->GetName() << ": " << shown(estabdata::kRange) << " / " << shown(estabdata::kRangeMax) << "\n";
    CloseAllEstabDataWindows();
}
