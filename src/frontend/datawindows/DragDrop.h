#pragma once
// What a drag between the program's windows carries and the interface of the
// windows that take drops. The game's data windows are drop targets, so these
// live beside them; the editor's input handler and its unit drag objects build
// on them.
#include <cstdint>

#include "estab/Estab.h"
#include "foundation/pod/PodPointers.h"
#include "platform/desktop.h"
#include "platform/window.h"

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

// The window under the screen point (the deepest one) when it takes drops; null otherwise.
Target* TargetAt(platform::Point screen);

// The one hidden frame that holds the mouse for the length of a drag, finds the
// target under the cursor and talks to it. It keeps its target by window
// handle, so a target window destroyed meanwhile is never called.
class InputHandler : public platform::Window {
public:
    static constexpr const char* kTitle = "Halberd Drag and Drop Handler";

    static InputHandler& GetInstance();
    ~InputHandler() override;

    // Takes the object; the point is in the source's client coordinates.
    void BeginDrag(platform::Window& source, platform::Point point, Object* object);
    // Ends a drag without a drop: the target is told it was left, the object let go.
    void CancelDrag();

    bool IsDragging() const { return m_button != 0; }
    // Ends a running drag at the screen point as its button's release would: the
    // source calls it when the release reached the source instead (the pointer's
    // messages of one burst are addressed before the drag takes the capture).
    void EndDragAt(platform::Point screen)
    {
        if (IsDragging())
            OnButtonUp(screen);
    }
    int GetButton() const { return m_button; }
    Object* GetObject() const { return m_object; }
    // The target that last took the drag, while its window exists.
    Target* GetCurrentTarget() const;

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    InputHandler() : platform::Window("FrameWnd") {}
    void OnMove(platform::Point screen);
    void OnButtonUp(platform::Point screen);
    void SetCurrentTarget(Target* target);
    void ReleaseObject();
    // Back to idle; the capture is let go unless it went already.
    void EndDrag(bool releaseCapture);

    int m_button = 0;
    Object* m_object = nullptr;
    platform::WindowHandle m_target{};
    DropRecord m_record;
};

// A source starts a drag (the force tree, the establishment tree, the reinforcement grid).
inline void BeginDrag(platform::Window& source, platform::Point point, Object* object)
{
    InputHandler::GetInstance().BeginDrag(source, point, object);
}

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
