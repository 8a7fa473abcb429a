#pragma once
// The tool side of a map window joined with its gesture filter: every gesture
// goes to the active tool as a ToolEvent in map pixels, and the cursor is the
// one the tool asks for. With no active tool the window gets its messages as
// if there were no filter.
#include <cstdint>

#include "display/tools/InteractionFilter.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolView.h"
#include "platform/window.h"

class Win32ToolView : public ToolView, public InteractionFilter {
public:
    explicit Win32ToolView(platform::Window* window) : InteractionFilter(window) {}

    // Called by the window procedure before its own handling; true when the
    // message was used (a set-cursor message answers true then).
    bool FilterMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam);
    void ResetInteraction() override { Reset(); }

    // The cursor resource of a tool's cursor code: 0 the system arrow, -1 no
    // cursor for a code outside the table.
    static int32_t CursorResourceFor(int32_t code);
    // The active tool's cursor made the current one.
    void SetToolCursor();
    // A virtual key as the tools know it.
    static int32_t ToolKeyCode(uint16_t virtualKey);

    void OnLeftClick(const InteractionMouse& m) override;
    void OnLeftSingleClick(const InteractionMouse& m) override;
    void OnLeftDoubleClick(const InteractionMouse& m) override;
    void OnLeftDragBegin(const InteractionMouse& m) override;
    void OnLeftDrag(const InteractionMouse& m) override;
    void OnLeftDragEnd(const InteractionMouse& m) override;
    void OnRightClick(const InteractionMouse& m) override;
    void OnRightSingleClick(const InteractionMouse& m) override;
    void OnRightDoubleClick(const InteractionMouse& m) override;
    void OnRightDragBegin(const InteractionMouse& m) override;
    void OnRightDrag(const InteractionMouse& m) override;
    void OnRightDragEnd(const InteractionMouse& m) override;
    bool OnFilterKeyDown(const InteractionKey& k) override;
    bool OnFilterKeyUp(const InteractionKey& k) override;

private:
    ToolEvent MouseEvent(const InteractionMouse& m);
    ToolEvent KeyEvent(const InteractionKey& k);
};
