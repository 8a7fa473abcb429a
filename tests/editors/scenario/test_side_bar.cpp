// The editor's side bar on the demo: its columns, the tabbed pages and what
// each creation failure leaves; the scenario page's timings, its commit and
// save; the intelligence palette and the selected-side display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32GameDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/EstabTreeCtrl.h"
#include "editors/scenario/PWIntelEditPalette.h"
#include "editors/scenario/PWPaletteTab.h"
#include "editors/scenario/PWScenarioDataPalette.h"
#include "editors/scenario/PlotwrightResources.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailyAirEvent.h"
#include "foundation/pod/PodContainers.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;

// The window must have a parent, because Parent() is dereferenced. Only the top left corner is
// converted from screen to parent coordinates; the width and height carry over, so the result
// compares directly with the layout rectangles in the tests.
platform::Rect PlacedIn(const platform::Window& window)
{
    const platform::Rect r = platform::GetWindowRect(window);
    const platform::Point corner = platform::ScreenToClient(*window.Parent(), {r.left, r.top});
    return {corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
}

// A null pointer or a window that was never created counts as not visible, so callers can pass the
// result of Child() unchecked.
bool Visible(const platform::Window* window)
{
    return window && window->IsCreated() && platform::IsWindowVisible(*window);
}

// Searches direct children only, not their descendants, and returns the first one with the id, or
// nullptr when there is none.
platform::Window* Child(platform::Window& parent, int id)
{
    for (platform::Window* child : parent.Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// The point is in the window's own client coordinates and is turned into screen coordinates for
// the injected input. Move, press and release are all queued before the single Pump, so the
// effects of the click can be checked as soon as this returns.
void ClickAt(PlotwrightSession& session, platform::Window& window, platform::Point client)
{
    const platform::Point at = platform::ClientToScreen(window, client);
    platform::InjectMouseMove(at);
    platform::InjectMouseButton(platform::MouseButton::Left, true, at);
    platform::InjectMouseButton(platform::MouseButton::Left, false, at);
    session.Pump();
}

// Binary mode keeps line ends as they are on disk, so two results are equal only when the files
// match byte for byte. A file that cannot be opened gives an empty string.
std::string SideBarFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SideBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        bar = session.Frame()->GetSideBar();
        ASSERT_NE(bar, nullptr);
        tab = bar->GetPaletteTab();
        ASSERT_TRUE(tab && tab->IsCreated());
        data = tab->GetDataPalette();
        ASSERT_TRUE(data && data->IsCreated());
        scenario = session.Document()->GetScenario();
    }
    // The id must belong to an edit box placed directly on the Scenario page: the check reports a
    // wrong id, but the pointer is dereferenced all the same.
    platform::EditControl& Edit(int id)
    {
        auto* edit = dynamic_cast<platform::EditControl*>(Child(*data, id));
        EXPECT_NE(edit, nullptr) << id;
        return *edit;
    }
    std::string Text(int id) { return Child(*data, id)->Text(); }
    // What the user types: the whole text of the edit replaced.
    void Type(int id, const std::string& text)
    {
        // Pumping after the text is set lets the page finish its reaction, such as recomputing the
        // other timings, before the caller reads the result.
        Edit(id).SetWindowText(text);
        session.Pump();
    }
    static std::string DateText(const ZRDateTime& t)
    {
        std::string text;
        t.GetDateTimeText(text);
        return text;
    }
    bool ApplyEnabled() { return platform::IsWindowEnabled(Child(*data, PWScenarioDataPalette::kApplyTimings)->Handle()); }
    // Asks for the colours through the same CtlColorEdit message that painting uses, so nothing
    // has to be drawn or read from pixels. The small image exists only to supply a device context.
    // The query starts from black on white, so an edit that the page does not recolour answers
    // black.
    platform::Color TextColour(int id)
    {
        platform::Image scratch(4, 4);
        platform::DeviceContext dc(scratch);
        return platform::AskControlColours(Edit(id), platform::msg::CtlColorEdit, dc, platform::RGB(0, 0, 0),
                                           platform::RGB(255, 255, 255))
            .text;
    }

    PlotwrightSession session;
    // These pointers are borrowed from the session and belong to the document opened in SetUp. A
    // test that closes and reopens must fetch the side bar, the page and the scenario again from
    // the session.
    PWSideBar* bar = nullptr;
    PWPaletteTab* tab = nullptr;
    PWScenarioDataPalette* data = nullptr;
    ScenScenario* scenario = nullptr;
};

TEST_F(SideBar, TheColumnsStackWithTwoPixelGapsAndTheTabbedPagesEndAt688)
{
    EXPECT_EQ(bar->GetBarWidth(), 260);
    // The overview takes 130 pixels under a gap of 2, so the zoom palette starts at 2 + 130 + 2 =
    // 134. It is 24 high and ends at 158, which puts the tab at 160.
    EXPECT_EQ(PlacedIn(*bar->GetZoomPalette()), (platform::Rect{2, 134, 130, 158}));
    // the tab: 688 less the overview, the zoom palette and three gaps
    EXPECT_EQ(PlacedIn(*tab), (platform::Rect{2, 160, 258, 688}));
    // The left column's extent is the bottom edge of the tab, the last window in it.
    EXPECT_EQ(bar->GetLeftColumn(), 688);
    EXPECT_EQ(tab->Id(), PWPaletteTab::kControlId);
    EXPECT_EQ(tab->GetTabControl().Id(), PWPaletteTab::kTabControlId);
    // the right column: tools, then the intelligence palette and the side, 2 pixels apart
    const platform::Rect tools = PlacedIn(*bar->GetToolPalette());
    const platform::Rect intel = PlacedIn(*bar->GetIntelEditPalette());
    const platform::Rect side = PlacedIn(*bar->GetSideSelected());
    // The zoom palette spans 2 to 130, so the right column begins exactly where it ends, with no
    // gap between them.
    EXPECT_EQ(intel.left, 130);
    EXPECT_EQ(intel.top, tools.bottom + 2);
    EXPECT_EQ(side.left, 130);
    EXPECT_EQ(side.top, intel.bottom + 2);
    EXPECT_EQ(bar->GetRightColumn(), side.bottom);
    EXPECT_TRUE(Visible(bar->GetIntelEditPalette()));
    EXPECT_TRUE(Visible(bar->GetSideSelected()));
    // the pages lie below the tabs
    platform::TabControl& tabs = tab->GetTabControl();
    EXPECT_EQ(tab->GetPageOffset(), tabs.GetItemRect(0).Height() + 4);
    // Pages are measured whether or not they are showing, since all three are laid out at
    // creation. The casts give the braced list a single element type, without which the loop would
    // not compile.
    for (platform::Window* page : {static_cast<platform::Window*>(data), tab->GetForceTree(),
                                   static_cast<platform::Window*>(tab->GetEstabTree())})
        {
        const platform::Rect r = PlacedIn(*page);
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, tab->GetPageOffset());
    }
}

TEST_F(SideBar, OnePageShowsAtATimeAndTheTabsNeverTakeTheFocus)
{
    platform::TabControl& tabs = tab->GetTabControl();
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetItemText(0), "Scenario");
    EXPECT_EQ(tabs.GetItemText(1), "Units");
    EXPECT_EQ(tabs.GetItemText(2), "Estabs");
    const std::vector<platform::Window*> pages{data, tab->GetForceTree(), tab->GetEstabTree()};
    // Reads the visibility of all three pages in tab order, so one comparison proves both that the
    // right page shows and that the other two are hidden.
    const auto shown = [&] {
        std::vector<bool> v;
        for (platform::Window* page : pages)
            v.push_back(Visible(page));
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(session.SaveDesktop("side_bar_scenario_page.png"));
    // Remembered before the first click; every later click on a tab must leave this same window
    // focused.
    const platform::Window* focus = platform::GetFocus();
    // Every click lands on a tab other than the current one, each page is visited, and the round
    // ends on Units, which the picture saved after the loop relies on.
    for (int page : {1, 2, 0, 1}) {
        const platform::Rect item = tabs.GetItemRect(page);
        ClickAt(session, tabs, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        EXPECT_EQ(tabs.GetCurSel(), page);
        std::vector<bool> expected(3, false);
        expected[static_cast<std::size_t>(page)] = true;
        EXPECT_EQ(shown(), expected) << page;
        EXPECT_EQ(platform::GetFocus(), focus);
        if (page == PWPaletteTab::kEstabsPage)
            EXPECT_TRUE(session.SaveDesktop("side_bar_estabs_page.png"));
    }
    EXPECT_TRUE(session.SaveDesktop("side_bar_units_page.png"));
    // the establishment tree holds the database's sides
    EXPECT_GT(tab->GetEstabTree()->GetCount(), 0);
}

// ---- the scenario page ----

TEST_F(SideBar, TheScenarioPageShowsTheScenariosSettingsAndItsFiles)
{
    // Visible() is also false for a missing control, so these two checks hold whether the name
    // controls are hidden or absent.
    EXPECT_FALSE(Visible(Child(*data, PWScenarioDataPalette::kNameLabel)));
    EXPECT_FALSE(Visible(Child(*data, PWScenarioDataPalette::kNameEdit)));
    EXPECT_EQ(Text(PWScenarioDataPalette::kStart), DateText(scenario->GetStartTime()));
    EXPECT_EQ(Text(PWScenarioDataPalette::kEnd), DateText(scenario->GetEndTime()));
    // The end is the last minute played, so the span counts it: a start at minute 1000 and an end
    // at 1599 make 600 minutes, not 599.
    const ZRDuration span = (scenario->GetEndTime() + ZRDuration(1)) - scenario->GetStartTime();
    std::string spanText;
    span.GetShortText(spanText);
    EXPECT_EQ(Text(PWScenarioDataPalette::kDuration), spanText);
    EXPECT_EQ(Text(PWScenarioDataPalette::kMapButton), scenario->GetMapFileName());
    EXPECT_EQ(Text(PWScenarioDataPalette::kEstabFile), scenario->GetEstabFileName());
    EXPECT_EQ(Text(PWScenarioDataPalette::kDescription), scenario->GetBriefing());
    // Only the number of commands is compared here, not which ones they are or their order.
    EXPECT_EQ(data->GetCommandList().GetCommands().size(), scenario->GetCommands().size());
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(SideBar, TheTimingsFollowEachOtherAndAnUnplayableSpanIsRedAndCannotBeApplied)
{
    using P = PWScenarioDataPalette;
    const ZRDateTime start = scenario->GetStartTime();
    // a new end sets the duration to end - start + 1 minute
    Type(P::kEnd, DateText(start + ZRDuration(6 * 60)));
    // The end minute itself counts, so an end six hours after the start gives 361 minutes.
    EXPECT_EQ(data->GetSettings().duration, ZRDuration(6 * 60 + 1));
    std::string spanText;
    ZRDuration(6 * 60 + 1).GetShortText(spanText);
    EXPECT_EQ(Text(P::kDuration), spanText);
    // a new duration moves the end to start + duration - 1 minute
    Type(P::kDuration, "10:00");
    // "10:00" is read as ten hours, 600 minutes, so the end falls on start + 599.
    EXPECT_EQ(data->GetSettings().end, start + ZRDuration(10 * 60 - 1));
    EXPECT_EQ(Text(P::kEnd), DateText(start + ZRDuration(10 * 60 - 1)));
    EXPECT_TRUE(ApplyEnabled());
    // Black is the colour of a valid entry; the cases below expect kInvalidText instead.
    EXPECT_EQ(TextColour(P::kEnd), platform::RGB(0, 0, 0));

    struct Case {
        const char* what;
        int edit;
        std::function<std::string()> text;
        // The id of the edit whose text must turn red, which in these cases is the one typed into.
        int red;
    };
    // The texts are functions so that a row can build its date from the start above. An end equal
    // to the start would count as one minute by the inclusive rule, yet it is still refused.
    const Case cases[] = {
        {"an end equal to the start", P::kEnd, [&] { return DateText(start); }, P::kEnd},
        {"an end before the start", P::kEnd, [&] { return DateText(start - ZRDuration(60)); }, P::kEnd},
        {"an unreadable start", P::kStart, [] { return std::string("soon"); }, P::kStart},
        {"an unreadable duration", P::kDuration, [] { return std::string("long"); }, P::kDuration},
    };
    // Each round first restores valid timings, because the case before it leaves a refused entry
    // behind. The end is typed last: it sets the duration to 599 + 1 = 600 whatever the earlier
    // entries made of it.
    for (const Case& c : cases) {
        Type(P::kDuration, "10:00");
        Type(P::kStart, DateText(start));
        Type(P::kEnd, DateText(start + ZRDuration(10 * 60 - 1)));
        ASSERT_TRUE(ApplyEnabled()) << c.what;
        Type(c.edit, c.text());
        // A refused entry must not spread to the other fields. An end one hour before the start,
        // for instance, would otherwise make the duration -59 minutes.
        EXPECT_EQ(data->GetSettings().duration, ZRDuration(10 * 60)) << c.what << ": the duration stays";
        EXPECT_EQ(TextColour(c.red), P::kInvalidText) << c.what;
        EXPECT_FALSE(ApplyEnabled()) << c.what;
    }
}

TEST_F(SideBar, ApplyTimingsMovesTheScenarioAtOnceAndTheMapButtonOpensChangeMap)
{
    using P = PWScenarioDataPalette;
    const ZRDateTime start = scenario->GetStartTime(), end = scenario->GetEndTime();
    // Between these two entries the page holds the new start with the old end. Typing the end
    // recomputes the duration as (end + 120) - (start + 120) + 1, which is the original span
    // again.
    Type(P::kStart, DateText(start + ZRDuration(120)));
    Type(P::kEnd, DateText(end + ZRDuration(120)));
    EXPECT_EQ(scenario->GetStartTime(), start) << "typing alone changes nothing";
    ClickAt(session, *Child(*data, P::kApplyTimings), {5, 5});
    EXPECT_EQ(scenario->GetStartTime(), start + ZRDuration(120));
    EXPECT_EQ(scenario->GetEndTime(), end + ZRDuration(120));

    // the only map is the scenario's own: Change Map accepts it and keeps the document
    const auto* viewFrame = session.Document()->GetViewFrame();
    ClickAt(session, *Child(*data, P::kMapButton), {5, 5});
    EXPECT_TRUE(session.prompter.Shown().empty());
    // An unchanged view frame pointer shows that the document was not closed and opened anew.
    EXPECT_EQ(session.Document()->GetViewFrame(), viewFrame);
}

TEST_F(SideBar, TheSaveWritesThePageIntoTheScenarioAndIsStoppedByTimingsThatCannotBePlayed)
{
    using P = PWScenarioDataPalette;
    const ZRDateTime start = scenario->GetStartTime(), end = scenario->GetEndTime();
    // Taken before any save, so that the refused save can be shown to leave the file untouched.
    const std::string demo = SideBarFileBytes(session.Demo());
    // an end not after the start: the save stops with a box naming the end
    Type(P::kEnd, DateText(start));
    session.Command(plotwright::kSave);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_NE(session.prompter.Shown()[0].text.find("end"), std::string::npos) << session.prompter.Shown()[0].text;
    // The refused end stays on the page; the scenario keeps its old value, so a stopped save
    // commits nothing of the timings.
    EXPECT_EQ(scenario->GetEndTime(), end);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents of both files.
    EXPECT_TRUE(SideBarFileBytes(session.Demo()) == demo);

    // sound settings: the template flag, the description, and both times two hours later
    session.prompter.Clear();
    auto* check = dynamic_cast<platform::ButtonControl*>(Child(*data, P::kTemplateCheck));
    ASSERT_NE(check, nullptr);
    // Toggled rather than set to a fixed state, so the value read after reopening differs from the
    // one the page started with, whichever that was.
    check->SetCheck(check->GetCheck() == platform::BST_CHECKED ? platform::BST_UNCHECKED : platform::BST_CHECKED);
    const bool hidden = check->GetCheck() == platform::BST_CHECKED;
    Type(P::kDescription, "A crossing held at dawn.");
    // a command gone from the list is deleted with the save
    CommandListBox::CommandList commands = data->GetCommandList().GetCommands();
    // At least two are needed so that the list still holds a command after one is dropped.
    ASSERT_GE(commands.size(), 2u);
    // The name is copied into a string because the save deletes the command it comes from.
    const std::string dropped = commands.back().Get()->GetHQName();
    commands.pop_back();
    // The pop changed only the local list; the page sees the removal when the list is handed back
    // here.
    data->GetCommandList().SetCommands(commands);
    Type(P::kStart, DateText(start + ZRDuration(120)));
    Type(P::kEnd, DateText(end + ZRDuration(120)));
    session.Command(plotwright::kSave);
    // Boxes about other matters are tolerated; only a text containing "scenario's" fails the test.
    for (const auto& box : session.prompter.Shown())
        EXPECT_EQ(box.text.find("scenario's"), std::string::npos) << box.text;
    session.Command(plotwright::kClose);
    // The answer to the file dialog must be queued before the open command, because the dialog is
    // answered while that command runs.
    session.prompter.AnswerFile(session.Demo());
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario* reopened = session.Document()->GetScenario();
    EXPECT_EQ(reopened->IsHiddenFromList(), hidden);
    EXPECT_EQ(reopened->GetBriefing(), "A crossing held at dawn.");
    EXPECT_EQ(reopened->GetStartTime(), start + ZRDuration(120));
    EXPECT_EQ(reopened->GetEndTime(), end + ZRDuration(120));
    EXPECT_EQ(reopened->GetCommands().size(), commands.size());
    for (const auto& command : reopened->GetCommands())
        EXPECT_NE(std::string(command.Get()->GetHQName()), dropped);
}

TEST_F(SideBar, ADescriptionTypedWithAnEnterIsSavedAndShownOnTwoLines)
{
    using P = PWScenarioDataPalette;
    const std::string typed = "Held at dawn.\r\nRelieved by noon.";
    platform::EditControl& description = Edit(P::kDescription);
    // Injected characters go to the focused window, so the focus has to be set first.
    platform::SetFocus(&description);
    // Selects the whole text, so the first character typed replaces the old description instead of
    // adding to it.
    description.SetSel(0, -1);
    // Enter arrives as a lone carriage return and the edit stores it as the pair \r\n, which is
    // why the expected text is one character longer than the typed one.
    for (char c : std::string("Held at dawn.\rRelieved by noon."))
        platform::InjectChar(static_cast<std::uint8_t>(c));
    session.Pump();
    EXPECT_EQ(description.GetWindowText(), typed);
    session.Command(plotwright::kSave);
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(session.Demo());
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(session.Document()->GetScenario()->GetBriefing(), typed);

    // Fetched anew, because the fixture's page belonged to the document that was closed.
    PWScenarioDataPalette* page = session.Frame()->GetSideBar()->GetPaletteTab()->GetDataPalette();
    ASSERT_NE(page, nullptr);
    auto* shown = dynamic_cast<platform::EditControl*>(Child(*page, P::kDescription));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetWindowText(), typed);
    // Forces the edit to paint now, so that the buffer read below holds the reopened text.
    platform::InvalidateRect(*shown, nullptr, true);
    platform::UpdateWindow(*shown);
    EXPECT_TRUE(session.SaveDesktop("side_bar_description_two_lines.png"));
    const platform::Image& picture = *platform::GetWindowBuffer(*shown);
    const std::int32_t h = platform::GetTextEngine().GetMetrics(platform::WindowFont(*shown)).height;
    const platform::Rect client = platform::GetClientRect(*shown);
    // Guarantees that the strip checked for emptiness is at least one full line high. With a line
    // height of 16 the client must be 53 or more, and the strip from 34 to 50 is 16 rows.
    ASSERT_GT(client.Height(), 3 * h + 4);
    // Counts dark pixels in the rows from top up to but not including bottom, leaving out 3
    // columns at either side so that the border is not counted as text. The red part alone
    // decides, which is enough for dark text on a light ground.
    const auto ink = [&](std::int32_t top, std::int32_t bottom) {
        int count = 0;
        for (std::int32_t y = top; y < bottom; ++y)
            for (std::int32_t x = 3; x < client.right - 3; ++x)
                count += platform::GetRValue(picture.GetColor(x, y)) < 96 ? 1 : 0;
        return count;
    };
    EXPECT_GT(ink(2, 2 + h), 10) << "the first line";
    EXPECT_GT(ink(2 + h, 2 + 2 * h), 10) << "the second line, one line's height below";
    // No ink below the second line shows that the line break was drawn as one break and not as
    // two.
    EXPECT_EQ(ink(2 + 2 * h, client.bottom - 3), 0) << "nothing further";
}

// The recomputation is a static function on a plain Settings value, so it is tested without a
// session. It finds the edited field by comparing each value with its previous one and returns
// whether it changed another.
TEST(ScenarioTimings, TheRecomputationTakesTheChangedField)
{
    PWScenarioDataPalette::Settings s;
    const ZRDateTime start(1000);
    s.start = s.previousStart = start;
    // Minutes 1000 to 1599 inclusive make the 600 given as the duration, so the starting state is
    // consistent and nothing needs recomputing.
    s.end = s.previousEnd = start + ZRDuration(599);
    s.duration = s.previousDuration = ZRDuration(600);
    EXPECT_FALSE(PWScenarioDataPalette::RecomputeTimings(s));
    // A start of 1600 against an end of 1599 would leave a span of 0 minutes, so the call refuses
    // it and the duration stays at 600.
    s.start = start + ZRDuration(600); // past the end: nothing changes
    EXPECT_FALSE(PWScenarioDataPalette::RecomputeTimings(s));
    EXPECT_EQ(s.duration, ZRDuration(600));
    s.start = start + ZRDuration(100);
    EXPECT_TRUE(PWScenarioDataPalette::RecomputeTimings(s));
    // 1599 - 1100 + 1 = 500: a changed start keeps the end and alters the duration.
    EXPECT_EQ(s.duration, ZRDuration(500));
    // Start and end are put back to their previous values so that the duration is the only field
    // that differs. The end then becomes 1000 + 60 - 1 = 1059.
    s.start = s.previousStart = start;
    s.end = s.previousEnd;
    s.duration = ZRDuration(60);
    EXPECT_TRUE(PWScenarioDataPalette::RecomputeTimings(s));
    EXPECT_EQ(s.end, start + ZRDuration(59));
}

// ---- the intelligence palette and the selected side ----

class IntelPalette : public SideBar {
protected:
    // The base set-up runs first because it fills in the bar and the scenario used here.
    void SetUp() override
    {
        SideBar::SetUp();
        intel = bar->GetIntelEditPalette();
        ASSERT_NE(intel, nullptr);
        list = dynamic_cast<platform::ComboBoxControl*>(Child(*intel, PWIntelEditPalette::kLevelList));
        ASSERT_NE(list, nullptr);
        Collect(scenario->GetSides()[0].Get()->GetTopForce());
        // The tests below use units[0] to units[2] without further checks.
        ASSERT_GE(units.size(), 3u);
    }
    // Walks the chain of command from the top, a unit before its subordinates. A unit without an
    // intelligence contact or a map force is left out, but its subordinates are still visited.
    void Collect(ScenRealForce* unit)
    {
        if (!unit)
            return;
        if (unit->GetIntelForce() && unit->GetAnimForce())
            units.push_back(unit);
        for (const auto& sub : unit->GetSubordinates())
            Collect(sub.Get());
    }
    // Replaces the unit selection; an empty list just clears it. Each unit must have a map force,
    // which Collect() ensures. The palette follows the selection through the change notice, so
    // without delivering it the list would still show the previous state.
    void Select(std::vector<ScenRealForce*> chosen)
    {
        ToolSelections& selections = ToolSelections::GetInstance();
        selections.Clear(ToolSelections::kClearUnits);
        for (ScenRealForce* unit : chosen)
            selections.Select(ToolSelectedForce(unit->GetAnimForce(), 4));
        ToolSelections::DeliverChangeNotice();
        session.Pump();
    }
    bool ListEnabled() const { return platform::IsWindowEnabled(list->Handle()); }

    PWIntelEditPalette* intel = nullptr;
    platform::ComboBoxControl* list = nullptr;
    std::vector<ScenRealForce*> units;
};

TEST_F(IntelPalette, TheListShowsTheLevelTheSelectedUnitsShare)
{
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetLBText(3), "Maximum intel");
    Select({});
    EXPECT_FALSE(ListEnabled());
    // With no unit selected the list is disabled and shows no entry at all, rather than the lowest
    // level.
    EXPECT_EQ(list->GetCurSel(), -1);

    struct Case {
        double a, b;
        int shown;
    };
    // Confidences of 0.3 and 0.45 both fall in level 1, so that level shows. 0.3 and 0.6 fall in
    // levels 1 and 2, which leaves the list blank at -1. Different confidences are thus no
    // conflict as long as the level is the same.
    for (const Case& c : {Case{0.3, 0.45, 1}, Case{0.3, 0.6, -1}, Case{0.5, 0.5, 2}, Case{0.85, 0.8, 3},
                          Case{0.0, 0.05, 0}}) {
        // The confidences are set before Select(), because the list is worked out when the
        // selection notice arrives.
        units[0]->GetIntelForce()->SetConfidence(CPodFloat(c.a));
        units[1]->GetIntelForce()->SetConfidence(CPodFloat(c.b));
        Select({units[0], units[1]});
        EXPECT_TRUE(ListEnabled());
        EXPECT_EQ(list->GetCurSel(), c.shown) << c.a << " and " << c.b;
    }
    // exactly the threshold, raw 2048
    units[0]->GetIntelForce()->SetConfidence(CPodFloat::FromRaw(2048));
    // The fixed point has 4096 steps to the unit, so raw 2048 is exactly 0.5 and belongs to level
    // 2, while 2047, one step less, is still level 1.
    EXPECT_EQ(PWIntelEditPalette::LevelOf(*units[0]->GetIntelForce()), 2);
    units[0]->GetIntelForce()->SetConfidence(CPodFloat::FromRaw(2047));
    EXPECT_EQ(PWIntelEditPalette::LevelOf(*units[0]->GetIntelForce()), 1);
}

TEST_F(IntelPalette, ALevelChosenSetsEachContactAndMovesItToItsUnitKeepingTheConfidence)
{
    ScenIntelEnemyForce* a = units[1]->GetIntelForce();
    ScenIntelEnemyForce* b = units[2]->GetIntelForce();
    a->SetConfidence(CPodFloat(0.2));
    // Puts the contact away from its unit, so that the move made by choosing a level can be seen.
    a->SetKnownLocation({1, 1});
    Select({units[1], units[2]});
    // Setting the selection from code does not notify the parent, as with a Win32 combo box, so
    // the message a user's choice would cause is sent by hand.
    list->SetCurSel(3);
    platform::SendMessage(intel->Handle(), platform::msg::Command,
                          platform::CommandWParam(PWIntelEditPalette::kLevelList, platform::CBN_SELCHANGE),
                          static_cast<platform::LParam>(list->Handle()));
    for (ScenIntelEnemyForce* contact : {a, b}) {
        // Maximum intel stands for a confidence of 0.8: 0.8 x 4096 = 3276.8, rounded to 3277.
        EXPECT_EQ(contact->GetConfidence().GetRaw(), 3277);
        EXPECT_TRUE(contact->IsOnMap());
        EXPECT_EQ(contact->GetLocation(), contact->GetRealForce()->GetLocation());
        EXPECT_EQ(contact->GetKnownLocation(), contact->GetRealForce()->GetLocation());
    }
    // nothing selected that is a unit: nothing changes
    Select({});
    intel->ApplyLevel(0);
    EXPECT_EQ(a->GetConfidence().GetRaw(), 3277);

    // a contact picked itself, as the intel display offers them: its own level
    ASSERT_NE(a->GetAnimForce(), nullptr);
    // The selection was emptied above, so this contact is the only thing selected and the later
    // levels must reach it alone.
    ToolSelections::GetInstance().Select(ToolSelectedForce(a->GetAnimForce(), 5));
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(list->GetCurSel(), 3);
    a->SetKnownLocation({1, 1});
    intel->ApplyLevel(1);
    // Level 1 sets a confidence of 0.1: 409.6 rounded to 410. The known location is again brought
    // to the unit's own.
    EXPECT_EQ(a->GetConfidence().GetRaw(), 410);
    EXPECT_EQ(a->GetKnownLocation(), units[1]->GetLocation());
    // The other contact is not selected now and keeps what the first choice gave it.
    EXPECT_EQ(b->GetConfidence().GetRaw(), 3277);
    // "No intel": the side has no picture of it
    intel->ApplyLevel(0);
    EXPECT_FALSE(a->IsOnMap());
    EXPECT_EQ(a->GetConfidence().GetRaw(), 0);
}

TEST_F(IntelPalette, TheDisplayModeBoxSwitchesTheMapAndClearsTheSelection)
{
    Select({units[0], units[1], units[2]});
    // Places the three contacts on the map, so the intelligence display has something to show in
    // the saved picture.
    intel->ApplyLevel(3);
    platform::Window* box = Child(*intel, PWIntelEditPalette::kDisplayModeCheck);
    ASSERT_NE(box, nullptr);
    ClickAt(session, *box, {4, 4});
    EXPECT_TRUE(session.Document()->GetDisplayMode());
    // Switching the display drops the selection, which in turn disables the level list.
    EXPECT_TRUE(ToolSelections::GetInstance().GetSelectedForces().empty());
    EXPECT_FALSE(ListEnabled());
    EXPECT_TRUE(session.SaveDesktop("side_bar_intel_display.png"));
    ClickAt(session, *box, {4, 4});
    EXPECT_FALSE(session.Document()->GetDisplayMode());
}

TEST_F(IntelPalette, TheSelectedSideShowsTheFirstSideOfTheSelectedSidesAllegiance)
{
    PWSideSelectedCtl* side = bar->GetSideSelected();
    auto* combo = dynamic_cast<platform::ComboBoxControl*>(Child(*side, PWSideSelectedCtl::kSideCombo));
    ASSERT_NE(combo, nullptr);
    const auto& sides = scenario->GetSides();
    ASSERT_EQ(combo->GetCount(), static_cast<int>(sides.size()));
    EXPECT_EQ(combo->GetLBText(0), sides[0].Get()->GetName());
    // The combo only displays the side; it cannot be used to choose one.
    EXPECT_FALSE(platform::IsWindowEnabled(combo->Handle()));
    for (std::size_t i = 0; i < sides.size(); ++i) {
        ToolSelections::GetInstance().Select(ToolSelectedSide(sides[i].Get()));
        ToolSelections::DeliverChangeNotice();
        int first = -1;
        // Stops at the first side with the same allegiance. With sides allied, enemy, allied,
        // selecting the third must show index 0.
        for (std::size_t j = 0; j < sides.size() && first < 0; ++j)
            if (sides[j].Get()->IsAllied() == sides[i].Get()->IsAllied())
                first = static_cast<int>(j);
        EXPECT_EQ(side->GetShownSide(), first) << i;
    }
}

} // namespace

namespace {

// Each step of the bar's making fails in turn: the window it would make is
// made already, so its creation is refused.
enum class Step { Bar, StratMap, Zoom, Tools, PaletteTab, Intel, TabControl, ScenarioData, ForceTree, EstabTree };

// Handles the four steps that happen inside the tab and lets every other step run as usual. The
// blocking window is made just before the base Create(), which then fails when it reaches that
// control.
class TrapTab : public PWPaletteTab {
public:
    explicit TrapTab(Step step) : step(step) {}
    bool Create(ScenScenario* scenario, CPodDatabase* estabs, const platform::Rect& rect,
                platform::Window& parent) override
    {
        namespace st = platform::styles;
        if (step == Step::TabControl)
            platform::CreateControlWindow(m_tab, 0, "", st::WS_CHILD, {0, 0, 4, 4}, &parent, 0);
        if (step == Step::ScenarioData)
            GetDataPalette()->Create(parent);
        if (step == Step::EstabTree)
            platform::CreateControlWindow(*GetEstabTree(), 0, "", st::WS_CHILD, {0, 0, 4, 4}, &parent, 0);
        return PWPaletteTab::Create(scenario, estabs, rect, parent);
    }

protected:
    bool CreateForceTree(ScenScenario* scenario, CPodDatabase* estabs, const platform::Rect& rect) override
    {
        // The force tree is refused by returning false directly instead of making its window
        // beforehand; the base is not called for that step.
        return step != Step::ForceTree && PWPaletteTab::CreateForceTree(scenario, estabs, rect);
    }

private:
    Step step;
};

// Handles the steps that belong to the bar itself. The tab is swapped for a TrapTab in the
// constructor, so it is in place before Create() uses it and can trap the steps inside the tab.
class TrapBar : public PWSideBar {
public:
    explicit TrapBar(Step step) : step(step) { m_paletteTab = std::make_unique<TrapTab>(step); }
    void Create(ScenScenario* scenario, CPodDatabase* estabs, platform::Window& frame) override
    {
        namespace st = platform::styles;
        switch (step) {
        case Step::Bar: platform::CreateWindowEx(*this, 0, "", st::WS_CHILD, {0, 0, 4, 4}, &frame, 0); break;
        case Step::StratMap:
            // The overview, zoom and tool palettes have to be made here before their windows can
            // be. The tab and the intelligence palette are used as they stand, since they exist
            // from construction on.
            m_stratMap = std::make_unique<Win32StratMapPalette>();
            m_stratMap->Create(frame, 0, 0);
            break;
        case Step::Zoom:
            m_zoomPalette = std::make_unique<Win32MapZoomPalette>();
            m_zoomPalette->Create(frame, 0, 0);
            break;
        case Step::Tools:
            m_toolPalette.reset(CreateToolPalette());
            m_toolPalette->CreatePalette(&frame);
            break;
        case Step::PaletteTab:
            platform::CreateWindowEx(*m_paletteTab, 0, "", st::WS_CHILD, {0, 0, 4, 4}, &frame, 0);
            break;
        case Step::Intel: m_intelEditPalette->Create(frame); break;
        // The remaining steps are left to the TrapTab.
        default: break;
        }
        PWSideBar::Create(scenario, estabs, frame);
    }

private:
    Step step;
};

// Carries the step to CreateSideBar(), which takes no arguments. It must be set before the open
// command, because the bar is made while the document opens.
Step& TrappedStep()
{
    static Step step = Step::Bar;
    return step;
}

class TrapFrame : public PWMainAppWindow {
public:
    // The new bar passes to the caller, which owns it from then on.
    PWSideBar* CreateSideBar() override { return new TrapBar(TrappedStep()); }
};

class TrapApplication : public PWApplication {
protected:
    std::unique_ptr<PWMainAppWindow> CreateFrame() override { return std::make_unique<TrapFrame>(); }
};

TEST(SideBarCreation, EachFailureTearsTheDocumentDownWithItsMessage)
{
    const std::pair<Step, const char*> cases[] = {
        {Step::Bar, "Could not create the sidebar"},
        {Step::StratMap, "Could not create the strat map"},
        {Step::Zoom, "Could not create the map zoom level palette"},
        {Step::Tools, "Could not create the tool palette"},
        {Step::PaletteTab, "Could not create the scenario data tab"},
        {Step::Intel, "Could not create the intel edit palette"},
        {Step::TabControl, "Could not create the scenario tab control"},
        {Step::ScenarioData, "Could not create the scenario data control"},
        {Step::ForceTree, "Could not create the force tree control"},
        {Step::EstabTree, "Could not create the estab tree control"},
    };
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({}, std::make_unique<TrapApplication>()));
    // One session and one frame serve all cases, so each failed opening must also leave the frame
    // able to try the next.
    for (const auto& [step, message] : cases) {
        TrappedStep() = step;
        // Forgets the boxes of the previous case, so the count of one below covers this opening
        // only.
        session.prompter.Clear();
        session.prompter.AnswerFile(session.Demo());
        session.Command(plotwright::kOpen);
        EXPECT_EQ(session.Document(), nullptr) << message;
        EXPECT_EQ(session.Frame()->GetSideBar(), nullptr) << message;
        // Fatal, because the next line reads the first box.
        ASSERT_EQ(session.prompter.Shown().size(), 1u) << message;
        EXPECT_EQ(session.prompter.Shown()[0].text, message);
        // nothing of the bar is left on the frame
        for (platform::Window* child : session.Frame()->Children())
            EXPECT_TRUE(child->ClassName() != "PWPaletteTab" && child->ClassName() != "Win32StratMapPalette" &&
                        child->ClassName() != "Win32MapZoomPalette")
                << message << ": " << child->ClassName();
    }
}

} // namespace

namespace {

// The side bar's part of an editing session on the demo copy: three units
// known at "Maximum intel", the start and end moved two hours later on the
// Scenario page; saved, reopened to the same state, and played.
TEST_F(IntelPalette, ASessionSetsIntelAndMovesTheTimingsThenSavesReopensAndPlays)
{
    using P = PWScenarioDataPalette;
    const ZRDateTime start = scenario->GetStartTime(), end = scenario->GetEndTime();
    const std::vector<ScenRealForce*> known{units[0], units[1], units[2]};
    // The names are copied because the unit pointers do not outlast closing the document, and the
    // units are found again by name.
    std::vector<std::string> names;
    for (ScenRealForce* unit : known)
        names.push_back(unit->GetName());
    Select(known);
    list->SetCurSel(3);
    platform::SendMessage(intel->Handle(), platform::msg::Command,
                          platform::CommandWParam(PWIntelEditPalette::kLevelList, platform::CBN_SELCHANGE),
                          static_cast<platform::LParam>(list->Handle()));
    EXPECT_EQ(list->GetCurSel(), 3);
    Type(P::kStart, DateText(start + ZRDuration(120)));
    Type(P::kEnd, DateText(end + ZRDuration(120)));

    const std::string path = session.Path("Scenarios/Edited.hbs");
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    EXPECT_TRUE(session.prompter.Shown().empty()) << "saved and validated without a word";
    // Taken after the save, so the digest already includes the moved timings that the save
    // committed from the page.
    const scentest::StateDigest saved = scentest::ComputeStateDigest(*scenario);
    EXPECT_EQ(scenario->GetStartTime(), start + ZRDuration(120));
    // the dated objects moved with the start: the daily air events a minute before it
    int airEvents = 0;
    // The new start is start + 120, and a minute before it is start + 119.
    for (CPodClassIterator<ScenDailyAirEvent> it(*scenario->GetDatabase()); !it.AtEnd(); it.Next(), ++airEvents)
        EXPECT_EQ(it.Current()->GetTime(), start + ZRDuration(119));
    // Without this the loop above would pass even if the scenario held no air events.
    EXPECT_GT(airEvents, 0);

    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario* reopened = session.Document()->GetScenario();
    scentest::StateDigest again = scentest::ComputeStateDigest(*reopened);
    // The seed is left out of the comparison by making both equal; everything else in the digest
    // must match.
    again.seed = saved.seed;
    EXPECT_EQ(again.ToString(), saved.ToString());
    EXPECT_EQ(reopened->GetEndTime(), end + ZRDuration(120));
    // The collected pointers belonged to the closed document, so the list is emptied before it is
    // filled from the reopened one.
    units.clear();
    Collect(reopened->GetSides()[0].Get()->GetTopForce());
    int found = 0;
    for (ScenRealForce* unit : units)
        for (const std::string& name : names)
            if (name == unit->GetName()) {
                ++found;
                EXPECT_EQ(unit->GetIntelForce()->GetConfidence().GetRaw(), 3277) << name;
            }
    // Units may share a name, so more than three matches are accepted.
    EXPECT_GE(found, 3);
    // The editor is shut down before the game document opens the saved file.
    session.Stop();

    std::unique_ptr<Win32GameDocument> game;
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    // The new game must be prepared before any minutes are run.
    ASSERT_TRUE(game->GetScenario()->PrepareNewGame());
    // One entry is returned for each minute run, so a full count shows that the game played all
    // four hours.
    EXPECT_EQ(scentest::RunMinutes(240).size(), 240u);
}

} // namespace
