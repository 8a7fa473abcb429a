// The layer control: the rows a map's tree gives, the tree of headers and
// items with their checks, the hit test of both forms, scrolling, the notices
// to the notify window, the map keys and the painted rows. Both forms are
// written to tests/map-layer-ctrl-{single,five}.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/map/MapLayerCtrl.h"
#include "foundation/pod/PodDatabase.h"
#include "ksui/drawing/KSGraphics.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/window.h"
#include "support/MapSupport.h"

namespace {

namespace st = platform::styles;

// Records the notices it is sent.
class NoticeWindow : public platform::Window {
public:
    NoticeWindow() : platform::Window("LayerNoticeWindow") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message >= MapLayerCtrl::kChecksChanged && message <= MapLayerCtrl::kLabelDoubleClicked)
            notices.push_back(message);
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<uint32_t> notices;
};

// A map whose tree holds a stray layer, then the groups Ground, Water and Roads.
struct LayerMap {
    LayerMap()
    {
        maptest::RegisterClasses();
        map = maptest::AddMap(db, "Layers");
        maptest::AddChild<MapAreaLayer>(db, *map, 12, "Stray");
        auto* ground = maptest::AddChild<MapLayer>(db, *map, 2, "Ground");
        maptest::AddChild<MapAreaLayer>(db, *ground, 3, "Open");
        maptest::AddChild<MapAltitudeLayer>(db, *ground, 5, "Hills");
        auto* water = maptest::AddChild<MapLayer>(db, *map, 7, "Water");
        maptest::AddChild<MapAreaLayer>(db, *water, 9, "Lake");
        maptest::AddChild<MapLineLayer>(db, *water, 50, "Crossing Point");
        maptest::AddChild<MapLineLayer>(db, *water, 10, "River");
        auto* roads = maptest::AddChild<MapLayer>(db, *map, 40, "Roads");
        maptest::AddChild<MapLineLayer>(db, *roads, 43, "Road");
        maptest::AddChild<MapTextLayer>(db, *roads, 55, "Road Names");
    }
    CPodDatabase db;
    Map* map = nullptr;
};

class LayerCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MapLayerCtrl::RegisterWindowClass(); }

    // A control of the form on a parent window, enabled, with the map's rows.
    MapLayerCtrl& Make(bool five, int32_t height = 300)
    {
        EXPECT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 400, 400}, nullptr, 0));
        EXPECT_TRUE(platform::CreateWindowEx(notices, 0, "", st::WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
        owned = platform::MakeClassWindow(MapLayerCtrl::kClassName);
        EXPECT_TRUE(platform::CreateWindowEx(*owned, 0, "", st::WS_CHILD | st::WS_VISIBLE | (five ? 1u : 0u),
                                             {0, 0, 380, height}, &parent, five ? 1869 : 1295));
        control = dynamic_cast<MapLayerCtrl*>(owned.get());
        EXPECT_NE(control, nullptr);
        if (owned->DeletesItself())
            owned.release();
        control->Enable();
        control->SetNotifyWindow(notices.Handle());
        control->SetLayers(layers.map, &rows);
        return *control;
    }
    void TearDown() override
    {
        if (parent.IsCreated())
            platform::DestroyWindow(parent);
        if (notices.IsCreated())
            platform::DestroyWindow(notices);
    }
    const platform::Image& Paint()
    {
        platform::InvalidateRect(*control, nullptr, true);
        platform::UpdateWindow(*control);
        return *platform::GetWindowBuffer(*control);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < control->GetRowCount(); ++row)
            names.push_back(control->FindRow(row)->name);
        return names;
    }
    // The middle of a row, at x.
    static int32_t RowY(int row) { return row * MapLayerCtrl::kRowHeight + 14; }

    LayerMap layers;
    LayerList rows;
    platform::Window parent{"LayerCtrlParent"};
    NoticeWindow notices;
    std::unique_ptr<platform::DialogItemWindow> owned;
    MapLayerCtrl* control = nullptr;
};

TEST_F(LayerCtrlTest, TheMapsGroupsComeLastFirstWithTheirLayersInOrderAndNoCrossingPoints)
{
    MapLayerCtrl& ctrl = Make(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Roads", "Road", "Road Names", "Water", "Lake", "River", "Ground",
                                                 "Open", "Hills"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].expanded, 1);
    EXPECT_EQ(rows[1].items[1].code, 10);
    for (int column = 0; column < LayerItem::kColumns; ++column)
        EXPECT_TRUE(ctrl.GetCheck(9, column));
    EXPECT_EQ(ctrl.FindCode(50), nullptr);
    EXPECT_EQ(ctrl.FindCode(12), nullptr);
    EXPECT_EQ(ctrl.FindRow(9), nullptr);
    // A list already filled is the caller's and stays as it is.
    LayerList own(1);
    own[0].name = "Mine";
    ctrl.SetLayers(layers.map, &own);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Mine"}));
    ctrl.SetLayers(layers.map, nullptr);
    EXPECT_EQ(ctrl.GetRowCount(), 0);
}

TEST_F(LayerCtrlTest, TheHitTestOfBothForms)
{
    struct Case {
        bool five;
        int row;
        int32_t x;
        int part;
        int column;
    };
    const int c0 = MapLayerCtrl::GetColumnLeft(0), c2 = MapLayerCtrl::GetColumnLeft(2);
    const int c4 = MapLayerCtrl::GetColumnLeft(4);
    using P = MapLayerCtrl::Part;
    const Case cases[] = {
        // single column: header row 0, item row 1
        {false, 0, 16, P::kExpander, 0}, {false, 0, 17, P::kCheckBox, 0}, {false, 0, 30, P::kCheckBox, 0},
        {false, 0, 31, P::kLabel, 0},    {false, 1, 22, P::kNothing, 0},  {false, 1, 23, P::kCheckBox, 0},
        {false, 1, 35, P::kCheckBox, 0}, {false, 1, 36, P::kLabel, 0},
        // five columns
        {true, 0, 16, P::kExpander, 0},  {true, 0, 17, P::kLabel, 0},     {true, 0, c2, P::kCheckBox, 2},
        {true, 0, c2 + 12, P::kLabel, 0}, {true, 1, c0 - 1, P::kNothing, 0}, {true, 1, c0, P::kCheckBox, 0},
        {true, 1, c4 + 11, P::kCheckBox, 4}, {true, 1, c4 + 12, P::kLabel, 0},
    };
    EXPECT_EQ(c0, 135);  // 90 dialog units at 6 pixels per 4 units
    EXPECT_EQ(MapLayerCtrl::GetColumnLeft(1), 173);
    for (const bool five : {false, true}) {
        MapLayerCtrl& ctrl = Make(five);
        for (const Case& c : cases) {
            if (c.five != five)
                continue;
            const MapLayerCtrl::Hit hit = ctrl.HitTest(c.x, RowY(c.row));
            EXPECT_EQ(hit.part, c.part) << five << " row " << c.row << " x " << c.x;
            EXPECT_EQ(hit.row, c.row);
            if (c.part == P::kCheckBox)
                EXPECT_EQ(hit.column, c.column) << five << " x " << c.x;
        }
        // Below the last row there is nothing.
        EXPECT_EQ(ctrl.HitTest(40, RowY(9)).part, P::kNothing);
        TearDown();
    }
}

TEST_F(LayerCtrlTest, ClicksCollapseCheckAndSelectAsTheFormSays)
{
    // Single column: a header's check box sets its items, then tells 1034;
    // a label selects and tells 1035; a double click on it tells 1036.
    MapLayerCtrl& ctrl = Make(false);
    ctrl.OnLButtonDown(20, RowY(3));  // Water's check box
    EXPECT_FALSE(ctrl.GetCheck(7, 0));
    EXPECT_FALSE(ctrl.GetCheck(9, 0));
    EXPECT_FALSE(ctrl.GetCheck(10, 0));
    EXPECT_TRUE(ctrl.GetCheck(43, 0));
    ctrl.OnLButtonDown(40, RowY(4));  // the label "Lake"
    EXPECT_EQ(ctrl.GetSelectedCode(), 9);
    ctrl.OnLButtonDown(40, RowY(3));  // the header "Water"
    EXPECT_EQ(ctrl.GetSelectedCode(), 0);
    LayerItem* selected = nullptr;
    EXPECT_TRUE(ctrl.GetSelected(selected));
    EXPECT_EQ(selected->code, 7);
    ctrl.OnLButtonDblClk(40, RowY(1));
    EXPECT_EQ(notices.notices, (std::vector<uint32_t>{1034, 1035, 1035, 1036}));
    EXPECT_EQ(ctrl.GetSelectedRow(), 3);  // the double click selected nothing
    ctrl.SelectCode(43);
    EXPECT_EQ(ctrl.GetSelectedRow(), 1);
    ctrl.SetAllChecks(true);
    EXPECT_TRUE(ctrl.GetCheck(7, 0) && ctrl.GetCheck(9, 0));
    EXPECT_EQ(notices.notices.back(), 1034u);

    // Collapsing Roads hides its two items: the rows below move up.
    ctrl.OnLButtonDown(6, RowY(0));
    EXPECT_EQ(ctrl.GetRowCount(), 7);
    EXPECT_EQ(ctrl.FindRow(1)->name, "Water");
    ctrl.ExpandAll();
    EXPECT_EQ(ctrl.GetRowCount(), 9);
    // Without a notify window a double click on a label acts as a click.
    ctrl.SetNotifyWindow(0);
    ctrl.OnLButtonDblClk(40, RowY(2));
    EXPECT_EQ(ctrl.GetSelectedCode(), 55);
    TearDown();

    // Five columns: a header's column 2 sets column 2 of its items only, with
    // no notice; a label click changes nothing, and a double click on it is a click.
    notices.notices.clear();
    rows.clear();
    MapLayerCtrl& five = Make(true);
    const int c2 = MapLayerCtrl::GetColumnLeft(2);
    five.SetCheck(9, false, 3);
    five.OnLButtonDown(c2 + 3, RowY(3));
    for (int32_t code : {7, 9, 10}) {
        EXPECT_FALSE(five.GetCheck(code, 2)) << code;
        EXPECT_TRUE(five.GetCheck(code, 1)) << code;
    }
    EXPECT_FALSE(five.GetCheck(9, 3));
    EXPECT_TRUE(five.GetCheck(43, 2));
    five.OnLButtonDown(300, RowY(4));
    five.OnLButtonDblClk(300, RowY(4));
    EXPECT_EQ(five.GetSelectedRow(), -1);
    five.OnLButtonDblClk(c2 + 3, RowY(4));
    EXPECT_TRUE(five.GetCheck(9, 2));
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(LayerCtrlTest, ScrollingStopsAtTheLastWholePageAndNotBelowTheFirstRow)
{
    // 112 pixels hold 4 rows of the 9; a tenth header makes 10.
    MapLayerCtrl& ctrl = Make(false, 112);
    rows.emplace_back("Extra", 60, 0);
    ctrl.SetLayers(layers.map, &rows);
    ASSERT_EQ(ctrl.GetRowCount(), 10);
    EXPECT_EQ(ctrl.GetScrollMax(), 9);
    EXPECT_EQ(ctrl.GetScrollPage(), 4);
    struct Step {
        int request;
        int thumb;
        int top;
    };
    const Step steps[] = {
        {MapLayerCtrl::kLineDown, 0, 1}, {MapLayerCtrl::kPageDown, 0, 5}, {MapLayerCtrl::kLineDown, 0, 5},
        {MapLayerCtrl::kLineUp, 0, 4},   {MapLayerCtrl::kTop, 0, 0},      {MapLayerCtrl::kLineUp, 0, 0},
        {MapLayerCtrl::kBottom, 0, 5},   {MapLayerCtrl::kPageUp, 0, 1},   {MapLayerCtrl::kThumbTrack, 9, 5},
        {MapLayerCtrl::kThumbPosition, 2, 2}, {8, 0, 2},  // the end of a scroll moves nothing
    };
    for (const Step& s : steps) {
        platform::SendMessage(ctrl.Handle(), MapLayerCtrl::kVScrollMessage,
                              platform::WParam(s.request | (s.thumb << 16)), 0);
        EXPECT_EQ(ctrl.GetTopRow(), s.top) << s.request;
    }
    // The top row is the first row drawn and hit.
    EXPECT_EQ(ctrl.HitTest(40, RowY(0)).row, 2);
    EXPECT_EQ(ctrl.HitTest(40, RowY(0)).item->name, "Road Names");

    // The control's own bar along its right edge: its arrows step a row, a
    // drag of its thumb to the end stops at the last whole page, and it is painted.
    const MapVertScrollBar& bar = ctrl.GetScrollBar();
    ASSERT_TRUE(bar.IsVisible());
    EXPECT_EQ(bar.GetControlRect(), (platform::Rect{380 - KSScrollBarControl::GetDefaultWidth(), 0, 380, 112}));
    EXPECT_EQ(bar.GetScrollValue(), 2);
    auto press = [&](uint32_t message, int32_t y) {
        platform::SendMessage(ctrl.Handle(), message, 0, platform::MakeLParam(373, y));
    };
    press(platform::msg::LButtonDown, 110);
    press(platform::msg::LButtonUp, 110);
    EXPECT_EQ(ctrl.GetTopRow(), 3);
    EXPECT_EQ(bar.GetScrollValue(), 3);
    press(platform::msg::LButtonDown, 2);
    press(platform::msg::LButtonUp, 2);
    EXPECT_EQ(ctrl.GetTopRow(), 2);
    int offset = 0, length = 0;
    const KSScrollBarValues& v = bar.GetValues();
    KSGraphics::ScrollBar_GetThumb(112, v.value - v.minimum, v.maximum - v.minimum, v.page, offset, length);
    press(platform::msg::LButtonDown, offset + length / 2);
    press(platform::msg::MouseMove, 111);
    press(platform::msg::LButtonUp, 111);
    EXPECT_EQ(ctrl.GetTopRow(), 5);
    EXPECT_FALSE(ctrl.GetScrollBar().IsScrolling());
    const platform::Image& face = Paint();
    EXPECT_NE(face.GetColor(373, 50), platform::RGB(255, 255, 255));
    EXPECT_EQ(face.GetColor(360, 50), platform::RGB(255, 255, 255));
    EXPECT_TRUE(platform::WritePngFile(face, std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-layer-ctrl-scrolled.png"));

    // Every row fits: no scroll bar, and the top row stays 0 whatever is asked.
    platform::MoveWindow(ctrl, {0, 0, 380, 300}, true);
    EXPECT_EQ(ctrl.GetScrollMax(), 0);
    EXPECT_EQ(ctrl.GetTopRow(), 0);
    EXPECT_FALSE(ctrl.GetScrollBar().IsVisible());
    for (int request : {MapLayerCtrl::kBottom, MapLayerCtrl::kLineDown, MapLayerCtrl::kPageDown})
        platform::SendMessage(ctrl.Handle(), MapLayerCtrl::kVScrollMessage, platform::WParam(request), 0);
    EXPECT_EQ(ctrl.GetTopRow(), 0);
    EXPECT_EQ(ctrl.HitTest(40, RowY(0)).item->name, "Roads");
}

TEST_F(LayerCtrlTest, ADisabledControlIsWhiteHasNoScrollBarAndIgnoresClicks)
{
    MapLayerCtrl& ctrl = Make(false, 112);
    EXPECT_GT(ctrl.GetScrollMax(), 0);
    ctrl.Disable();
    EXPECT_EQ(ctrl.GetScrollMax(), 0);
    EXPECT_FALSE(ctrl.GetScrollBar().IsVisible());
    const platform::Image& face = Paint();
    for (const platform::Point p : {platform::Point{4 + 4, 10 + 2}, platform::Point{8, 3}, platform::Point{25, 36}})
        EXPECT_EQ(face.GetColor(p.x, p.y), platform::RGB(255, 255, 255));
    ctrl.OnLButtonDown(20, RowY(0));
    ctrl.OnLButtonDown(6, RowY(0));
    EXPECT_TRUE(ctrl.GetCheck(40, 0));
    EXPECT_EQ(ctrl.GetRowCount(), 9);
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(LayerCtrlTest, MapKeysComeFromASafeFolderBelowTheProgramFolder)
{
    MapLayerCtrl::SetProgramFolder(HALBERD_PROGRAM_DIR);
    MapLayerCtrl& ctrl = Make(false);
    Map& map = *layers.map;
    ASSERT_EQ(map.GetGraphicsFolder(), Map::kDefaultGraphicsFolder);
    ctrl.AddMapKey(map);
    ASSERT_EQ(ctrl.GetMapKeyCount(), 1u);
    EXPECT_EQ(ctrl.GetCurrentMapKey(), nullptr);  // added, not selected
    ctrl.SelectMapKey(map);
    ASSERT_NE(ctrl.GetCurrentMapKey(), nullptr);
    EXPECT_GE(ctrl.GetCurrentMapKey()->Width(), 8 * MapLayerCtrl::kIconSize);

    // Reloaded from the folder it names; removed, the first key left is current.
    ctrl.ReloadMapKey(map, Map::kDefaultGraphicsFolder);
    EXPECT_EQ(ctrl.GetMapKeyCount(), 1u);
    EXPECT_NE(ctrl.GetCurrentMapKey(), nullptr);
    Map other("Other");
    ctrl.AddMapKey(other);
    ctrl.RemoveMapKey(map);
    EXPECT_EQ(ctrl.GetMapKeyCount(), 1u);
    EXPECT_NE(ctrl.GetCurrentMapKey(), nullptr);
    ctrl.RemoveMapKey(other);
    EXPECT_EQ(ctrl.GetCurrentMapKey(), nullptr);

    // Folders that climb out, or name a drive or a root, load nothing.
    for (const char* folder : {"..\\..\\Graphics\\Map\\Default", "/etc", "C:\\Graphics", "Graphics\\..\\..\\x"}) {
        ctrl.AddMapKey(map);
        ctrl.SelectMapKey(map);
        ASSERT_NE(ctrl.GetCurrentMapKey(), nullptr);
        ctrl.ReloadMapKey(map, folder);
        EXPECT_EQ(ctrl.GetCurrentMapKey(), nullptr) << folder;
    }
}

TEST_F(LayerCtrlTest, TheRowsArePaintedAsTheTreeSays)
{
    MapLayerCtrl::SetProgramFolder(HALBERD_PROGRAM_DIR);
    for (const bool five : {false, true}) {
        rows.clear();
        MapLayerCtrl& ctrl = Make(five);
        ctrl.AddMapKey(*layers.map);
        ctrl.SelectMapKey(*layers.map);
        ctrl.SetCheck(10, false, 0);  // River unticked in column 0
        ctrl.SelectCode(9);           // Lake
        const platform::Image& face = Paint();
        const std::string name = std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-layer-ctrl-" +
                                 (five ? "five" : "single") + ".png";
        EXPECT_TRUE(platform::WritePngFile(face, name));
        const platform::Color black = platform::RGB(0, 0, 0), white = platform::RGB(255, 255, 255);
        const platform::Color grey = platform::RGB(128, 128, 128);
        // The expanded box of Roads at (4, 10), its minus and no plus.
        EXPECT_EQ(face.GetColor(4, 10), grey);
        EXPECT_EQ(face.GetColor(6, 14), black);
        EXPECT_EQ(face.GetColor(8, 12), white);
        // The dotted tree line at x 8 between headers, on the window's grid.
        const int32_t y = RowY(1);
        EXPECT_EQ(face.GetColor(8, y), MapLayerCtrl::GetPattern().GetColor(0, y & 7));
        EXPECT_EQ(face.GetColor(8, y + 1), MapLayerCtrl::GetPattern().GetColor(0, (y + 1) & 7));
        // The last header's line stops at its middle.
        EXPECT_EQ(face.GetColor(8, RowY(6) + 5), white);
        // Check boxes: Open ticked (crossed), River not.
        const int32_t left = five ? MapLayerCtrl::GetColumnLeft(0) : 23;
        const int32_t open = 7 * MapLayerCtrl::kRowHeight, river = 5 * MapLayerCtrl::kRowHeight;
        EXPECT_EQ(face.GetColor(left, open + 8), black);
        EXPECT_EQ(face.GetColor(left + 5, open + 13), black);
        EXPECT_EQ(face.GetColor(left + 5, river + 13), white);
        if (!five) {
            // Lake's icon (code 9: column 1, row 1 of the key), then its highlighted label.
            const platform::Image& key = *ctrl.GetCurrentMapKey();
            const int32_t lake = 4 * MapLayerCtrl::kRowHeight;
            for (const platform::Point p : {platform::Point{0, 0}, platform::Point{13, 13}, platform::Point{26, 20}})
                EXPECT_EQ(face.GetColor(36 + p.x, lake + p.y), key.GetColor(27 + p.x, 27 + p.y));
            EXPECT_EQ(face.GetColor(66, lake + 14), platform::GetSysColor(platform::COLOR_HIGHLIGHT));
        } else {
            EXPECT_EQ(face.GetColor(MapLayerCtrl::GetColumnLeft(4) + 5, open + 13), black);
        }
        TearDown();
    }
}

} // namespace
