// The unit data pane's six tabs: what each shows for one own unit, an enemy
// contact and several units, the bars with their tooltips and colours, the
// lists of equipment and actions, and the supplying base's symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/EstabAmmo.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/panes/FGCrossingPointPane.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/VictoryTestSupport.h"
#include "map/MapObj.h"
#include "frontend/panes/FGEstabSummaryPane.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSNotification.h"
#include "frontend/panes/FGForceDataControls.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

// BeginMove is emptied, so a test can hold a unit as a plain local and fill in its data without
// any movement starting.
struct TabUnit : GameAnimForce {
    void BeginMove() override {}
};

class TabHost : public KSContainerControl {
};

class UnitPaneTest : public ::testing::Test {
protected:
    // The summary control owns the choice of pane; the tests drive it through the selection and
    // look at the force pane it holds under this id. The static_cast relies on that id belonging
    // to an FGForceSummaryPane.
    void SetUp() override
    {
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        pane = static_cast<FGForceSummaryPane*>(control->FindPane(FGDataSummaryPane::kForcePaneId));
    }
    // The selection is a singleton shared by the whole program. Releasing it keeps the units
    // picked in one test from showing up in the next.
    void TearDown() override { ToolSelections::ReleaseInstance(); }

    // Replaces the selected units and sends a single notice at the end, so the pane sees the
    // finished selection and not each step towards it. The ASSERT returns from this helper only;
    // the calling test carries on after a failure.
    void Show(std::initializer_list<GameAnimForce*> units)
    {
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnits);
        for (GameAnimForce* unit : units)
            selection.Select(unit, 4);
        ToolSelections::DeliverChangeNotice();
        ASSERT_EQ(control->GetCurrentPane(), pane);
    }
    // Looks through the tab control, so a test need not know which page holds an id. The result is
    // null for an unknown id: Text turns that into "(none)", while Tip uses the control unchecked.
    KSControl* Control(uint32_t id) { return pane->GetTabControl()->GetControl(id); }
    // Gives null for a control that is not a percentage bar as well as for a missing one.
    KSPercentageBarControl* Bar(uint32_t id) { return dynamic_cast<KSPercentageBarControl*>(Control(id)); }
    std::string Text(uint32_t id) { return Control(id) ? Control(id)->GetControlText() : "(none)"; }
    // A control without a tooltip may return a null pointer, which must not be made into a
    // std::string; it reads as empty here.
    std::string Tip(uint32_t id)
    {
        const char* tip = Control(id)->GetToolTipText();
        return tip ? tip : "";
    }

    // Only the first selected unit is reported, which is enough for the tests that click on a
    // single unit's supply base. Nothing selected gives nullptr.
    GameAnimForce* ToolSelected()
    {
        const auto& units = ToolSelections::GetInstance().GetSelectedForces();
        return units.empty() ? nullptr : ToolSelectedForce::ForceOf(units.front());
    }

    TabHost host;
    FGDataSummaryControl* control = nullptr;
    FGForceSummaryPane* pane = nullptr;
};

TEST_F(UnitPaneTest, SixTabsLoadTheirPagesWithTheBarColoursAndGenFirst)
{
    KSTabControl* tabs = pane->GetTabControl();
    ASSERT_EQ(tabs->GetTabCount(), 6);
    EXPECT_EQ(tabs->GetActiveTab(), FGForceSummaryPane::kGeneralTab);
    // one control of each page, made by the pane's replacer where it has its own
    EXPECT_NE(dynamic_cast<FGForceImageControl*>(tabs->GetTabContainer(0)->GetControl(6578)), nullptr);
    EXPECT_NE(dynamic_cast<FGForceEquipmentListControl*>(tabs->GetTabContainer(1)->GetControl(6548)), nullptr);
    EXPECT_NE(dynamic_cast<KSTextFieldControl*>(tabs->GetTabContainer(2)->GetControl(6546)), nullptr);
    EXPECT_NE(dynamic_cast<FGForceIconControl*>(tabs->GetTabContainer(3)->GetControl(6547)), nullptr);
    EXPECT_NE(dynamic_cast<KSTextFieldControl*>(tabs->GetTabContainer(4)->GetControl(6582)), nullptr);
    EXPECT_NE(dynamic_cast<FGForceActionListControl*>(tabs->GetTabContainer(5)->GetControl(6583)), nullptr);
    EXPECT_EQ(Control(6548)->GetToolTipText(), std::string("Double click item to access estab data"));
    for (uint32_t id : {6553u, 6568u})
        EXPECT_EQ(Bar(id)->GetPercentageBarColor(), 4) << id;
    for (uint32_t id : {6552u, 6569u, 6554u, 6549u, 6567u})
        EXPECT_EQ(Bar(id)->GetPercentageBarColor(), 1) << id;
    EXPECT_EQ(Bar(6566)->GetPercentageBarColor(), kPercentageBarColor_1);
    // the Dep page's base layout: 51 controls besides the label and the symbol
    int base = 0;
    // The range has 52 ids, and the label 6664 is left out, so a total of 51 means that none of
    // the others is missing. The && binds tighter than the ?:, so each id adds one or nothing.
    for (uint32_t id = 6642; id <= 6693; ++id)
        base += id != 6664 && tabs->GetTabContainer(3)->GetControl(id) ? 1 : 0;
    EXPECT_EQ(base, 51);
}

// Most figures are chosen to be distinct, so a value that lands in the wrong control is noticed.
// The unit is given no establishment record and no plan group, and the last checks depend on that.
TEST_F(UnitPaneTest, OneOwnUnitFillsGenCmdAndHistWithBarsTruncatedAndLabelledTooltips)
{
    TabUnit unit;
    GameAnimForceData& data = unit.GetData();
    data.SetName("1st Bn");
    // 0.555 would be 56 if rounded; the bar and its tooltip must both say 55, which shows that the
    // fraction is cut off.
    data.SetLevel(2, CPodFloat(0.555));
    data.SetLevel(6, CPodFloat(0.8));
    GameAnimForceDetail& d = data.EditDetail();
    d.initialPersonnelShare = CPodFloat(0.75);
    d.personnel = 640;
    d.gunCount = 4;
    d.experience = CPodFloat(0.25);
    d.commanderName = "A. Marsh";
    d.commanderRank = "Lieutenant Colonel";
    d.commanderRatings[0] = CPodFloat(0.5);
    d.staffCapacity = 12;
    d.unitDelayMinutes = 35;
    d.commanderBiography = "Served in the desert.";
    d.historyText = "Raised in 1939.";
    Show({&unit});

    EXPECT_EQ(Bar(6566)->GetPercentage(), 55);
    // The start mark comes from the initial personnel share of 0.75, apart from the present level
    // of 55. A bar with no such mark reports -1, as the cohesion bar does below.
    EXPECT_EQ(Bar(6566)->GetStartPercentage(), 75);
    EXPECT_EQ(Tip(6566), "Personnel: 55%");
    EXPECT_EQ(Bar(6565)->GetPercentage(), 80);
    EXPECT_EQ(Bar(6550)->GetStartPercentage(), -1) << "no start mark for cohesion";
    EXPECT_EQ(Text(6580), "640");
    EXPECT_EQ(Text(6577), "4");
    EXPECT_EQ(Bar(6552)->GetPercentage(), 25);
    EXPECT_EQ(Tip(6552), "Experience: 25%");
    EXPECT_FALSE(Control(6623)->IsVisible()) << "sighting texts are for contacts";
    EXPECT_FALSE(Control(6622)->IsVisible()) << "no group column without a plan group";
    EXPECT_EQ(Text(6606), "A. Marsh");
    EXPECT_EQ(Text(6607), "Lieutenant Colonel");
    EXPECT_EQ(Bar(6604)->GetPercentage(), 50);
    EXPECT_EQ(Tip(6604), "Leadership: 50%");
    EXPECT_EQ(Text(6591), "12");
    EXPECT_EQ(Text(6592), "35");
    EXPECT_EQ(Text(6546), "Served in the desert.");
    EXPECT_EQ(Text(6582), "Raised in 1939.");
    // foot movement, and no deployment advice
    auto* movement = dynamic_cast<FGForceImageControl*>(Control(6578));
    // This unit has no establishment record to name a way of moving, and the pane then falls back
    // to foot movement.
    EXPECT_EQ(movement->GetImage(), 3);
    EXPECT_EQ(Tip(6578), "Using foot movement table");
    EXPECT_FALSE(Control(6572)->IsVisible());
}

TEST_F(UnitPaneTest, AContactShowsItsSightingAndOnlyTheEquipmentSeen)
{
    CPtr<EstabWeapon> rifle = new EstabWeapon();
    rifle->SetName("Rifle");
    CPtr<EstabWeapon> mortar = new EstabWeapon();
    mortar->SetName("Mortar 81mm");
    mortar->SetType(kWeaponMortar);
    CPtr<EstabVehicle> truck = new EstabVehicle();
    truck->SetName("Truck");
    truck->SetType(7);
    TabUnit unit;
    GameAnimForceData& data = unit.GetData();
    // This one flag makes the unit a contact. Experience and commander are filled in all the same,
    // so the empty fields below show that the pane withholds them, not that they were missing.
    data.SetReal(false);
    data.SetLevel(2, CPodFloat(0.7));
    GameAnimForceDetail& d = data.EditDetail();
    d.intelAgeText = "1 Hour";
    d.intelConfidenceText = "Poor";
    d.experience = CPodFloat(0.5);
    // The truck is given last but must be listed first, and the rifle with a count of zero must
    // vanish. The ammunition entry must not appear either, since a contact's supplies are not
    // shown.
    d.equipmentHoldings = {{rifle.Get(), 0}, {mortar.Get(), 2}, {truck.Get(), 3}};
    d.ammoHoldings = {{nullptr, 40}};
    d.commanderName = "unknown to us";
    Show({&unit});

    EXPECT_TRUE(Control(6623)->IsVisible());
    EXPECT_EQ(Text(6623), "1 Hour");
    EXPECT_EQ(Text(6624), "Poor");
    EXPECT_EQ(Bar(6552)->GetPercentage(), 0);
    EXPECT_EQ(Tip(6552), "");
    EXPECT_EQ(Text(6606), "") << "no commander for a contact";
    // Showing a contact leaves no last force recorded in the pane.
    EXPECT_EQ(pane->GetLastForce(), nullptr);
    // vehicles first, nothing at zero, the separator, and no supplies
    auto* list = dynamic_cast<FGForceEquipmentListControl*>(Control(6548));
    std::vector<std::string> names;
    for (const FGEquipmentItem& item : list->GetEntries())
        names.push_back(item.name);
    // The separator is a real row of 49 dashes with a quantity of -1. Code that walks the entries
    // has to allow for it, as it counts as a row but stands for no item.
    EXPECT_EQ(names, (std::vector<std::string>{"Truck", "Mortar 81mm", std::string(49, '-')}));
    EXPECT_EQ(list->GetEntries()[0].kind, 13);
    EXPECT_EQ(list->GetEntries()[1].kind, 18);
    EXPECT_EQ(list->GetEntries()[2].quantity, -1);
    // The row can be selected in the list, yet GetSelectedEntry returns null for it. Callers must
    // test the pointer before using it, as a selected row alone does not mean an item.
    list->SetSelectedItem(2);
    EXPECT_EQ(list->GetSelectedEntry(), nullptr) << "the separator is not an item";
    list->SetSelectedItem(1);
    ASSERT_NE(list->GetSelectedEntry(), nullptr);
    EXPECT_EQ(list->GetSelectedEntry()->record, mortar.Get());
}

TEST_F(UnitPaneTest, AnOwnUnitListsZeroHoldingsGreyItsSuppliesAndFuelOnlyWhenItsTypeCarriesFuel)
{
    CPtr<EstabWeapon> rifle = new EstabWeapon();
    rifle->SetName("Rifle");
    CPtr<EstabForce> type = new EstabForce();
    TabUnit unit;
    GameAnimForceData& data = unit.GetData();
    data.SetOwner(&unit);
    data.SetEstabForce(type.Get());
    GameAnimForceDetail& d = data.EditDetail();
    d.equipmentHoldings = {{rifle.Get(), 0}};
    // 12.75 is listed as 12, so the quantity is cut, not rounded.
    d.basicsQuantity = CPodFloat(12.75);
    d.fuelQuantity = CPodFloat(30);
    // The log is stored oldest first, at minutes 60, 90 and 95. The list must turn it round, so
    // code 3 comes to the front and code 1 to the end.
    d.actions = {UnitAction(ZRDateTime(60), 1), UnitAction(ZRDateTime(90), 2), UnitAction(ZRDateTime(95), 3)};
    Show({&unit});
    auto* list = dynamic_cast<FGForceEquipmentListControl*>(Control(6548));
    // Reads the list again at each call, so the same lambda serves before and after the type is
    // changed. Name and quantity are joined so one comparison covers both.
    auto names = [&] {
        std::vector<std::string> all;
        for (const FGEquipmentItem& item : list->GetEntries())
            all.push_back(item.name + ":" + std::to_string(item.quantity));
        return all;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Rifle:0", std::string(49, '-') + ":-1", "Basics:12"}))
        << "no fuel row for a type that carries none";
    // The type's capacity decides whether there is a fuel row, and the unit's own holding gives
    // its figure: 200 here opens the row, which then reads 30. The selection has not changed, so
    // the pane is refreshed explicitly.
    type->SetFuelQuantity(CPodFloat(200));
    ToolSelections::DeliverChangeNotice();
    control->RefreshCurrentPane();
    EXPECT_EQ(names().back(), "Fuel:30");
    // the log, newest first
    auto* log = dynamic_cast<FGForceActionListControl*>(Control(6583));
    ASSERT_EQ(log->GetActions().size(), 3u);
    EXPECT_EQ(log->GetActions().front()->GetActionCode(), 3);
    EXPECT_EQ(log->GetActions().back()->GetActionCode(), 1);
}

TEST_F(UnitPaneTest, TheSupplyingBaseIsSelectedByAClickOnItsSymbolOrNameOnly)
{
    TabUnit base;
    base.GetData().SetName("No. 3 Supply Base");
    TabUnit unit;
    unit.GetData().EditDetail().supplyBase = &base;
    Show({&unit});
    auto* icon = dynamic_cast<FGForceIconControl*>(Control(6547));
    ASSERT_EQ(icon->GetForce(), &base);
    EXPECT_TRUE(Control(6664)->IsVisible());
    EXPECT_FALSE(Control(6675)->IsVisible()) << "the base layout is hidden";
    // Two clicks on the same control: the first misses symbol and name and must leave the
    // selection alone, the second hits and moves the selection to the base.
    icon->OnLButtonDown({80, 60});
    EXPECT_EQ(ToolSelected(), &unit) << "beside the symbol";
    icon->OnLButtonDown({36, 33});
    EXPECT_EQ(ToolSelected(), &base);

    TabUnit alone;
    Show({&alone});
    EXPECT_EQ(icon->GetForce(), nullptr);
    // without a base the control says so, in the pane's pale text
    platform::Image drawn(icon->GetControlSize().cx, icon->GetControlSize().cy, platform::RGB(60, 64, 48));
    platform::DeviceContext dc(drawn);
    icon->Draw(dc);
    int pale = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            pale += platform::GetRValue(drawn.GetColor(x, y)) > 150 ? 1 : 0;
    EXPECT_GT(pale, 40) << FGForceIconControl::kNoBaseText;
    // With no base to go to, a click changes nothing: the unit itself stays selected.
    icon->OnLButtonDown({10, 10});
    EXPECT_EQ(ToolSelected(), &alone);
}

TEST_F(UnitPaneTest, ABaseShowsItsStocksAndTransportInThousandsAndAPartOfOneAsLessThanOne)
{
    TabUnit base;
    GameAnimForceDetail& d = base.GetData().EditDetail();
    d.isBase = true;
    // dump, standard dump, column and spare transport, handling, then the counts
    const int32_t figures[GameAnimForceDetail::kBaseFigureCount] = {
        500, 2500, 0, 3000, 1000, 2000, 4000, 7000, 1000, 0, 4000, 0, 50000,
        1,   2,    3, 4,    5,    6,    7,    8,    9,    10, 11,   12, 13};
    std::copy(std::begin(figures), std::end(figures), d.baseFigures);
    Show({&base});
    // Texts are cut to whole thousands, so 2500 reads 2, but a stock of 500 reads <1 and not 0.
    // Bars are cut and capped: 3000 of 7000 gives 42, and 2500 of 2000 gives 100. For 6677 the bar
    // shows what is left, (4000 - 1000) / 4000 = 75, beside the text 1 / 4. A total of zero gives
    // an empty bar.
    const struct {
        uint32_t bar, text;
        int percent;
        const char* figures;
    } rows[] = {{6675, 6643, 50, "<1 / 1"}, {6676, 6644, 100, "2 / 2"}, {6678, 6649, 0, "0 / 4"},
                {6680, 6658, 42, "3 / 7"},  {6677, 6645, 75, "1 / 4"},  {6679, 6651, 0, "0 / 0"}};
    for (const auto& r : rows) {
        ASSERT_NE(Bar(r.bar), nullptr) << r.bar;
        EXPECT_EQ(Bar(r.bar)->GetPercentage(), r.percent) << r.bar;
        EXPECT_EQ(Text(r.text), r.figures) << r.text;
        EXPECT_TRUE(Control(r.bar)->IsVisible());
    }
    // 50000 / 16.67 is about 2999, which must read as 3.
    EXPECT_EQ(Text(6650), "3") << "the handling capacity over 16.67, in thousands";
    // The ids follow the order of the figures, not of the numbers. As the counts run from 1 to 13,
    // two controls swapped by mistake would both fail.
    const uint32_t counts[] = {6660, 6657, 6647, 6642, 6654, 6653, 6655, 6648, 6646, 6661, 6652, 6659, 6656};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Text(counts[i]), std::to_string(i + 1)) << counts[i];
    EXPECT_FALSE(Control(6664)->IsVisible());
    EXPECT_FALSE(Control(6547)->IsVisible());

    // then a unit without a supplying base: the supplied-unit layout
    TabUnit alone;
    // The same pane has just shown a base, so this checks that the base layout is put away again
    // and the supplied-unit controls come back, even though this unit has no supplying base.
    Show({&alone});
    EXPECT_FALSE(Control(6675)->IsVisible());
    EXPECT_TRUE(Control(6664)->IsVisible());
    EXPECT_TRUE(Control(6547)->IsVisible());
    EXPECT_EQ(dynamic_cast<FGForceIconControl*>(Control(6547))->GetForce(), nullptr);
    // several bases together are no one base
    TabUnit second;
    second.GetData().EditDetail().isBase = true;
    // Both selected units are bases, so the base layout is hidden because there are two of them,
    // not because one is of another sort.
    Show({&base, &second});
    EXPECT_FALSE(Control(6675)->IsVisible());
}

TEST_F(UnitPaneTest, SeveralUnitsShowTheirSumsAndLeaveTheRatingsAndCommanderEmpty)
{
    TabUnit a, b, c;
    a.GetData().SetLevel(2, CPodFloat(1.0));
    a.GetData().EditDetail().personnel = 100;
    b.GetData().SetLevel(2, CPodFloat(0.5));
    b.GetData().EditDetail().personnel = 300;
    // All three get the same non-empty values. An average would show 60 and a shared name would
    // show "someone", so empty controls prove that the pane leaves these out for several units.
    for (TabUnit* u : {&a, &b, &c}) {
        u->GetData().EditDetail().experience = CPodFloat(0.6);
        u->GetData().EditDetail().commanderName = "someone";
        u->GetData().EditDetail().historyText = "a history";
    }
    Show({&a, &b});
    // The strength is weighted by personnel: (1.0 * 100 + 0.5 * 300) / 400 = 0.625. A plain
    // average would be 0.75. The bar cuts 62.5 to 62.
    EXPECT_EQ(pane->GetShownData().GetStrength(), CPodFloat(0.625));
    EXPECT_EQ(Text(6580), "400");
    EXPECT_EQ(Bar(6566)->GetPercentage(), 62);
    // weights beyond the fixed-point range still average
    a.GetData().EditDetail().personnel = 600000;
    b.GetData().EditDetail().personnel = 600000;
    Show({&a, &b});
    EXPECT_EQ(pane->GetShownData().GetStrength(), CPodFloat(0.75));
    Show({&a, &b, &c});
    EXPECT_EQ(pane->GetHeaderText(FGForceSummaryPane::kNameId), "3 units selected");
    EXPECT_FALSE(Control(6622)->IsVisible());
    EXPECT_FALSE(Control(6623)->IsVisible());
    for (uint32_t bar : {6552u, 6604u, 6608u}) {
        EXPECT_EQ(Bar(bar)->GetPercentage(), 0) << bar;
        EXPECT_EQ(Tip(bar), "") << bar;
    }
    for (uint32_t id : {6606u, 6607u, 6591u, 6592u, 6546u, 6582u})
        EXPECT_EQ(Text(id), "") << id;
}

TEST_F(UnitPaneTest, TheListsAndTextsScrollBackOnlyWhenAnotherUnitIsShown)
{
    TabUnit a, b;
    std::string history;
    for (int i = 0; i < 80; ++i)
        history += "Line of the unit's long history.\n";
    // Both units have the same text, so a scroll back to the top can come only from the change of
    // unit and not from a change in the words.
    for (TabUnit* u : {&a, &b})
        u->GetData().EditDetail().historyText = history;
    Show({&a});
    auto* text = dynamic_cast<KSTextFieldControl*>(Control(FGForceSummaryPane::kHistoryTextId));
    // laid out as it is drawn
    platform::Image image(400, 800);
    platform::DeviceContext dc(image);
    // The scroll range depends on the laid-out lines, so the text is drawn once before it is
    // scrolled.
    text->Draw(dc);
    text->SetScrollPosition(40);
    // The position is read back because the control may limit what it was asked for. It must be
    // above zero, or the return to the top at the end would prove nothing.
    const int scrolled = text->GetScrollPosition();
    ASSERT_GT(scrolled, 0);
    control->RefreshCurrentPane();
    EXPECT_EQ(text->GetScrollPosition(), scrolled);
    Show({&b});
    EXPECT_EQ(text->GetScrollPosition(), 0);
}

} // namespace

namespace {

// The establishment page opened from the equipment list.
class EstabPaneTest : public UnitPaneTest {
protected:
    // The base SetUp runs first, since Show needs its control and pane. The records are then put
    // in the database and linked together, and the unit is shown last, when its holdings are
    // complete.
    void SetUp() override
    {
        UnitPaneTest::SetUp();
        // The list type is written out because the pointers are of different classes, and a bare
        // braced list of them would not deduce a common type.
        for (CPodPersistent* record : std::initializer_list<CPodPersistent*>{ball.Get(), rifle.Get(), mg.Get(), tank.Get(), radio.Get()})
            db.Add(record);
        rifle->SetName("Rifle");
        rifle->SetType(kWeaponSmallArm);
        // Ammunition is set for kind 2 alone. The other kinds stay without any, and that is what
        // produces the dashes in the weapon test.
        rifle->SetAmmo(2, ball.Get());
        rifle->SetShellWeight(2, CPodFloat(6.5));
        rifle->SetLoad(2, 50);
        mg->SetName("MG 34");
        mg->SetAmmo(2, ball.Get());
        mg->SetShellWeight(2, CPodFloat(12));
        tank->SetName("Panzer III");
        tank->SetType(1);
        tank->SetSubEquipment(mg.Get(), 2);
        tank->SetSubEquipment(radio.Get(), 1);
        unit.GetData().SetOwner(&unit);
        // The order here gives the rows the tests open by number: the tank is row 0 and the rifle
        // row 1.
        unit.GetData().EditDetail().equipmentHoldings = {{tank.Get(), 3}, {rifle.Get(), 20}};
        Show({&unit});
        list = dynamic_cast<FGForceEquipmentListControl*>(Control(6548));
        estab = pane->GetEstabPane();
    }
    // A double click on the list's row.
    void Open(int row)
    {
        list->SetSelectedItem(row);
        pane->ReceiveNotification(kKSNotify_ListItemDoubleClicked, list);
    }
    // Presses the close button of the layout on show at that moment. Each layout has its own, so
    // the button is looked up afresh for every close and not kept.
    void Close() { estab->ReceiveNotification(kKSNotify_ButtonTriggered, Closer()); }
    KSControl* Closer() { return estab->GetLayout(estab->GetShownLayout())->GetControl(FGEstabSummaryPane::kCloseId); }
    // Reads from the layout named by the caller, whether or not it is the one on show, so a test
    // should check GetShownLayout as well.
    std::string In(uint32_t layout, uint32_t id)
    {
        KSControl* c = estab->GetLayout(layout)->GetControl(id);
        return c ? c->GetControlText() : "(none)";
    }

    // Declared ahead of the records, so the pointers to them are released before the database
    // goes.
    CPodDatabase db;
    CPtr<EstabAmmo> ball = new EstabAmmo();
    CPtr<EstabWeapon> rifle = new EstabWeapon();
    CPtr<EstabWeapon> mg = new EstabWeapon();
    CPtr<EstabVehicle> tank = new EstabVehicle();
    CPtr<EstabVehicle> radio = new EstabVehicle();
    TabUnit unit;
    FGForceEquipmentListControl* list = nullptr;
    FGEstabSummaryPane* estab = nullptr;
};

TEST_F(EstabPaneTest, AWeaponShowsItsFiguresWithDashesForTheKindsItHasNoAmmunitionFor)
{
    ASSERT_EQ(list->GetEntries()[1].name, "Rifle");
    Open(1);
    // The page takes the list's place: opening it hides the list and closing it brings the list
    // back. Both are checked, as showing one without hiding the other would leave them on top of
    // each other.
    EXPECT_FALSE(list->IsVisible());
    ASSERT_TRUE(estab->IsVisible());
    const uint32_t W = FGEstabSummaryPane::kWeaponLayoutId;
    EXPECT_EQ(estab->GetShownLayout(), W);
    EXPECT_EQ(In(W, 1682), "Rifle");
    EXPECT_EQ(In(W, 1724), "Weapon");
    EXPECT_EQ(In(W, 7422), "Small Arm");
    // 6.5 is written with two decimals, while a whole weight has none: the machine gun's 12 reads
    // "12 kg" in the next test.
    EXPECT_EQ(In(W, 6739), "6.50 kg");
    EXPECT_EQ(In(W, 6737), "50");
    for (uint32_t id : {6748u, 6749u, 6750u, 6753u, 6754u, 6774u})
        EXPECT_EQ(In(W, id), "-") << "Bombard " << id;
    EXPECT_EQ(In(W, 6734), "-") << "no anti-armour ammunition either";
    // a minute later the open page stays
    control->RefreshCurrentPane();
    EXPECT_TRUE(estab->IsVisible());
    Close();
    EXPECT_FALSE(estab->IsVisible());
    EXPECT_TRUE(list->IsVisible());
}

TEST_F(EstabPaneTest, AVehiclesArmamentLeadsToItsWeaponAndTwoClosesGoBackToTheList)
{
    Open(0);
    const uint32_t V = FGEstabSummaryPane::kVehicleLayoutId;
    ASSERT_EQ(estab->GetShownLayout(), V);
    EXPECT_EQ(In(V, 7422), "AFV Tank");
    EXPECT_EQ(In(V, 1709), "0 km") << "no fuel use, no range";
    EXPECT_EQ(In(V, 1710), "0 km");
    auto* armaments = dynamic_cast<KSListBoxControl*>(estab->GetLayout(V)->GetControl(FGEstabSummaryPane::kArmamentsId));
    // The tank has two pieces of sub-equipment, but the radio is an EstabVehicle, so only the
    // machine gun makes a row. A row number in this list is therefore not the number of the piece
    // on the tank.
    ASSERT_EQ(armaments->GetItemCount(), 1) << "the radio is not a weapon";
    EXPECT_STREQ(armaments->GetItemText(0), "  2 x MG 34");
    armaments->SetSelectedItem(0);
    // Opening the armament goes one step deeper and takes the mounted quantity along, so the
    // current item has 2, not the 3 tanks held. The pane remembers the vehicle it came from: the
    // first close returns there, the second to the list.
    estab->ReceiveNotification(kKSNotify_ListItemDoubleClicked, armaments);
    ASSERT_EQ(estab->GetShownLayout(), FGEstabSummaryPane::kWeaponLayoutId);
    EXPECT_EQ(estab->GetCurrentItem()->record, mg.Get());
    EXPECT_EQ(estab->GetCurrentItem()->quantity, 2);
    EXPECT_EQ(In(FGEstabSummaryPane::kWeaponLayoutId, 6739), "12 kg");
    Close();
    EXPECT_EQ(estab->GetShownLayout(), V);
    EXPECT_TRUE(estab->IsVisible());
    Close();
    EXPECT_FALSE(estab->IsVisible());
    EXPECT_TRUE(list->IsVisible());
}

TEST_F(EstabPaneTest, SuppliesOpenTheirDescriptionTheSeparatorNothingAndAnotherUnitClosesThePage)
{
    const auto& rows = list->GetEntries();
    // Both rows are searched for by content, as their places depend on what the unit holds. The
    // separator is known by its quantity of -1, not by its dashes.
    int basics = -1, separator = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        basics = rows[static_cast<std::size_t>(i)].name == "Basics" ? i : basics;
        separator = rows[static_cast<std::size_t>(i)].quantity == -1 ? i : separator;
    }
    // A double click on the separator must be ignored, since there is no entry behind it to
    // describe.
    Open(separator);
    EXPECT_FALSE(estab->IsVisible());
    Open(basics);
    const uint32_t G = FGEstabSummaryPane::kGeneralLayoutId;
    ASSERT_EQ(estab->GetShownLayout(), G);
    EXPECT_EQ(In(G, 1682), "Basics");
    EXPECT_EQ(In(G, 1724), "Basic Supply");
    EXPECT_EQ(In(G, 1685), "A brief description about Supplies.");
    TabUnit other;
    // The page describes something in the first unit's list, so it may not stay open over another
    // unit. Contrast the refresh with the same unit, which leaves it open.
    Show({&other});
    EXPECT_FALSE(estab->IsVisible());
    EXPECT_TRUE(list->IsVisible());
}

// The three lookups are static, so no pane is built. Each table ends at a different code: roles
// after 2, weapon classes after 5, vehicles after 10. The cases lie on and just past those ends,
// along with -1, and a code outside must give an empty string, not a null pointer.
TEST(EstabPaneNames, CodesOutsideTheirTablesReadEmpty)
{
    struct Case {
        int32_t code;
        const char* weaponClass;
        const char* role;
        const char* vehicle;
    };
    const Case cases[] = {{-1, "", "", ""},
                          {0, "Small Arm", "Anti Personnel", "Dummy"},
                          {2, "Mortar", "Anti Aircraft", "AFV Tank Destroyer"},
                          {3, "Gun", "", "AFV Aslt Gun"},
                          {5, "Other", "", "AFV Arm Car"},
                          {6, "", "", "Other"},
                          {10, "", "", "Construction Vehicle"},
                          {11, "", "", ""}};
    for (const Case& c : cases) {
        EXPECT_STREQ(FGEstabSummaryPane::WeaponClassName(c.code), c.weaponClass) << c.code;
        EXPECT_STREQ(FGEstabSummaryPane::WeaponRoleName(c.code), c.role) << c.code;
        EXPECT_STREQ(FGEstabSummaryPane::VehicleTypeName(c.code), c.vehicle) << c.code;
    }
}

} // namespace

namespace {

TEST_F(UnitPaneTest, TheCrossingPaneBarsItsPreparationAndHidesConstructionWithoutABuildingPlan)
{
    auto& crossingPane = *static_cast<FGCrossingPointPane*>(control->FindPane(FGDataSummaryPane::kCrossingPointPaneId));
    struct Case {
        int kind;
        int primed;
        const char* kindText;
        const char* primedText;
        int bar;
    };
    // For the ferry, 600 fills half the bar but still counts as unprimed, and 601 turns the word
    // while the bar is cut to 50 as before; 5000 is capped at 100. For kind 0 a preparation of 1
    // is already primed, and its bar stays at 0.
    const Case cases[] = {{1, 600, "Ferry", "Unprimed", 50},
                          {1, 601, "Ferry", "Primed", 50},
                          {1, 5000, "Ferry", "Primed", 100},
                          {0, 0, "Crossing Point", "Unprimed", 0},
                          {0, 1, "Crossing Point", "Primed", 0}};
    for (const Case& c : cases) {
        ScenCrossingPoint crossing;
        crossing.SetKind(c.kind);
        crossing.SetDemolitionPreparation(c.primed);
        // Some work has been done, so the construction controls would have something to show. They
        // must stay hidden because no bridging plan is at work there.
        crossing.SetUpgradeWork(500);
        ToolSelections::GetInstance().Select(ToolSelectedCrossingPoint(&crossing));
        ToolSelections::DeliverChangeNotice();
        ASSERT_EQ(control->GetCurrentPane(), &crossingPane);
        EXPECT_EQ(crossingPane.GetKindText(), c.kindText) << c.primed;
        EXPECT_EQ(crossingPane.GetPrimedText(), c.primedText) << c.primed;
        auto* bar = dynamic_cast<KSPercentageBarControl*>(crossingPane.GetControl(FGCrossingPointPane::kPrimedBarId));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetPercentage(), c.bar) << c.kind << " " << c.primed;
        EXPECT_FALSE(crossingPane.GetControl(FGCrossingPointPane::kConstructionId)->IsVisible());
        EXPECT_FALSE(crossingPane.GetControl(FGCrossingPointPane::kConstructionBarId)->IsVisible());
        // The crossing is a local of this turn of the loop. It is taken out of the selection
        // before it is destroyed, so the pane is not left pointing at it.
        ToolSelections::GetInstance().Clear(ToolSelectedObject::kCrossingPoint);
        ToolSelections::DeliverChangeNotice();
    }
}

} // namespace

namespace {

// Engineers at work: with a bridging plan registered, the pane names the next
// kind of bridge and bars the work done against the work needed for its line.
TEST_F(UnitPaneTest, TheCrossingPaneShowsTheBridgeBeingBuiltWhileAPlanBuildsThere)
{
    auto& crossingPane = *static_cast<FGCrossingPointPane*>(control->FindPane(FGDataSummaryPane::kCrossingPointPaneId));
    // Lives outside the loop, so the lines, crossings and plans added in each turn are still
    // registered while the pane looks at them.
    CPodDatabase db;
    struct Case {
        int kind;
        // Work done, counted in quarters of the effort needed. Six quarters are half as much again
        // as the job takes, which checks that the bar stops at 100.
        int workQuarters;
        const char* text;
        int bar;
    };
    // A bare crossing point and a ferry both lead to the light bridge; after that each kind leads
    // to the next heavier one.
    const Case cases[] = {{ScenCrossingPoint::kCrossingPoint, 1, "Constructing Light Road Bridge", 25},
                          {ScenCrossingPoint::kFerry, 2, "Constructing Light Road Bridge", 50},
                          {ScenCrossingPoint::kMediumRoadBridge, 3, "Constructing Heavy Road Bridge", 75},
                          {ScenCrossingPoint::kLightRoadBridge, 6, "Constructing Medium Road Bridge", 100}};
    for (const Case& c : cases) {
        auto* line = new MapLine();
        db.Add(line);
        line->AppendPoint(ZRPoint<int32_t>(3000, 3000), false);
        line->AppendPoint(ZRPoint<int32_t>(3000, 3400), false);
        auto* crossing = new ScenCrossingPoint();
        db.Add(crossing);
        crossing->SetMapLine(line);
        crossing->SetKind(c.kind);
        // Asked for only once line and kind are set, because the effort depends on them. The work
        // is then given as a share of it, so the test holds no effort figures of its own.
        const int needed = crossing->GetUpgradeEffort();
        ASSERT_GT(needed, 0) << c.kind;
        // Whole-number division comes first: an effort of 1000 with 3 quarters gives 250 * 3 =
        // 750, or 75 per cent. An effort not divisible by four would lose its remainder here and
        // could show one per cent less.
        crossing->SetUpgradeWork(needed / 4 * c.workQuarters);
        auto* plan = new ScenMissionPlan();
        db.Add(plan);
        crossing->AddBridgingPlan(plan, false);
        ASSERT_EQ(crossing->GetBridgingPlans().size(), 1u);

        ToolSelections::GetInstance().Select(ToolSelectedCrossingPoint(crossing));
        ToolSelections::DeliverChangeNotice();
        ASSERT_EQ(control->GetCurrentPane(), &crossingPane);
        KSControl* text = crossingPane.GetControl(FGCrossingPointPane::kConstructionId);
        auto* bar = dynamic_cast<KSPercentageBarControl*>(crossingPane.GetControl(FGCrossingPointPane::kConstructionBarId));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(text->IsVisible()) << c.kind;
        EXPECT_TRUE(bar->IsVisible()) << c.kind;
        EXPECT_EQ(text->GetControlText(), c.text);
        EXPECT_EQ(bar->GetPercentage(), c.bar) << c.kind;
        // One case is enough for a picture to look at. The test checks that the file was written,
        // not what is in it; the folder is made first, under the current directory.
        if (c.kind == ScenCrossingPoint::kCrossingPoint) {
            platform::Image picture(crossingPane.GetControlSize().cx, crossingPane.GetControlSize().cy,
                                    platform::RGB(60, 64, 48));
            platform::DeviceContext dc(picture);
            crossingPane.Draw(dc);
            const std::string folder = std::filesystem::absolute("test-output").string();
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(platform::WritePngFile(picture, folder + "/crossing-pane-constructing.png"));
        }

        // the plan gone, the work done stays but is no longer shown
        crossing->RemoveBridgingPlan(plan);
        // Removing the plan leaves the selection as it was, so no change notice follows and the
        // pane is updated by hand.
        ASSERT_TRUE(crossingPane.UpdatePane());
        EXPECT_FALSE(text->IsVisible()) << c.kind;
        EXPECT_FALSE(bar->IsVisible()) << c.kind;
        // Emptying the selection makes the next crossing a fresh selection, not an addition to
        // this one.
        ToolSelections::GetInstance().Clear(ToolSelectedObject::kCrossingPoint);
        ToolSelections::DeliverChangeNotice();
    }
}

} // namespace

namespace {

// The header alone for a destroyed unit, its fate and when; and a unit that
// cannot fire tells why instead of what it is doing.
class UnitPaneHeaderTest : public victorytest::VictoryFixture {
protected:
    // The base fixture is set up first because it supplies the scenario's force hq and the At
    // helper that the fate test uses.
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        pane = static_cast<FGForceSummaryPane*>(control->FindPane(FGDataSummaryPane::kForcePaneId));
    }
    // The reverse of SetUp: the selection lets go of its units before the base fixture takes the
    // scenario down.
    void TearDown() override
    {
        ToolSelections::ReleaseInstance();
        victorytest::VictoryFixture::TearDown();
    }
    // Like Show in the other fixture, but for one unit and with the kind given by the caller: 7
    // for the destroyed unit, 4 for living ones.
    void Show(GameAnimForce* unit, int32_t kind)
    {
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnits);
        selection.Select(unit, kind);
        ToolSelections::DeliverChangeNotice();
        ASSERT_EQ(control->GetCurrentPane(), pane);
    }
    std::string Header(uint32_t id) const { return pane->GetHeaderText(id); }

    TabHost host;
    FGDataSummaryControl* control = nullptr;
    FGForceSummaryPane* pane = nullptr;
};

TEST_F(UnitPaneHeaderTest, ADestroyedUnitShowsItsNameFateAndTimeWithoutTabs)
{
    const struct {
        int32_t fate;
        // The codes 0 to 3 have their own words. -1 and 9 lie outside on either side and must read
        // as Inactive, not run off the table.
        const char* text;
    } cases[] = {{0, "Destroyed"}, {1, "Surrendered"}, {2, "Disbanded"}, {3, "Inactive"}, {-1, "Inactive"}, {9, "Inactive"}};
    hq->SetName("2nd Bn");
    for (const auto& c : cases) {
        hq->SetFate(c.fate);
        // 24 * 60 + 135 minutes is one day, two hours and a quarter. The header shows it as D2,
        // 08:15, so the fixture's time zero is 06:00 on the first day.
        hq->SetFateTime(At(24 * 60 + 135));
        TabUnit lost;
        // The fate and its time are kept in the scenario's force, so the shown unit has to be tied
        // to it. The name in the header comes from the unit's own data or the force; both are set
        // alike.
        lost.SetForce(hq);
        lost.GetData().SetName("2nd Bn");
        Show(&lost, 7);
        EXPECT_FALSE(pane->GetTabControl()->IsVisible()) << c.fate;
        EXPECT_EQ(Header(FGForceSummaryPane::kNameId), "2nd Bn") << c.fate;
        EXPECT_EQ(Header(FGForceSummaryPane::kActivityId), c.text) << c.fate;
        EXPECT_EQ(Header(FGForceSummaryPane::kStatusId), "D2, 08:15") << c.fate;
        // The unit is a local of this turn, so the selection drops it before it is destroyed.
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
        ToolSelections::DeliverChangeNotice();
    }

    // the next unit alive has its tabs back
    TabUnit alive;
    alive.GetData().SetName("3rd Bn");
    Show(&alive, 4);
    EXPECT_TRUE(pane->GetTabControl()->IsVisible());
}

TEST_F(UnitPaneHeaderTest, AUnitThatCannotFireShowsBombardingAndWhyNot)
{
    const struct {
        int32_t status;
        const char* why;
    } cases[] = {{1, "No Targets"}, {12, "Out of Ammo - single shot"}, {13, ""}};
    for (const auto& c : cases) {
        TabUnit guns;
        guns.GetData().SetName("Field Regt");
        guns.GetData().SetFireStatus(c.status);
        Show(&guns, 4);
        EXPECT_EQ(Header(FGForceSummaryPane::kActivityId), "Bombarding") << c.status;
        EXPECT_EQ(Header(FGForceSummaryPane::kStatusId), c.why) << c.status;
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
        ToolSelections::DeliverChangeNotice();
    }
}

} // namespace
