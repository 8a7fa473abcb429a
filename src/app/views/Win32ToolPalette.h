#pragma once
// The small resizable palette of tool buttons that the window factory makes
// on request: the task tools, the supply-entry-point tool and a cancel button
// (in a game also a leading air-strike button), laid out on a grid of 32 x 24
// pixel cells that a drag of its edges resizes to whole cells.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/views/ToolPalette.h"
#include "platform/dc.h"
#include "platform/geom.h"
#include "platform/window.h"

class Win32ToolTip;

// An owner-drawn tool button: it knows whether it shows pushed, paints its
// face and icon for its state, and sends its command to the parent when a
// click is let go over it.
class Win32ToolButton : public platform::Window {
public:
    Win32ToolButton(platform::Window* parent, int id);
    bool IsPushed() const { return m_pushed; }
    void SetPushed(bool pushed) { m_pushed = pushed; }
    // 1 pressed, 0 up, 2 disabled.
    int GetDrawState() const;
    void SetToolTip(Win32ToolTip* tip) { m_tip = tip; }

    // The face (its left half, the right one when pressed), then the icon.
    virtual void DrawItem(platform::DeviceContext& dc);
    virtual void DrawIcon(platform::DeviceContext& dc, const platform::Rect& rect, int state);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    bool m_pushed = false;
    bool m_held = false; // the left button went down here and is not yet let go
    Win32ToolTip* m_tip = nullptr;
};

class Win32TaskToolButton : public Win32ToolButton {
public:
    Win32TaskToolButton(platform::Window* parent, int id, int32_t taskType)
        : Win32ToolButton(parent, id), m_taskType(taskType)
    {
    }
    int32_t GetTaskType() const { return m_taskType; }
    // The task type's cell of the icon sheet, the disabled half for state 2.
    static platform::Rect IconCell(int32_t taskType, int state);
    void DrawIcon(platform::DeviceContext& dc, const platform::Rect& rect, int state) override;

private:
    int32_t m_taskType;
};

class Win32SEPButton : public Win32ToolButton {
public:
    using Win32ToolButton::Win32ToolButton;
    void DrawIcon(platform::DeviceContext& dc, const platform::Rect& rect, int state) override;
};

// The cancel button shows one whole picture for each state.
class Win32CancelButton : public Win32ToolButton {
public:
    using Win32ToolButton::Win32ToolButton;
    void DrawItem(platform::DeviceContext& dc) override;
};

// A tip window that names the tool under the pointer, shown whether or not
// its owner is active, below and right of the pointer.
class Win32ToolTip : public platform::Window {
public:
    Win32ToolTip();
    ~Win32ToolTip() override;
    bool Create();
    // The tool's text is the string resource of the window's id.
    void AddTool(platform::Window& tool);
    // A pointer message of a tool: a move over it shows its text, leaving it or
    // a button going down hides the tip.
    void RelayEvent(platform::Window& tool, std::uint32_t message, platform::LParam lParam);
    void Activate(bool active) { m_active = active; }
    // The text shown, empty while hidden.
    const std::string& GetShownText() const { return m_shown; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void Hide();

    std::vector<std::pair<platform::WindowHandle, std::string>> m_tools;
    platform::WindowHandle m_current = 0;
    std::string m_shown;
    bool m_active = false;
};

class Win32ToolPalette : public platform::Window, public ToolPalette {
public:
    static constexpr int kDialog = 1969;
    static constexpr int32_t kCellWidth = 32;
    static constexpr int32_t kCellHeight = 24;
    static constexpr int kSelectionCommand = 1407;
    static constexpr int kMagnifierCommand = 1408;
    static constexpr int kPanningCommand = 1409;
    static constexpr int kAirStrikeCommand = 1410;
    static constexpr int kSupplyEntryCommand = 32798;
    static constexpr int kCancelCommand = 1426;

    enum class DragEdge { Left, Right, Top, Bottom, Corner };

    Win32ToolPalette();
    ~Win32ToolPalette() override;

    // 6 x 5 cells in a game, 4 x 2 otherwise, then follows the document.
    bool CreatePalette(platform::Window* parent);
    bool Create(platform::Window* parent, int32_t columns, int32_t rows);

    // The client size a drag of an edge gives; a corner keeps the size.
    static platform::Size SizeForDrag(DragEdge edge, platform::Size client, bool game);
    // The window rectangle being dragged by that sizing edge, snapped to whole
    // cells with the opposite edge kept where it is.
    void OnSizing(int edge, platform::Rect& rect) const;

    void OnCommand(int id);
    void SetKind(int32_t kind);
    void SelectTaskTool(int32_t taskType);
    // The counted button at the index shows pushed and disabled, every other
    // pushed one is released and enabled; an index outside releases them all.
    void MarkButton(int index);
    void RepositionButtons();

    // The leading button (a game only), the task buttons, then the
    // supply-entry-point button; the cancel button is not counted.
    const std::vector<Win32ToolButton*>& GetCountedButtons() const { return m_counted; }
    Win32ToolButton* GetCancelButton() const { return m_cancel.get(); }
    Win32ToolButton* GetSupplyEntryButton() const { return m_supplyEntry.get(); }
    Win32ToolButton* GetLeadingButton() const { return m_leading.get(); }
    Win32ToolTip& GetToolTip() { return m_toolTip; }
    bool IsGamePalette() const { return m_game; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void ShowToolGroup(int32_t kind, bool enable) override;
    void ShowCurrentTool(int32_t kind, int32_t taskType) override;

private:
    void CreateButtons();
    // The buttons show their state only once they paint again.
    void InvalidateButtons();
    int IndexOf(const Win32ToolButton* button) const;
    int TaskButtonIndex(int32_t taskType) const;

    bool m_game = false;
    std::unique_ptr<Win32ToolButton> m_leading;
    std::vector<std::unique_ptr<Win32TaskToolButton>> m_taskButtons;
    std::unique_ptr<Win32ToolButton> m_cancel;
    std::unique_ptr<Win32ToolButton> m_supplyEntry;
    std::vector<Win32ToolButton*> m_counted;
    Win32ToolTip m_toolTip;
};
