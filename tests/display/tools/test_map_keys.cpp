// The active tool and its switches, the map's key commands on a tool view
// without a game, and the zoom tool's gestures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/sound.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolView.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRObserver.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

namespace msg = platform::msg;

void PumpToolMessages()
{
    platform::Message m;
    while (platform::PeekMessage(m, true))
        platform::DispatchMessage(m);
}

// A map window that writes down what the tools ask of it.
class KeyView : public platform::Window, public Win32ToolView {
public:
    // At scale step 3 one pixel covers 8 map units, and the client of 400 by 300 shows 3200 by
    // 2400 of them.
    KeyView() : platform::Window("keys"), Win32ToolView(this) { SetScaleStep(3); }
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (FilterMessage(message, wParam, lParam))
            return message == msg::SetCursor ? 1 : 0;
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    bool HasClientArea() const override { return true; }
    platform::Size GetClientSize() const override { return {400, 300}; }
    void Redraw() override { ++redraws; }
    void OnToolChanged() override { ++toolChanges; }
    // Counts the call and still passes it on, so that gestures in progress really end.
    void ResetInteraction() override
    {
        ++resets;
        Win32ToolView::ResetInteraction();
    }
    // Writes the request as "2@800,400" and, unlike ZoomAndCentre, takes over the new step, so
    // that one zoom builds on the last.
    void ZoomTo(int16_t zoom, const ZRPoint<int32_t>& point) override
    {
        zooms.push_back(std::to_string(zoom) + "@" + std::to_string(point.GetX()) + "," + std::to_string(point.GetY()));
        SetScaleStep(zoom);
    }
    void ZoomAndCentre(int16_t, const ZRPoint<int32_t>& point) override { centred = point; }
    bool ShowTerrainPopup(const ZRPoint<int32_t>&) override
    {
        ++popups;
        return true;
    }

    int redraws = 0;
    int toolChanges = 0;
    int resets = 0;
    int popups = 0;
    std::vector<std::string> zooms;
    // The tests place no unit or way-point at -1,-1, so this value means that the view has not
    // been moved.
    ZRPoint<int32_t> centred{-1, -1};
};

// The tool notices with what the views had been told when each came.
class NoticeRecorder : public ZRObserver {
public:
    // Attached for as long as it lives. The view is kept by reference; it belongs to the fixture
    // and so outlives a recorder declared inside a test.
    explicit NoticeRecorder(const KeyView& view) : m_view(view) { maptools::ToolNotices().Attach(this); }
    ~NoticeRecorder() override { maptools::ToolNotices().Detach(this); }
    // Notes how many tool changes the view had already heard of. If the count for the first notice
    // is 1 and not 0, the views were told before the observers.
    void Update(int code, void*) override
    {
        codes.push_back(code);
        viewsToldBefore.push_back(m_view.toolChanges);
    }
    std::vector<int> codes;
    std::vector<int> viewsToldBefore;

private:
    const KeyView& m_view;
};

class Unit : public GameAnimForce {
public:
    void BeginMove() override {}
};

// Each call passes one unit's own links, so both ends of a relation have to be given: when one
// unit names another as next, the other names it as previous in its own call.
void Link(GameAnimForce& unit, GameAnimForce* superior, GameAnimForce* previous, GameAnimForce* next,
          GameAnimForce* firstSubordinate = nullptr)
{
    unit.GetData().SetOrganisationLinks(superior, previous, next, firstSubordinate);
}

class MapToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpToolMessages();
        // The two counters are static and would otherwise carry numbers over from an earlier test.
        ToolState::TaskCounter() = 0;
        ToolState::WayPointCounter() = 0;
    }
    void TearDown() override
    {
        // The active tool and the selection are shared through global access, so both are put back
        // here for the next test.
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        PumpToolMessages();
    }
    // Takes the tools' own key codes, not the system's virtual keys, so this path skips the
    // translation that the tool view does.
    ToolEvent KeyEvent(int32_t code, bool shift = false, bool control = false)
    {
        ToolEvent event;
        event.keyCode = code;
        event.shift = shift ? 1 : 0;
        event.control = control ? 1 : 0;
        event.view = &view;
        return event;
    }
    bool Press(int32_t code, bool shift = false, bool control = false)
    {
        // The active tool is looked up for every press, because the press before may have switched
        // it. The call goes straight to the tool, outside any message dispatch, which matters for
        // when a replaced tool is freed. The answer tells whether the key was used.
        return maptools::GetActiveTool()->OnKeyDown(KeyEvent(code, shift, control));
    }
    // The down message is a parameter so that the second click of a pair can arrive as a
    // double-click message.
    void Click(uint32_t down, uint32_t up, int32_t x, int32_t y)
    {
        platform::SendMessage(view.Handle(), down, 0, platform::MakeLParam(x, y));
        platform::SendMessage(view.Handle(), up, 0, platform::MakeLParam(x, y));
        PumpToolMessages();
    }
    // Past the double-click time, so that the next click starts afresh.
    void Wait()
    {
        // 600 ms is more than the 500 of the double-click time, so a waiting single click is
        // delivered as well.
        clock.Advance(600);
        PumpToolMessages();
    }
    static ToolSelections& Selection() { return ToolSelections::GetInstance(); }
    // The objects in the order in which they were selected, as pointers, so that comparisons test
    // identity.
    static std::vector<const ToolSelectable*> Selected()
    {
        std::vector<const ToolSelectable*> objects;
        for (const ToolSelectedObject& record : Selection().GetSelectedForces())
            objects.push_back(record.GetObject());
        return objects;
    }

    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    KeyView view;
};

// ---------------------------------------------------------------- switches

class CountingFactory : public Win32ToolFactory {
public:
    // Counts the request and then makes the ordinary tool, so behaviour does not change.
    std::unique_ptr<ToolState> CreateMagTool() override
    {
        ++mags;
        return Win32ToolFactory::CreateMagTool();
    }
    int mags = 0;
};

TEST_F(MapToolsTest, EverySwitchNotifiesOnceAfterTheViewsAndTheTemporaryToolFollowsAlt)
{
    NoticeRecorder notices(view);
    maptools::SelectTool(ToolArrow::kCode);
    EXPECT_EQ(notices.codes, (std::vector<int>{maptools::kToolChanged}));
    // One notice, and at that moment the view had heard of one change: the views come first.
    EXPECT_EQ(notices.viewsToldBefore, (std::vector<int>{1}));

    // Alt twice: the first saved tool stays saved, with no second switch.
    ASSERT_TRUE(Press(ToolState::kAltKey));
    const ToolState* saved = maptools::GetSavedTool();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetToolCode(), ToolArrow::kCode);
    // The second press finds a tool already saved and does nothing more. Saving again would put
    // the zoom tool in the saved place and lose the selection tool.
    ASSERT_TRUE(Press(ToolState::kAltKey));
    EXPECT_EQ(maptools::GetSavedTool(), saved);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolMag::kCode);
    EXPECT_EQ(notices.codes.size(), 2u);

    // The line-of-sight tool chosen while Alt holds the zoom tool: the saved
    // tool goes, and releasing Alt changes nothing.
    maptools::SelectTool(9);
    EXPECT_EQ(maptools::GetSavedTool(), nullptr);
    // The release arrives with nothing saved. It must not bring back the selection tool over the
    // choice of tool 9.
    maptools::GetActiveTool()->OnKeyUp(KeyEvent(ToolState::kAltKey));
    EXPECT_EQ(maptools::GetActiveToolCode(), 9);
    EXPECT_EQ(notices.codes.size(), 3u);
    EXPECT_EQ(notices.viewsToldBefore, (std::vector<int>{1, 2, 3}));

    // A route kind and codes without a tool of their own keep the active tool.
    Selection().SetRouteDisplay(std::make_unique<ToolPathDisplay>());
    // Read beforehand, because the earlier switches have raised the count as well.
    const int resets = view.resets;
    // Stops halfway: the gestures are ended and the route display is dropped, but without a
    // terrain table there is neither a new tool nor a notice.
    maptools::SelectPathTool(0, 1);  // no map, so no terrain table
    EXPECT_EQ(maptools::GetActiveToolCode(), 9);
    EXPECT_EQ(notices.codes.size(), 3u) << "no notice before the terrain table";
    EXPECT_EQ(view.resets, resets + 1) << "the gestures ended all the same";
    EXPECT_EQ(Selection().GetRouteDisplay(), nullptr);
    for (int32_t code : {4, 5, 11, 99}) {
        maptools::SelectTool(code);
        EXPECT_EQ(maptools::GetActiveToolCode(), 9) << code;
    }
    // 3 notices so far plus one for each of the four codes.
    EXPECT_EQ(notices.codes.size(), 7u) << "a switch to the same tool is still announced";

    // Each code's tool, made by the registered factory.
    CountingFactory factory;
    // Constructing the factory was enough to put it in use. The list holds code 2 once, hence one
    // zoom tool counted below.
    for (int32_t code : {1, 2, 3, 8, 9, 10, 12, 13, 14}) {
        maptools::SelectTool(code);
        EXPECT_EQ(maptools::GetActiveToolCode(), code);
    }
    EXPECT_EQ(factory.mags, 1);
    maptools::SelectTool(ToolAirStrike::kCode);
    EXPECT_NE(dynamic_cast<ToolAirStrike*>(maptools::GetActiveTool()), nullptr);
    EXPECT_EQ(maptools::GetActiveTool()->GetCursorCode(), 5);
    maptools::SelectNewTaskTool(3);
    ASSERT_NE(dynamic_cast<ToolNewTask*>(maptools::GetActiveTool()), nullptr);
    EXPECT_EQ(static_cast<ToolNewTask*>(maptools::GetActiveTool())->GetTaskType(), 3);
    const std::unique_ptr<ToolPathDisplay> display =
        ToolFactory::Get().CreatePathDisplay({ZRPoint<int32_t>(1, 2), ZRPoint<int32_t>(3, 4)});
    EXPECT_EQ(display->GetPoints().size(), 2u);
}

// A selection tool that switches tools from its click and then reads itself.
class SwitchingTool : public ToolArrow {
public:
    void OnLeftClick(const ToolEvent&) override
    {
        // The switch replaces the very tool whose handler is running. The next line still reads
        // this object, so it has to be kept alive until the handler has returned.
        maptools::SelectTool(ToolDrag::kCode);
        codeAfterSwitch = GetToolCode();
        retiredDuringHandler = maptools::RetiredToolCount();
    }
    // Static, because the factory makes the tool and the tool is gone by the time the test reads
    // the results.
    static inline int32_t codeAfterSwitch = 0;
    static inline size_t retiredDuringHandler = 0;
};

class SwitchingFactory : public Win32ToolFactory {
public:
    // Replaces one kind of tool; the others are made as usual.
    std::unique_ptr<ToolState> CreateArrowTool() override { return std::make_unique<SwitchingTool>(); }
};

TEST_F(MapToolsTest, AToolThatSwitchesInItsOwnHandlerLivesUntilTheEventHasReturned)
{
    {
        // Needed just for the switch. The tool it made stays active after the factory has gone at
        // the end of the block.
        SwitchingFactory factory;
        maptools::SelectTool(ToolArrow::kCode);
    }
    // Goes through the window, so the switch happens inside a dispatch. The replaced tool waits in
    // the retired list, 1 entry during the handler, and is freed when the dispatch returns.
    Click(msg::LButtonDown, msg::LButtonUp, 100, 100);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolDrag::kCode);
    EXPECT_EQ(SwitchingTool::codeAfterSwitch, ToolArrow::kCode);
    EXPECT_EQ(SwitchingTool::retiredDuringHandler, 1u);
    EXPECT_EQ(maptools::RetiredToolCount(), 0u) << "emptied once the dispatch returned";

    // L switches in the key handler's first step, which goes on to the rest.
    maptools::SelectTool(ToolArrow::kCode);
    platform::SendMessage(view.Handle(), msg::KeyDown, 'L', 1);
    EXPECT_EQ(maptools::GetActiveToolCode(), 9);
    EXPECT_EQ(maptools::RetiredToolCount(), 0u);
    // Outside any dispatch the tool switched away waits for the next switch
    // or dispatch: its caller may still be inside it.
    maptools::SelectTool(ToolArrow::kCode);
    EXPECT_EQ(maptools::RetiredToolCount(), 1u);
    // Still 1 and not 2: this switch frees the tool left by the last one and leaves behind the one
    // it replaces.
    maptools::SelectTool(ToolArrow::kCode);
    EXPECT_EQ(maptools::RetiredToolCount(), 1u);
    // Any message passing through the view is a dispatch, and its end empties the list even though
    // this release switches nothing.
    platform::SendMessage(view.Handle(), msg::KeyUp, 'L', 0xC0000001u);
    EXPECT_EQ(maptools::RetiredToolCount(), 0u);
}

// ---------------------------------------------------------------- keys

TEST_F(MapToolsTest, RepeatsAreIgnoredAndTheFilterIconAndOptionKeysStep)
{
    maptools::SelectTool(ToolArrow::kCode);
    ToolEvent held = KeyEvent('2');
    // A repeat is refused before its key is looked at; otherwise '2' would have set the filter to
    // 1.
    held.repeat = true;
    EXPECT_FALSE(maptools::GetActiveTool()->OnKeyDown(held));
    EXPECT_EQ(view.GetUnitFilter(), 0);

    std::vector<int32_t> filters;
    // Keys 4 and 8 each alternate between two filters, 3 and 4, and 8 and 9. That is why 4 gives
    // 3, 4, 3, and why 5 to 7 give their own number while 9 gives 10.
    for (int32_t key : {'4', '4', '4', '8', '8', '1', '2', '3', '5', '6', '7', '9', '0', '-', '=', '\\'}) {
        EXPECT_TRUE(Press(key));
        filters.push_back(view.GetUnitFilter());
    }
    EXPECT_EQ(filters, (std::vector<int32_t>{3, 4, 3, 8, 9, 0, 1, 2, 5, 6, 7, 10, 11, 12, 13, 14}));
    Unit unit;
    Selection().Select(&unit, 4);
    Press('5');
    EXPECT_FALSE(Selection().HasSelection(1)) << "a filter key clears the selection";

    struct IconCase {
        int32_t from;
        int32_t key;
        int32_t to;
    };
    const int32_t f1 = ToolState::kF1Key;
    // Three of the keys step through a group and enter it at its start from outside: f1 + 4 goes
    // 4, 5 and back, f1 + 5 goes 6, 7, 8 and back, and f1 + 6 runs from 9 to 13 and back to 9. So
    // 2 becomes 9, and 13 becomes 9 too. f1 and f1 + 3 set one type directly, and f1 + 10 is taken
    // but changes nothing.
    for (const IconCase& c : std::vector<IconCase>{{13, f1 + 6, 9},
                                                   {2, f1 + 6, 9},
                                                   {9, f1 + 6, 10},
                                                   {12, f1 + 6, 13},
                                                   {4, f1 + 4, 5},
                                                   {5, f1 + 4, 4},
                                                   {0, f1 + 4, 4},
                                                   {6, f1 + 5, 7},
                                                   {7, f1 + 5, 8},
                                                   {8, f1 + 5, 6},
                                                   {9, f1, 0},
                                                   {9, f1 + 3, 3},
                                                   {9, f1 + 10, 9}}) {
        view.SetSymbolType(c.from);
        EXPECT_TRUE(Press(c.key));
        EXPECT_EQ(view.GetSymbolType(), c.to) << c.from << " key " << c.key;
    }
    EXPECT_TRUE(Press(f1 + 11));

    // Three sizes in a ring: from the last, 2, the key goes to 0 and then to 1.
    view.SetIconSizeChoice(2);
    Press('`');
    EXPECT_EQ(view.GetIconSizeChoice(), 0);
    Press('`');
    EXPECT_EQ(view.GetIconSizeChoice(), 1);
    // The grid and the objectives are compared with their earlier values, so the test does not
    // depend on how the view starts.
    const bool grid = view.GetGrid();
    const bool objectives = view.GetObjectives();
    // Set to false first to show that U does more than flip one flag: turning the units back on
    // turns the eliminated ones on too.
    view.SetEliminatedUnits(false);
    Press('G');
    Press('J');
    Press('U');
    EXPECT_NE(view.GetGrid(), grid);
    EXPECT_NE(view.GetObjectives(), objectives);
    EXPECT_FALSE(view.GetUnits());
    EXPECT_FALSE(view.GetEliminatedUnits());
    Press('U');
    EXPECT_TRUE(view.GetUnits());
    EXPECT_TRUE(view.GetEliminatedUnits());
    // Without a game the game's keys are taken and do nothing.
    for (int32_t key : std::vector<int32_t>{' ', ',', '.', ToolState::kHomeKey, ToolState::kPageUpKey})
        EXPECT_TRUE(Press(key)) << key;
    EXPECT_FALSE(Press(9)) << "Tab outside a game is any other key";
}

TEST_F(MapToolsTest, EscapeWaitsWhileAltHoldsTheZoomToolAndReturnsToTheSelectionToolAfter)
{
    // Starts from tool 9 and not the selection tool, so that a switch wrongly made by Escape under
    // the Alt tool would show when Alt is released.
    maptools::SelectTool(9);
    // Sent as a window message, so the view's translation from virtual key to tool key is covered
    // too. Bit 29 of the data says that Alt is held.
    platform::SendMessage(view.Handle(), msg::SysKeyDown, platform::vk::Menu, 0x20000001);
    ASSERT_EQ(maptools::GetActiveToolCode(), ToolMag::kCode);
    platform::SendMessage(view.Handle(), msg::KeyDown, platform::vk::Escape, 1);
    platform::SendMessage(view.Handle(), msg::KeyUp, platform::vk::Escape, 0xC0000001u);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolMag::kCode) << "Escape neither switches nor ends the Alt tool";
    platform::SendMessage(view.Handle(), msg::SysKeyUp, platform::vk::Menu, 0xE0000001u);
    EXPECT_EQ(maptools::GetActiveToolCode(), 9);
    // With Alt released the same key now switches. The saved tool is what held it back before.
    platform::SendMessage(view.Handle(), msg::KeyDown, platform::vk::Escape, 1);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    EXPECT_TRUE(Press(ToolState::kEscapeKey)) << "the selection tool stays";
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
}

TEST_F(MapToolsTest, TheLetterCommandsSendTheirNoticesAndARefusedTaskHotKeyAnswersFalse)
{
    maptools::SelectTool(ToolArrow::kCode);
    NoticeRecorder notices(view);
    Unit first;
    Unit second;
    // H gives its notice when exactly one unit is selected, so of the three presses the middle one
    // counts.
    Press('H');  // nothing selected
    Selection().Select(&first, 4);
    Press('H');
    Selection().Select(&second, 4);
    Press('H');  // two units: no notice
    EXPECT_EQ(view.GetEnemyDisplay(), 3);
    for (int32_t key : {'I', 'O', 'Q', 'N'})
        EXPECT_TRUE(Press(key));
    // Five notices from seven presses: one from H, then one each from I, O, Q and N, in that
    // order.
    EXPECT_EQ(notices.codes, (std::vector<int>{maptools::kOrdersKey, maptools::kEnemyDisplayKey,
                                               maptools::kForceTreeKey, maptools::kSummaryKey,
                                               maptools::kForceSummaryKey}));
    EXPECT_EQ(view.GetEnemyDisplay(), 0) << "3 steps round to 0";
    ASSERT_FALSE(Selection().GetSelectedForces().empty());
    EXPECT_EQ(Selection().GetSelectedForces().front().GetKind(), 17) << "O picks the first unit again";
    EXPECT_EQ(Selection().GetSelectedForces().front().GetObject(), &first);

    // The units here can take no task: the hot key is refused.
    EXPECT_FALSE(Press('A'));
    EXPECT_FALSE(Press('M'));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    EXPECT_EQ(notices.codes.size(), 5u);

    // The two hot-key tables: S is the air strike in the game and Secure in
    // the editor, where Move has none.
    EXPECT_EQ(maptools::GetToolHotKey(8), 'S');
    EXPECT_EQ(maptools::GetToolHotKey(13), 'T');
    EXPECT_EQ(maptools::GetToolHotKey(1), 0);
    // The second argument chooses the table, true for the editor's, and 0 means that the task has
    // no key there. Task 16 has a different letter in each, E and N.
    EXPECT_EQ(maptools::GetTaskHotKey(0, false), 'M');
    EXPECT_EQ(maptools::GetTaskHotKey(0, true), 0);
    EXPECT_EQ(maptools::GetTaskHotKey(4, true), 'S');
    EXPECT_EQ(maptools::GetTaskHotKey(16, false), 'E');
    EXPECT_EQ(maptools::GetTaskHotKey(16, true), 'N');
    EXPECT_EQ(maptools::GetTaskHotKey(26, false), 0);
}

// Three siblings under one superior, linked as the force tree shows them.
class SiblingsTest : public MapToolsTest {
protected:
    void SetUp() override
    {
        MapToolsTest::SetUp();
        // The superior is given only its first subordinate; b and c are reached from a through the
        // next links.
        Link(superior, nullptr, nullptr, nullptr, &a);
        Link(a, &superior, nullptr, &b);
        Link(b, &superior, &a, &c);
        Link(c, &superior, &b, nullptr);
        // Beyond the window's right edge at zoom 3.
        for (GameAnimForce* unit : {&superior, &a, &b, &c})
            unit->SetMovement(ZRPoint<int32_t>(4000, 4000), ZRPoint<int32_t>(4000, 4000));
        maptools::SelectTool(ToolArrow::kCode);
    }
    // Clears first, because Select adds to what is selected. Kind 4 serves for most tests, and the
    // enemy pictures are picked as kind 5.
    void Pick(GameAnimForce& unit, int32_t kind = 4)
    {
        Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        Selection().Select(&unit, kind);
    }
    Unit superior;
    Unit a;
    Unit b;
    Unit c;
};

TEST_F(SiblingsTest, TheArrowsStepThroughSiblingsSuperiorAndSubordinates)
{
    // The first sibling has no previous link, so stepping left has to go to the far end of the
    // chain, c.
    Pick(a);
    ASSERT_TRUE(Press(ToolState::kLeftKey));
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&c})) << "before the first comes the last";
    Pick(a);
    Press(ToolState::kLeftKey, true);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&a, &c})) << "Shift adds it";
    Pick(c);
    Press(ToolState::kRightKey);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&a})) << "after the last comes the first";
    b.Hide();
    Pick(a);
    Press(ToolState::kRightKey);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&c})) << "a unit the view hides is stepped over";
    b.Show();
    // c is still selected here, so Up leads to its superior, and Down from there leads to the
    // first subordinate, a.
    Press(ToolState::kUpKey);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&superior}));
    Press(ToolState::kDownKey);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&a}));
    Pick(superior);
    Selection().Select(&b, 4);
    view.centred = ZRPoint<int32_t>(-1, -1);
    // Each selected unit adds its subordinates: the superior brings a, b and c, and b brings none.
    // b is selected already and is not added twice, which leaves superior, b, a, c.
    Press(ToolState::kDownKey, true);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&superior, &b, &a, &c}));
    EXPECT_EQ(view.centred, ZRPoint<int32_t>(-1, -1)) << "several selected: the view stays";
    Pick(a);
    Press(ToolState::kRightKey);
    EXPECT_EQ(view.centred, ZRPoint<int32_t>(4000, 4000)) << "one unit: kept visible";
}

TEST_F(SiblingsTest, AnEnemyPictureStepsOverHiddenEntriesAndStopsAfterOneRound)
{
    // A hidden code on the data, not Hide() on the picture. Stepping right from a passes b and
    // lands on c, and the selection keeps kind 5.
    b.GetData().SetHiddenCode(2);
    Pick(a, 5);
    Press(ToolState::kRightKey);
    ASSERT_EQ(Selected(), (std::vector<const ToolSelectable*>{&c}));
    EXPECT_EQ(Selection().GetSelectedForces().front().GetKind(), 5);
    Press(ToolState::kLeftKey);
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&a}));

    // With b and c both hidden the walk comes back round to a. It has to notice that and stop, or
    // it would circle for ever.
    c.GetData().SetHiddenCode(2);
    Pick(a, 5);
    ASSERT_TRUE(Press(ToolState::kRightKey));
    EXPECT_EQ(Selected(), (std::vector<const ToolSelectable*>{&a})) << "every sibling hidden: nothing to step to";
}

TEST_F(MapToolsTest, ControlDownWalksTheWayPointsOfTheUnitsTasksAndEndsWhenThereAreNone)
{
    maptools::SelectTool(ToolArrow::kCode);
    // Declared before the markers that are given their addresses, and so destroyed after them.
    GameTask first;
    GameTask second;
    first.SetStartTime(ZRDateTime(100));
    second.SetStartTime(ZRDateTime(200));
    first.SetWaypoints({ZRPoint<int32_t>(4000, 100), ZRPoint<int32_t>(4100, 100), ZRPoint<int32_t>(4200, 100)});
    second.SetWaypoints({ZRPoint<int32_t>(100, 900), ZRPoint<int32_t>(200, 900)});
    CPtr<GameAnimTask> a(new GameAnimTask(&first, 0));
    CPtr<GameAnimTask> b(new GameAnimTask(&second, 0));
    a->RefreshWayPoints();
    b->RefreshWayPoints();
    ASSERT_EQ(a->GetWayPoints().size(), 3u);
    Unit unit;
    // Handed over in the wrong order on purpose: b starts at 200 and a at 100.
    unit.SetTasks({b, a});  // put in order of their starts by the key
    Selection().Select(&unit, 4);

    std::vector<std::string> walk;
    for (int i = 0; i < 5; ++i) {
        Press(ToolState::kDownKey, false, true);
        // Each press replaces the selected way-point, so there is one record however often the key
        // is pressed.
        const std::vector<ToolSelectedObject>& objects = Selection().GetSelectedTaskObjects();
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].GetKind(), 10);
        // The record is turned back into its way-point and looked up by address, which gives short
        // names such as "b0" for the second task's first point.
        const GameAnimWayPoint* point = ToolSelectedWayPoint::WayPointOf(objects[0]);
        for (const auto& [name, marker] : {std::pair{"a", a}, std::pair{"b", b}})
            for (size_t n = 0; n < marker->GetWayPoints().size(); ++n)
                if (marker->GetWayPoints()[n].Get() == point)
                    walk.push_back(name + std::to_string(n));
    }
    // The first press lands on a's second point. The walk then runs through the rest of a and all
    // of b, and reaches a0 after it has wrapped round.
    EXPECT_EQ(walk, (std::vector<std::string>{"a1", "a2", "b0", "b1", "a0"}));
    EXPECT_EQ(view.centred, a->GetWayPoints()[0]->GetData().GetLocation()) << "the way-point kept in view";

    // Tasks without way-points: the walk ends and selects nothing.
    GameTask empty;
    CPtr<GameAnimTask> none(new GameAnimTask(&empty, 0));
    none->RefreshWayPoints();
    Unit idle;
    // Two entries, so that there is a next task to go on to. With no way-point in either, the
    // search must give up after one round.
    idle.SetTasks({none, none});
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    Selection().Select(&idle, 4);
    EXPECT_TRUE(Press(ToolState::kDownKey, false, true));
    EXPECT_TRUE(Selection().GetSelectedTaskObjects().empty());
}

// ---------------------------------------------------------------- zoom tool

TEST_F(MapToolsTest, TheZoomToolStepsAboutTheClickWithinItsLimitsAndOpensNoPopup)
{
    maptools::SelectTool(ToolMag::kCode);
    EXPECT_EQ(maptools::GetActiveTool()->GetCursorCode(), 1);
    view.SetScaleStep(3);
    Click(msg::LButtonDown, msg::LButtonUp, 100, 50);
    // The point is converted with the scale before the zoom: 100 << 3 is 800 and 50 << 3 is 400.
    // The left button goes one step closer, from 3 to 2.
    EXPECT_EQ(view.zooms, (std::vector<std::string>{"2@800,400"}));
    Wait();
    // The double click zooms in twice: the click, then the double click.
    view.SetScaleStep(3);
    // The first click does not wait to see whether a second follows: it zooms from 3 to 2 at once,
    // and the double click then goes from 2 to 1.
    Click(msg::LButtonDown, msg::LButtonUp, 100, 50);
    Click(msg::LButtonDblClk, msg::LButtonUp, 100, 50);
    EXPECT_EQ(view.GetScaleStep(), 1) << "two levels on a double click";
    Wait();
    Click(msg::LButtonDown, msg::LButtonUp, 100, 50);
    EXPECT_EQ(view.GetScaleStep(), 1) << "no closer than 1";
    Wait();
    view.zooms.clear();
    view.SetScaleStep(5);
    // The right button goes one step farther. At scale 5 the point is 10 << 5 = 320 and 20 << 5 =
    // 640.
    Click(msg::RButtonDown, msg::RButtonUp, 10, 20);
    EXPECT_EQ(view.zooms, (std::vector<std::string>{"6@320,640"}));
    Wait();
    Click(msg::RButtonDown, msg::RButtonUp, 10, 20);
    EXPECT_EQ(view.GetScaleStep(), 6) << "no farther than 6";
    EXPECT_EQ(view.popups, 0) << "the right click replaces the terrain pop-up";

    // The scroll tool drags with the left button as every tool does with the right.
    maptools::SelectTool(ToolDrag::kCode);
    // This tool shows the panning cursor before any drag has begun; the others show it while they
    // pan.
    EXPECT_EQ(maptools::GetActiveTool()->GetCursorCode(), ToolState::kPanCursor);
}

// ---------------------------------------------------------------- a game

// Every unit of a force tree, in the walk's order.
class TreeUnits : public ForceGroupProcessFunction {
public:
    // The answer false lets the walk go on, so the whole tree is collected, starting with the
    // headquarters.
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        units.push_back(force);
        return false;
    }
    std::vector<ScenRealForce*> units;
};

// One play of the demo for every key and tool that needs a running game.
TEST_F(MapToolsTest, InTheDemoGameTheSpeedTabAndAirStrikeCommandsWork)
{
    documenttest::ProgramFolder folder;
    // Declared before the document, so it is still there when the document is destroyed.
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(folder.Demo());
    ScenHumanPlayer* human = nullptr;
    // Ends at the first command with the wanted name, since human is then set.
    for (CPodClassIterator<ScenCommand> it(*document->GetScenarioDatabase()); !it.AtEnd() && !human; it.Next())
        if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ") {
            // The player is added to the scenario database before the local pointer goes out of
            // scope; human is used long after that.
            CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
            document->GetScenarioDatabase()->Add(player.Get());
            player->SetName("78th Infantry Division HQ");
            player->SetCommand(it.Current());
            human = player.Get();
        }
    ASSERT_NE(human, nullptr);
    document->LoadGame(human, false);
    ASSERT_TRUE(ScenarioDocument::CurrentIsGame());
    maptools::SelectTool(ToolArrow::kCode);

    // Space pauses and resumes; comma and full stop step within 0 to 4.
    std::vector<int32_t> speeds;
    for (int32_t key : {',', ' ', ' ', '.', '.', '.', '.', '.', ','}) {
        EXPECT_TRUE(Press(key));
        speeds.push_back(document->GetLocalSpeed());
    }
    // The opening comma cannot go below 0. Space goes from 0 to 2 and back to 0. Five full stops
    // give 1, 2, 3, 4 and 4 again, held at the top, and the last comma gives 3.
    EXPECT_EQ(speeds, (std::vector<int32_t>{0, 2, 0, 1, 2, 3, 4, 4, 3}));
    // The keys left the speed at 3; at 0 the game stands still while plans and selections are
    // compared.
    document->SetGameSpeed(0);

    // Shift+Tab: the most senior unit free of orders, then on in seniority
    // order, and round to the first.
    GamePlan* plan = document->GetGamePlan();
    ASSERT_NE(plan, nullptr);
    TreeUnits tree;
    plan->GetGroup(GamePlan::kCommandTreeGroup).Apply(tree, false, nullptr);
    std::vector<std::unique_ptr<GameAnimForce>> made;
    std::vector<ScenRealForce*> ordered;
    // The selection holds map pictures, so each unit without one gets a plain one here. The vector
    // owns these, while the units merely point at them, so the pointers are taken back at the end
    // of the test.
    for (ScenRealForce* unit : tree.units) {
        if (!unit->GetAnimForce())
            made.push_back(std::make_unique<Unit>());
        if (!unit->GetAnimForce()) {
            made.back()->SetForce(unit);
            unit->SetAnimForce(made.back().get());
        }
        ASSERT_EQ(plan->FindTaskForForce(unit), nullptr) << "the demo starts without the player's orders";
        if (plan->GetGroup(GamePlan::kUnassignedGroup).Contains(unit))
            ordered.push_back(unit);
    }
    // With fewer than two units, stepping on and wrapping round would prove nothing.
    ASSERT_GE(ordered.size(), 2u);
    // Tab without Shift looks for units that do have orders, the opposite of what Shift+Tab does.
    EXPECT_TRUE(Press(9));
    EXPECT_TRUE(Selection().GetSelectedForces().empty()) << "no unit has orders";
    // Stable, so units of equal seniority keep the order of the tree, which the key is expected to
    // follow too.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ScenRealForce* a, const ScenRealForce* b) { return a->IsSeniorTo(b); });
    std::vector<const ToolSelectable*> expected;
    for (ScenRealForce* unit : ordered)
        expected.push_back(unit->GetAnimForce());
    // The first unit once more at the end: one press beyond the last must come back to it.
    expected.push_back(expected.front());
    std::vector<const ToolSelectable*> tabbed;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(Press(9, true));
        ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
        tabbed.push_back(Selection().GetSelectedForces().front().GetObject());
    }
    EXPECT_EQ(tabbed, expected);
    for (ScenRealForce* unit : ordered)
        EXPECT_FALSE(unit->IsSeniorTo(ordered.front()));

    // S chooses the air strike tool only while the side has strikes to call.
    const bool strikes = !document->GetPlayerSide()->GetPlayerAirStrikes().empty();
    EXPECT_TRUE(Press('S'));
    EXPECT_EQ(maptools::GetActiveToolCode(), strikes ? ToolAirStrike::kCode : ToolArrow::kCode);
    EXPECT_FALSE(Press('T')) << "the threats tool is chosen and the key is not used further";
    EXPECT_EQ(maptools::GetActiveToolCode(), 13);

    // Outside the map the strike tool only beeps.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    // Throws away what was logged so far, so that the next comparison sees the beep alone.
    platform::TakeSoundLog();
    maptools::SelectTool(ToolAirStrike::kCode);
    view.SetScaleStep(4);
    const ZRSize<int32_t> size = document->GetMap()->GetSize();
    // While the hold lives, the strikes pile up in the network's queue, which is what lets the
    // counts below rise by exactly one for each.
    const GNNetwork::ActionHold hold(network);
    const size_t queued = network.GetQueuedActionCount();
    // The map's width is divided by 16, its size in pixels at scale 4, and 20 more pixels lead
    // past the right edge.
    const int32_t beyond = (size.GetX() >> 4) + 20;
    Click(msg::LButtonDown, msg::LButtonUp, beyond, 10);
    EXPECT_EQ(platform::TakeSoundLog(), (std::vector<std::string>{"SystemDefault"}));
    EXPECT_EQ(network.GetQueuedActionCount(), queued);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolAirStrike::kCode);
    Wait();
    // With Shift: a click and a double click are two strikes, and the tool stays.
    constexpr platform::WParam kShift = 0x0004;
    // Sent one after another with no time passing, so the second press counts as the double click
    // of the pair. Each of the two calls a strike.
    platform::SendMessage(view.Handle(), msg::LButtonDown, kShift, platform::MakeLParam(100, 100));
    platform::SendMessage(view.Handle(), msg::LButtonUp, kShift, platform::MakeLParam(100, 100));
    platform::SendMessage(view.Handle(), msg::LButtonDblClk, kShift, platform::MakeLParam(100, 100));
    platform::SendMessage(view.Handle(), msg::LButtonUp, kShift, platform::MakeLParam(100, 100));
    PumpToolMessages();
    EXPECT_EQ(network.GetQueuedActionCount(), queued + 2);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolAirStrike::kCode);
    Wait();
    // Without Shift the tool is used once and gives way to the selection tool. The total is 2 + 1
    // = 3.
    Click(msg::LButtonDown, msg::LButtonUp, 100, 100);
    EXPECT_EQ(network.GetQueuedActionCount(), queued + 3);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode) << "back to the selection tool";
    EXPECT_TRUE(platform::TakeSoundLog().empty());

    // Shift+Delete on the headquarters takes the orders of its whole tree,
    // Delete alone only its own.
    ScenRealForce* hq = tree.units[0];
    ScenRealForce* sub = tree.units[1];
    ASSERT_EQ(sub->GetParentForce(), hq);
    // A failed assertion in here leaves just the lambda and not the test, which is one reason why
    // the task is looked up again afterwards.
    const auto give = [&](ScenRealForce* unit) {
        GameTask* task = plan->CreateTask(0, ZRPoint<int32_t>(2000, 2000));
        ASSERT_TRUE(plan->AssignSingleForce(*task, unit));
    };
    give(sub);
    give(hq);
    ASSERT_NE(plan->FindTaskForForce(sub), nullptr);
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    Selection().Select(hq->GetAnimForce(), 4);
    // The subordinate has orders as well at this point, so its task surviving shows that Delete
    // alone stops at the selected unit.
    EXPECT_TRUE(Press(ToolState::kDeleteKey));
    EXPECT_EQ(plan->FindTaskForForce(hq), nullptr);
    EXPECT_NE(plan->FindTaskForForce(sub), nullptr);
    // Orders for the headquarters again, so that both units have something to lose when the whole
    // tree is cleared.
    give(hq);
    EXPECT_TRUE(Press(ToolState::kDeleteKey, true));
    EXPECT_EQ(plan->FindTaskForForce(hq), nullptr);
    EXPECT_EQ(plan->FindTaskForForce(sub), nullptr);
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);

    // Delete on the way-points of the player's orders.
    GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current();
    ASSERT_NE(handler, nullptr);
    // The last point serves as the task's target as well, so the list must not be empty. Adding
    // the task to the handler is what gives it the marker used below.
    const auto order = [&](std::vector<ZRPoint<int32_t>> points) {
        GameTask* task = plan->CreateTask(0, points.back());
        task->SetWaypoints(points);
        handler->AddGameTask(task);
        return task;
    };
    GameTask* three = order({ZRPoint<int32_t>(1000, 1000), ZRPoint<int32_t>(2000, 1000), ZRPoint<int32_t>(3000, 1000)});
    GameAnimTask* marker = three->GetAnimTask();
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->GetWayPoints().size(), 3u);
    const GameAnimWayPoint* first = marker->GetWayPoints()[0].Get();
    // The middle one of three, so that after the deletion there is a way-point before it to
    // select.
    Selection().Select(ToolSelectedWayPoint(marker->GetWayPoints()[1].Get(), 14));
    // The flag is worded as a negative: false means that a data window is open, and the deletion
    // is then refused with a sound.
    datawindows::SetNoDataWindowOpen(false);
    EXPECT_TRUE(Press(ToolState::kDeleteKey));
    EXPECT_EQ(platform::TakeSoundLog(), (std::vector<std::string>{"SystemExclamation"})) << "a task data window is open";
    EXPECT_EQ(three->GetWaypointCount(), 3);
    datawindows::SetNoDataWindowOpen(true);
    EXPECT_TRUE(Press(ToolState::kDeleteKey));
    // Point 2000,1000 is gone and its neighbours keep their order.
    EXPECT_EQ(three->GetWaypoints(), (std::vector<ZRPoint<int32_t>>{ZRPoint<int32_t>(1000, 1000), ZRPoint<int32_t>(3000, 1000)}));
    ASSERT_EQ(Selection().GetSelectedTaskObjects().size(), 1u);
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(Selection().GetSelectedTaskObjects()[0]), first)
        << "the way-point before the one removed";

    // Two orders of one way-point each, both selected: a game cancels such an
    // order and its way-point stays, yet the deletion ends with the records.
    GameTask* lone = order({ZRPoint<int32_t>(5000, 5000)});
    GameTask* other = order({ZRPoint<int32_t>(6000, 5000)});
    // The way-point selected after the last deletion would otherwise be a third record.
    Selection().Clear(ToolSelections::kClearTaskObjects);
    Selection().Select(ToolSelectedWayPoint(lone->GetAnimTask()->GetWayPoints()[0].Get(), 14));
    Selection().Select(ToolSelectedWayPoint(other->GetAnimTask()->GetWayPoints()[0].Get(), 14));
    ASSERT_EQ(Selection().GetSelectedTaskObjects().size(), 2u);
    // The way-points stay in their orders, so the loop cannot wait for them to disappear; it has
    // to take each record off the selection itself, or it would find the same one again.
    EXPECT_TRUE(Press(ToolState::kDeleteKey));
    EXPECT_TRUE(Selection().GetSelectedTaskObjects().empty());
    EXPECT_EQ(lone->GetWaypointCount(), 1) << "cancelled, as the plan does in a game";

    platform::SetSoundBackend(platform::SoundBackend::None);
    // Cleared while the pictures still exist, since the selection points at them.
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    // The pictures made here are destroyed before the document, which was declared earlier. The
    // units in the document would be left pointing at freed pictures if the links were not cut.
    for (const std::unique_ptr<GameAnimForce>& unit : made)
        if (ScenBaseForce* force = unit->GetForce())
            force->SetAnimForce(nullptr);
    document->StopGame();
}

} // namespace
