#pragma once
// What a drag between the program's windows carries and the interface of the
// windows that take drops. The game's data windows are drop targets, so these
// live beside them; the editor's input handler and its unit drag objects build
// on them.
#include <cstdint>

#include "estab/Estab.h"
#include "foundation/pod/PodPointers.h"
#include "platform/desktop.h"

namespace DragDrop {

// The thing being dragged.
class Object {
public:
    virtual ~Object() = default;
    // The input handler lets go of the object through this when it drops or replaces it.
    virtual void Release() { delete this; }
    // Shown for the whole drag.
    virtual platform::CursorHandle GetCursor() { return platform::StandardArrowCursor(); }
};

// What a target is told: the object, the cursor on the screen, the button that drags (1 left, 2 right).
struct DropRecord {
    Object* object = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    int button = 1;
};

// Added to the bases of a window that takes drops.
class Target {
public:
    virtual ~Target() = default;
    // True when the target takes the drag at this point.
    virtual bool DragOver(DropRecord& record)
    {
        (void)record;
        return false;
    }
    // The drag left the target or was refused.
    virtual void DragLeave(DropRecord& record) { (void)record; }
    // The drag ends over the target, which had taken it.
    virtual void Drop(DropRecord& record) { (void)record; }
};

} // namespace DragDrop

// One record of the establishment database on the move; the reference keeps it
// while the drag lasts. It is never dropped on the map.
class EstabDragObject : public DragDrop::Object {
public:
    explicit EstabDragObject(Estab* record) : m_record(record) {}
    Estab* GetRecord() const { return m_record.Get(); }

private:
    CPodPtr<Estab> m_record;
};
