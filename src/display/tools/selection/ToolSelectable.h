#pragma once
// The part of a model or display object that the map tools can select: one
// byte, the selected flag. Only the tool selection sets and clears it; drawing
// code reads it. A selected object that goes leaves the selection with it.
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

    // The selection set's DeselectSelectable, installed while the set exists:
    // both sides are header-only, and the set's header is the heavier.
    using DeselectFunction = bool (*)(ToolSelectable*);
    static void SetDeselectFunction(DeselectFunction function) { Deselect() = function; }

protected:
    ~ToolSelectable()
    {
        if (m_selected && Deselect())
            Deselect()(this);
    }

private:
    static DeselectFunction& Deselect()
    {
        static DeselectFunction function = nullptr;
        return function;
    }

    uint8_t m_selected = 0;
};
