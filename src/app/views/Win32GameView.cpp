/*
 * Handles the window messages of the game's map view and adds shading, reports, a chat line and
 * edge scrolling to what the scenario view does. WindowProc is the entry: painting draws the map
 * and then the reports, and ages the reports afterwards, so their time runs from paint to paint.
 * Edge scrolling starts in MouseHook, which works out the step and starts or stops a timer; each
 * tick of that timer comes back through WindowProc to ScrollStep. Nearly all the state sits in one
 * static GameViewState, and the report list in it is changed under reportsLock.
 */
#include "app/views/Win32GameView.h"

#include <algorithm>
#include <utility>

#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimManager.h"
#include "display/map/MapOffscreenCache.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "display/tools/selection/ToolView.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolViewReports.h"
#include "display/animation/GameAnimForce.h"
#include "scenario/units/ScenBaseForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "foundation/base/Thread.h"
#include "foundation/base/ZRApplication.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "session/game/GNNetwork.h"

namespace {

constexpr uint32_t kLongPause = 4000;
constexpr const char* kViewOptions = "View Options";
constexpr const char* kEdgeScrollingKey = "Edge Scrolling";
// The key's spelling is what stored profiles hold.
constexpr const char* kReverseZoomKey = "Reveerse Zoom";

// One instance serves the whole program, so the static methods work without a view.
struct GameViewState {
    // The view whose timer the mouse hook drives; not owned. SetEdgeScrolling(false) of that view
    // clears it, and the destructor makes that call, so the hook is not left with a dead view.
    Win32GameView* hookedView = nullptr;
    platform::HookHandle hook = 0;
    bool scrolling = false;
    // Set when the pointer meets an edge during tool panning. It stays set after the panning ends,
    // until the pointer leaves the edge.
    bool suppressed = false;
    bool toolPanning = false;
    // The step of the last pointer move. It can be non-zero while scrolling is suppressed, so test
    // scrolling and not this.
    ZRPoint<int32_t> step{0, 0};
    bool chatOpen = false;
    std::string chatText;
    int32_t reportLevel = 3;
    ThreadResource reportsLock;
    // Zero doubles as "no paint timed yet"; AgeReports then only notes the time.
    uint32_t lastReportTick = 0;
    ToolViewReports reports;
    Win32GameView::ChatSender chatSender;
};

// A function-local static is built on the first call, so callers need not care about the
// initialisation order of other files.
GameViewState& State()
{
    static GameViewState state;
    return state;
}

// Null for a kind without a sound; ShowMapReport then plays nothing.
const char* SoundOfKind(int kind)
{
    switch (kind) {
    case Win32GameView::kChatReport:
        return "Sounds\\UI\\ChatMsg.wav";
    case Win32GameView::kMessageReport:
        return "Sounds\\UI\\Message.wav";
    case Win32GameView::kStrikeReport:
        return "Sounds\\UI\\StrikeRp.wav";
    default:
        return nullptr;
    }
}

// Darkens every other pixel of the rectangle, as a halftone pattern ANDed onto
// it: the pattern stays fixed to the bitmap, not to the rectangle.
void DrawShadedBacking(platform::DeviceContext& dc, const platform::Rect& rect)
{
    const platform::Rect area = rect.Intersect(dc.GetClipBox());
    if (area.IsEmpty())
        return;
    // Turns logical coordinates into bitmap ones, so neighbouring backings share one pattern. With
    // a shift of (0, 0) pixel (3, 0) is blackened and (4, 0) is not; with a shift of (-1, 0) it is
    // (4, 0), which lies on the same bitmap pixel. The & 1 test also works for negative sums.
    const platform::Point shift{dc.GetViewportOrigin().x - dc.GetWindowOrigin().x,
                                dc.GetViewportOrigin().y - dc.GetWindowOrigin().y};
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (((x + shift.x + y + shift.y) & 1) != 0)
                dc.SetPixel(x, y, 0x000000);
}

// Draws the text at every offset up to n pixels away except the centre: 8 copies for n = 1, 24 for
// n = 2. The caller sets the outline colour before and draws the real text on top afterwards.
void DrawOutlinedText(platform::DeviceContext& dc, const platform::Rect& rect, const std::string& text, int n)
{
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            if (i == 0 && j == 0)
                continue;
            platform::Rect at = rect.Offset(i, j);
            dc.DrawText(text, at, platform::DT_WORDBREAK);
        }
}

} // namespace

// The reports outlive a view, so a new one first expires those left from the view before it.
Win32GameView::Win32GameView(platform::Window* parent) : Win32ScenarioView(parent)
{
    ResetReports();
}

// After an ordinary Destroy message edge scrolling is already off and this call returns at once.
Win32GameView::~Win32GameView()
{
    // A view that goes without its window's destruction leaves no hook behind.
    SetEdgeScrolling(false);
}

// The report is stored whatever its level; only the sound depends on it. With the report level at
// 2, a level 3 report is added silently, while a level 1 report is heard. A null text is stored as
// an empty one.
void Win32GameView::ShowMapReport(const char* text, int kind, const ZRPoint<int32_t>& point, GameAnimForce* unit,
                                  uint32_t colour, int32_t level)
{
    GameViewState& state = State();
    ThreadResourceLock lock(state.reportsLock, true);
    state.reports.Add(text ? text : "", point, unit, colour, ToolViewReports::kShowTime, level);
    if (state.reportLevel >= level)
        if (const char* sound = SoundOfKind(kind))
            FPAnimation::GetInstance()->PlayWave(sound);
    ToolView::UpdateAllViews();
}

// The level is held twice, here for the sounds and the drawing and in the list as its filter, so
// both are set under one lock.
void Win32GameView::SetReportLevel(int32_t level)
{
    GameViewState& state = State();
    ThreadResourceLock lock(state.reportsLock, true);
    state.reportLevel = level;
    state.reports.SetFilterLevel(level);
}

int32_t Win32GameView::GetReportLevel() { return State().reportLevel; }

ToolViewReports& Win32GameView::GetReports() { return State().reports; }

// Works in two stages: the unit and the point are copied out under the lock, then the selection
// and the map are changed with the lock released.
void Win32GameView::ShowCurrentReport()
{
    GameViewState& state = State();
    GameAnimForce* unit = nullptr;
    ZRPoint<int32_t> location;
    {
        ThreadResourceLock lock(state.reportsLock, true);
        // The list's current is a position in indices, while At and GetCurrent use the report's
        // own index. With indices {4, 6, 7} and current 1 the report is number 6, accepted only if
        // GetCurrent() is 6 too. This drops a highlight that is not among the visible reports.
        const ToolViewReports::List list = state.reports.ListVisible(3);
        if (list.current < 0 || list.current >= static_cast<int>(list.indices.size()) ||
            list.indices[list.current] != state.reports.GetCurrent())
            return;
        const ToolViewReport& chosen = state.reports.At(state.reports.GetCurrent());
        unit = chosen.unit;
        location = chosen.location;
    }
    if (unit) {
        ToolSelections& selections = ToolSelections::GetInstance();
        // Cleared first, so that the report's unit does not join units selected earlier.
        selections.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        const ScenBaseForce* force = unit->GetForce();
        selections.Select(unit, force && force->IsIntelCopy() ? 5 : 4);
    }
    // The chat and game-end reports pass (0, 0) as having no place on the map. A report without a
    // unit can still move the view.
    if (location != ZRPoint<int32_t>(0, 0))
        CentreOn(location);
}

void Win32GameView::OpenDataWindow(const ToolSelectedObject& object)
{
    if (object.GetKind() == 14) {
        // The game's way-points are the player's own orders, which his plan
        // holds rather than his side's task list, and no side is selected.
        const GameAnimWayPoint* wayPoint = ToolSelectedWayPoint::WayPointOf(object);
        // Goes from the marker to its game task and by that task's ID to the order in the plan.
        // Any missing link leaves the order null, and the object then goes to the base class like
        // any other.
        const GameAnimTask* marker = wayPoint ? wayPoint->GetTask() : nullptr;
        const GameTask* gameTask = marker ? marker->GetGameTask() : nullptr;
        const GameDocument* game = GameDocument::GetCurrent();
        ScenHumanPlayer* player = game ? game->GetHumanPlayer() : nullptr;
        ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
        if (ScenTask* order = gameTask && plan ? plan->FindTaskByGameId(gameTask->GetTaskID()) : nullptr) {
            // Climbs to the outermost parent, so the task window is given the main window and not
            // this view.
            platform::Window* main = this;
            while (main->Parent())
                main = main->Parent();
            OpenTaskDataWindow(order, main);
            return;
        }
    }
    Win32ScenarioView::OpenDataWindow(object);
}

// The lock is taken only for the step, since ShowCurrentReport takes it again itself.
void Win32GameView::ShowLatestReport()
{
    bool stepped = false;
    {
        ThreadResourceLock lock(State().reportsLock, true);
        stepped = State().reports.ShowCurrent();
    }
    if (!stepped)
        return;
    ShowCurrentReport();
    ToolView::UpdateAllViews();
}

// Only moves the highlight. Selecting the unit and redrawing are left to the user of the result.
bool Win32GameView::StepReport(bool previous)
{
    bool stepped = false;
    {
        ThreadResourceLock lock(State().reportsLock, true);
        stepped = previous ? State().reports.Previous() : State().reports.Next();
    }
    return stepped;
}

void Win32GameView::AgeReports()
{
    GameViewState& state = State();
    ThreadResourceLock lock(state.reportsLock, true);
    const uint32_t now = platform::TickCount();
    if (state.lastReportTick == 0) {
        state.lastReportTick = now;
        return;
    }
    // Unsigned: a tick count that wrapped past zero still gives the time passed.
    const uint32_t elapsed = platform::TicksSince(now, state.lastReportTick);
    // Stored before the test for a long pause, so the pause is skipped once and the next paint
    // counts from here. Paints at 10000, 16000 and 16040 ms take off nothing for the first gap and
    // 40 ms for the second.
    state.lastReportTick = now;
    if (elapsed > kLongPause)
        return;
    bool gone = false;
    const ToolViewReports::List list = state.reports.ListVisible(3);
    for (int position = 0; position < static_cast<int>(list.indices.size()); ++position) {
        // A life still equal to kShowTime means the report has not been drawn. DrawReports takes 1
        // off at the first display, so a report hidden by the level keeps its full time.
        if (state.reports.At(list.indices[position]).life == ToolViewReports::kShowTime)
            continue;
        // AgeListed stands left of the ||, or it would be skipped for the remaining reports once
        // one had gone.
        gone = state.reports.AgeListed(list, position, static_cast<int32_t>(elapsed)) || gone;
    }
    if (gone)
        ToolView::UpdateAllViews();
}

// Zeroing the tick makes the next AgeReports start a new measurement instead of charging new
// reports with time from before the reset.
void Win32GameView::ResetReports()
{
    GameViewState& state = State();
    {
        ThreadResourceLock lock(state.reportsLock, true);
        state.lastReportTick = 0;
        state.reports.ExpireAll();
    }
    ToolView::UpdateAllViews();
}

int32_t Win32GameView::LightModeForSunState(int32_t sunState)
{
    switch (sunState) {
    case 0:
        return 2;
    case 2:
    case 4:
        return 1;
    default:
        return 0;
    }
}

// The animation lock is held for the whole drawing, and DrawReports takes the reports lock inside
// it. The base class draws first because the reports lie over the map.
void Win32GameView::Draw(platform::DeviceContext& dc)
{
    ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
    if (GetOffscreenCache()) {
        const ScenScenario* scenario = ScenScenario::Get();
        ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
        // Another mode empties the cache, so the map is drawn again shaded.
        if (region)
            SetShadingMode(LightModeForSunState(region->GetCurrentConditions().sunState));
    }
    Win32ScenarioView::Draw(dc);
    DrawReports(dc);
}

// Stacks the visible reports downwards from y = 5. Two reports 16 and 32 pixels high start at 5
// and 21, and a third would start at 53.
void Win32GameView::DrawReports(platform::DeviceContext& dc)
{
    GameViewState& state = State();
    ThreadResourceLock lock(state.reportsLock, true);
    const int32_t width = dc.GetImage().Width();
    const platform::BkMode oldMode = dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color oldColour = dc.SetTextColor(0);
    int32_t x = 15;
    int32_t y = 5;
    for (const int index : state.reports.ListVisible(state.reportLevel).indices) {
        ToolViewReport* report = &state.reports.At(index);
        // Starts with no height; DT_CALCRECT draws nothing and extends the rectangle to fit the
        // wrapped text.
        platform::Rect rect{x, y, width - 15, y};
        dc.DrawText(report->text, rect, platform::DT_CALCRECT | platform::DT_WORDBREAK);
        // Starts at x = 3 and not at the text's 15, so that it also lies behind the ">" mark,
        // which is drawn at x = 5.
        DrawShadedBacking(dc, platform::Rect{3, rect.top, rect.right, rect.bottom});
        const bool highlighted = index == state.reports.GetCurrent();
        dc.SetTextColor(0x000000);
        // The black outline must come before the coloured text, or it would cover it. The
        // highlighted report gets the thicker one.
        DrawOutlinedText(dc, rect, report->text, highlighted ? 2 : 1);
        dc.SetTextColor(report->colour);
        platform::Rect textRect = rect;
        dc.DrawText(report->text, textRect, platform::DT_WORDBREAK);
        if (highlighted)
            dc.TextOut(x - 10, y, ">");
        y += rect.Height();
        // The count-down starts at the first display.
        if (report->life == ToolViewReports::kShowTime)
            report->life -= 1;
    }
    if (state.chatOpen) {
        const std::string line = "Chat Message: " + state.chatText + "_";
        // Measured at the top first, because the height after wrapping decides where the line
        // begins. In an image 600 pixels high, a text of 16 pixels then fills 578 to 594.
        platform::Rect rect{3, 0, width, 0};
        dc.DrawText(line, rect, platform::DT_CALCRECT | platform::DT_WORDBREAK);
        const int32_t height = rect.Height();
        rect.bottom = dc.GetImage().Height() - 6;
        rect.top = rect.bottom - height;
        DrawShadedBacking(dc, rect);
        dc.SetTextColor(0x000000);
        DrawOutlinedText(dc, rect, line, 1);
        dc.SetTextColor(0xFFFFFF);
        platform::Rect textRect = rect;
        dc.DrawText(line, textRect, platform::DT_WORDBREAK);
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

// For kGameEnded and kChatArrived the argument must point to a zero-terminated text. A null one is
// ignored for the game's end but gives an empty report for chat.
void Win32GameView::OnNotify(int code, void* argument)
{
    switch (code) {
    case kGameEnded:
        if (argument)
            ShowMapReport(static_cast<const char*>(argument), kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                          kReportColour, 3);
        break;
    case kChatArrived:
        ShowMapReport(static_cast<const char*>(argument), kChatReport, ZRPoint<int32_t>(0, 0), nullptr,
                      kReportColour, 3);
        break;
    case GameDocument::kTickEnded:
        // the units moved: the running game's tick redraws the map
        Redraw();
        break;
    default:
        // The selection's changes and the game's tick, as every tool view.
        Win32ScenarioView::OnNotify(code, argument);
        break;
    }
}

bool Win32GameView::OnCharacter(uint32_t character)
{
    GameViewState& state = State();
    GNNetwork* network = GetGameNetwork();
    // While a network game is not active, characters are taken and dropped, even with the chat
    // line open.
    if (network && !network->IsGameActive())
        return true;
    if (state.chatOpen) {
        // 8 is Backspace, 27 Escape, which discards the line, and 13 Enter, which sends it.
        if (character == 8) {
            if (!state.chatText.empty())
                state.chatText.pop_back();
        } else if (character == 27) {
            state.chatOpen = false;
            state.chatText.clear();
        } else if (character == 13) {
            // The text is cleared only after this call, since the sender receives a reference to
            // it.
            if (state.chatSender)
                state.chatSender(state.chatText, -2);
            state.chatOpen = false;
            // The text holds one byte per character, so codes from 256 up are refused, as are the
            // control characters; those go on to the base class.
            state.chatText.clear();
        } else if (character >= 32 && character != 127 && character < 256) {
            state.chatText += static_cast<char>(character);
        } else {
            return false;
        }
        Redraw();
        return true;
    }
    // Enter opens the line only in a multiplayer game. Otherwise it is left to the base class.
    if (character == 13 && network && network->IsMultiplayerGame()) {
        state.chatOpen = true;
        state.chatText.clear();
        Redraw();
        return true;
    }
    return false;
}

// Keeps keys typed into the chat line from also acting as map commands. The Alt key still passes.
// The text itself arrives separately, as Char messages.
bool Win32GameView::OnKey(uint32_t key) { return State().chatOpen && key != platform::vk::Menu; }

bool Win32GameView::IsChatLineOpen() { return State().chatOpen; }

const std::string& Win32GameView::GetChatText() { return State().chatText; }

void Win32GameView::SetChatSender(ChatSender sender) { State().chatSender = std::move(sender); }

void Win32GameView::SetEdgeScrolling(bool on)
{
    // Without this test a second switch-on would install another hook and lose the handle of the
    // first.
    if (m_edgeScrolling == on)
        return;
    GameViewState& state = State();
    if (on) {
        state.hookedView = this;
        state.hook = platform::SetThreadMouseHook(&Win32GameView::MouseHook);
    } else {
        if (state.hookedView == this) {
            // The timer belongs to the window, so it can be killed only while the window exists.
            if (state.scrolling && IsCreated())
                platform::KillTimer(Handle(), kScrollTimer);
            state.scrolling = false;
            state.step = ZRPoint<int32_t>(0, 0);
            state.hookedView = nullptr;
        }
        platform::UnhookThreadMouseHook(state.hook);
        state.hook = 0;
    }
    m_edgeScrolling = on;
}

bool Win32GameView::IsScrolling() { return State().scrolling; }
bool Win32GameView::IsScrollingSuppressed() { return State().suppressed; }
ZRPoint<int32_t> Win32GameView::GetScrollStep() { return State().step; }
void Win32GameView::SetToolPanning(bool panning) { State().toolPanning = panning; }

// A static function, as the hook carries no object; it finds its view through the shared state.
void Win32GameView::MouseHook(std::uint32_t message, platform::Point screen)
{
    // The outer edge of the main window can belong to its frame, where moves arrive as
    // NcMouseMove.
    if (message != platform::msg::MouseMove && message != platform::msg::NcMouseMove)
        return;
    GameViewState& state = State();
    const bool wasScrolling = state.scrolling;
    state.scrolling = false;
    int32_t dx = 0;
    int32_t dy = 0;
    platform::Rect bounds{0, 0, platform::GetScreenSize().cx, platform::GetScreenSize().cy};
    if (platform::Window* main = ZRApplication::GetMainWindow())
        bounds = platform::GetWindowRect(*main);
    // Right and bottom are exclusive: for a window from 0 to 1920 the last column is 1919. The
    // comparison is exact, so a pointer beyond the edge does not scroll. In a corner both axes are
    // set and the map moves diagonally.
    if (screen.x == bounds.left)
        dx = -kScrollStep;
    else if (screen.x == bounds.right - 1)
        dx = kScrollStep;
    if (screen.y == bounds.top)
        dy = -kScrollStep;
    else if (screen.y == bounds.bottom - 1)
        dy = kScrollStep;
    state.step = ZRPoint<int32_t>(dx, dy);
    const bool atEdge = dx != 0 || dy != 0;
    state.scrolling = atEdge;
    // Prevents a pan that runs into the edge from turning into an edge scroll, also after the
    // button is released there. The pointer must leave the edge once before scrolling can start.
    if (state.toolPanning || state.suppressed) {
        if (atEdge) {
            state.scrolling = false;
            state.suppressed = true;
        } else {
            state.suppressed = false;
        }
    }
    Win32GameView* view = state.hookedView;
    if (!view || !view->IsCreated())
        return;
    // The timer is touched only when scrolling starts or stops. Moving along the edge just changes
    // the step that the next tick reads.
    if (state.scrolling && !wasScrolling)
        platform::SetTimer(view->Handle(), kScrollTimer, kScrollTimerPeriod);
    else if (!state.scrolling && wasScrolling)
        platform::KillTimer(view->Handle(), kScrollTimer);
}

// Looks upwards as far as the first window that is not a child, so a main window disabled by a
// modal dialog stops the map. The timer keeps running and the steps resume when the window is
// enabled.
void Win32GameView::ScrollStep()
{
    for (platform::Window* w = this; w; w = w->Parent()) {
        if (w->IsCreated() && !platform::IsWindowEnabled(w->Handle()))
            return;
        if ((w->Style() & platform::styles::WS_CHILD) == 0)
            break;
    }
    const ZRPoint<int32_t> step = State().step;
    ScrollBy(step.GetX(), step.GetY());
    ++m_scrollSteps;
    Redraw();
}

bool Win32GameView::IsPerspectiveChecked(int command) const
{
    // Must match the values that WindowProc sets for these commands. Any command other than the
    // first two counts as the actual perspective.
    const int32_t value = command == kFriendlyPerspective ? 0 : command == kEnemyPerspective ? 2 : 1;
    return GetPerspective() == value;
}

void Win32GameView::SetPerspective(int32_t value)
{
    ZRMapViewOptions::SetPerspective(value);
    Redraw();
}

platform::LResult Win32GameView::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Create: {
        // The base class creates its part first; -1 refuses the window, and then no hook is
        // installed.
        if (Win32ScenarioView::WindowProc(message, wParam, lParam) == -1)
            return -1;
        // The game starts with the selection tool.
        if (!maptools::GetActiveTool())
            maptools::SelectTool(ToolArrow::kCode);
        platform::Profile& profile = platform::GetApplicationProfile();
        // A profile without these entries gives 1, so both options start switched on.
        if (profile.GetInt(kViewOptions, kEdgeScrollingKey, 1) != 0)
            SetEdgeScrolling(true);
        if (profile.GetInt(kViewOptions, kReverseZoomKey, 1) != 0)
            SetReverseZoom(true);
        return 0;
    }
    case msg::Destroy: {
        platform::Profile& profile = platform::GetApplicationProfile();
        // Written before SetEdgeScrolling(false) below, which clears m_edgeScrolling and would
        // make this store 0 every time.
        profile.WriteInt(kViewOptions, kEdgeScrollingKey, m_edgeScrolling ? 1 : 0);
        profile.WriteInt(kViewOptions, kReverseZoomKey, IsReverseZoom() ? 1 : 0);
        // Before the window goes: its timer and the thread's hook go with it.
        SetEdgeScrolling(false);
        return Win32ScenarioView::WindowProc(message, wParam, lParam);
    }
    case msg::Paint: {
        const platform::LResult result = Win32ScenarioView::WindowProc(message, wParam, lParam);
        // Follows the drawing, which is what starts the count-down of a new report.
        AgeReports();
        return result;
    }
    case msg::Timer:
        if (wParam == kScrollTimer) {
            ScrollStep();
            return 0;
        }
        break;
    case kScrollStepMessage:
        // A step asked for by message can arrive after the pointer has left the edge; it is then
        // ignored.
        if (State().scrolling)
            ScrollStep();
        return 0;
    case msg::Command:
        switch (platform::LowWord(wParam)) {
        case kFriendlyPerspective:
            SetPerspective(0);
            return 0;
        case kEnemyPerspective:
            SetPerspective(2);
            return 0;
        case kActualPerspective:
            SetPerspective(1);
            return 0;
        default:
            break;
        }
        break;
    case msg::Char:
        if (OnCharacter(static_cast<uint32_t>(wParam)))
            return 0;
        break;
    case msg::KeyDown:
    case msg::KeyUp:
        if (OnKey(static_cast<uint32_t>(wParam)))
            return 0;
        break;
    default:
        break;
    }
    return Win32ScenarioView::WindowProc(message, wParam, lParam);
}
