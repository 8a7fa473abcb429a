#pragma once
// The small resizable palette of tool buttons that the window factory makes
// on request: the task tools, the supply-entry-point tool and a cancel button
// (in a game also a leading air-strike button), laid out on a grid of 32 x 24
// pixel cells that a drag of its edges resizes to whole cells.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/views/ToolPalette.h"
#include "platform/geom.h"
#include "platform/window.h"

// An owner-drawn tool button: it knows whether it shows pushed.
class Win32ToolButton : public platform::Window {
public:
    Win32ToolButton(platform::Window* parent, int id);
    bool IsPushed() const { return m_pushed; }
    void SetPushed(bool pushed) { m_pushed = pushed; }
    // 1 pressed, 0 up, 2 disabled.
    int GetDrawState() const;

private:
    bool m_pushed = false;
};

class Win32TaskToolButton : public Win32ToolButton {
public:
    Win32TaskToolButton(platform::Window* parent, int id, int32_t taskType)
        : Win32ToolButton(parent, id), m_taskType(taskType)
    {
    }
    int32_t GetTaskType() const { return m_taskType; }

private:
    int32_t m_taskType;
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
    bool IsGamePalette() const { return m_game; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void ShowToolGroup(int32_t kind, bool enable) override;
    void ShowCurrentTool(int32_t kind, int32_t taskType) override;

private:
    void CreateButtons();
    int IndexOf(const Win32ToolButton* button) const;
    int TaskButtonIndex(int32_t taskType) const;

    bool m_game = false;
    std::unique_ptr<Win32ToolButton> m_leading;
    std::vector<std::unique_ptr<Win32TaskToolButton>> m_taskButtons;
    std::unique_ptr<Win32ToolButton> m_cancel;
    std::unique_ptr<Win32ToolButton> m_supplyEntry;
    std::vector<Win32ToolButton*> m_counted;
};
