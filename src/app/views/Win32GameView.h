#pragma once
// The map window of a running game: the scenario view with the map shaded by
// the time of day, short reports over the map with their sounds, the chat
// line of a two-player game, scrolling while the pointer rests at a screen
// edge, and the friendly, enemy and actual perspectives.
//
// The reports, their level, the chat line and the scrolling state belong to
// the program: one game view exists at a time and they outlive it.
#include <cstdint>
#include <functional>
#include <string>

#include "app/views/Win32ScenarioView.h"
#include "foundation/base/ZRGeometry.h"
#include "platform/geom.h"
#include "platform/window.h"

class GameAnimForce;
class ToolViewReports;
namespace platform {
class DeviceContext;
}

class Win32GameView : public Win32ScenarioView, public ZRObserver {
public:
    enum ReportKind { kChatReport = 0, kMessageReport = 1, kStrikeReport = 2 };
    static constexpr uint32_t kScrollTimer = 9001;
    static constexpr uint32_t kScrollTimerPeriod = 50;
    static constexpr uint32_t kScrollStepMessage = 1025;
    static constexpr int32_t kScrollStep = 50;
    static constexpr int kGameEnded = 9011;
    static constexpr int kChatArrived = 131275000;
    static constexpr uint32_t kReportColour = 0xFFFFC0;
    static constexpr int kFriendlyPerspective = 2361;
    static constexpr int kEnemyPerspective = 2362;
    static constexpr int kActualPerspective = 2363;

    explicit Win32GameView(platform::Window* parent = nullptr);
    ~Win32GameView() override;

    // Adds the report with 15 seconds to show, plays the sound of its kind when
    // the report level admits it and refreshes every tool view.
    static void ShowMapReport(const char* text, int kind, const ZRPoint<int32_t>& point, GameAnimForce* unit,
                              uint32_t colour, int32_t level);
    // 0 to 3; also the filter of the report list.
    static void SetReportLevel(int32_t level);
    static int32_t GetReportLevel();
    // After every paint: takes the milliseconds since the last paint off every
    // report shown, unless more than four seconds passed.
    static void AgeReports();
    static void ResetReports();
    static ToolViewReports& GetReports();
    // Of the reports shown at level 3, the highlighted one's unit becomes the
    // selection (an enemy unit when it is an intelligence copy) and the view
    // centres on its point unless that is (0, 0); nothing while none of them
    // is highlighted.
    void ShowCurrentReport() override;
    // Steps to the newest report and selects what it names.
    void ShowLatestReport() override;
    // A way-point (kind 14) opens its order's task window from the player's
    // plan; everything else opens as in the editor.
    void OpenDataWindow(const ToolSelectedObject& object) override;
    // Page Up (previous) and Page Down: the ring steps under the reports lock.
    bool StepReport(bool previous) override;

    // The light mode of the map image for a sun state: 2 at night, 1 at dawn
    // and dusk, else 0.
    static int32_t LightModeForSunState(int32_t sunState);

    // Shades the map by the sun of the current hour, draws the scenario view,
    // then the reports.
    void Draw(platform::DeviceContext& dc) override;

    // The reports over the map image, then the chat line when it is open.
    void DrawReports(platform::DeviceContext& dc);

    void OnNotify(int code, void* argument) override;
    void Update(int code, void* argument) override { OnNotify(code, argument); }

    // Answers whether the character was taken.
    bool OnCharacter(uint32_t character);
    // Answers whether the key was swallowed by the open chat line.
    bool OnKey(uint32_t key);
    static bool IsChatLineOpen();
    static const std::string& GetChatText();
    // Where an entered chat line goes; the game client installs it.
    using ChatSender = std::function<void(const std::string& text, int32_t recipient)>;
    static void SetChatSender(ChatSender sender);

    void SetEdgeScrolling(bool on);
    bool IsEdgeScrolling() const { return m_edgeScrolling; }
    static bool IsScrolling();
    static bool IsScrollingSuppressed();
    static ZRPoint<int32_t> GetScrollStep();
    // What the tool side says of the active tool: it is panning with the right button.
    static void SetToolPanning(bool panning);
    // One step of the edge scroll: nothing while this view or a parent is disabled.
    void ScrollStep();
    int32_t GetScrollStepCount() const { return m_scrollSteps; }
    // The radio mark of the perspective commands.
    bool IsPerspectiveChecked(int command) const;

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    static void MouseHook(std::uint32_t message, platform::Point screen);
    void SetPerspective(int32_t value);

    bool m_edgeScrolling = false;
    int32_t m_scrollSteps = 0;
};
