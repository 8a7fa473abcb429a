#pragma once
// The part of a model or display object that the map tools can select: one
// byte, the selected flag. Only the tool selection sets and clears it; drawing
// code reads it.
//
// Header-only: the model library carries it in its objects (sides, tasks,
// crossing and entry points) and cannot link the display library.
#include <cstdint>

class ToolSelectable {
public:
    ToolSelectable() = default;
    // A copy is a new object and starts unselected.
    ToolSelectable(const ToolSelectable&) {}
    ToolSelectable& operator=(const ToolSelectable&) { return *this; }

    bool IsSelected() const { return m_selected != 0; }
    void SetSelected(bool selected) { m_selected = selected ? 1 : 0; }

protected:
    ~ToolSelectable() = default;

private:
    uint8_t m_selected = 0;
};
