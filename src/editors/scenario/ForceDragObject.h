#pragma once
// A unit on the move between the editor's windows. The reference keeps the
// unit while the drag lasts; the map view hands the drop point to the object,
// which knows where the unit came from and so how to place it.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/DragDrop.h"

class ScenRealForce;

class ForceDragObject : public DragDrop::Object {
public:
    static constexpr std::int32_t kCursor = 1866;

    explicit ForceDragObject(ScenRealForce* unit);
    ~ForceDragObject() override;
    ScenRealForce* GetUnit() const;
    platform::CursorHandle GetCursor() override;
    // The unit dropped on the map at this map point.
    virtual void DropOnMap(const ZRPoint<std::int32_t>& point) = 0;

private:
    CPodPtr<ScenRealForce> m_unit;
};

// A unit dragged out of the force tree: dropped on the map, it is placed there.
class ForceTreeDragObject : public ForceDragObject {
public:
    static constexpr const char* kNoEstab =
        "Can't place this force on the map because it doesn't have an establishment.\n\nTo assign it an estab, "
        "double-click the force to open the force-data window and drag a force-establishment from the "
        "'Establishments' window onto the 'estab' box.";
    static constexpr const char* kReinforcement =
        "Can't place this force on the map because it is a Reinforcement.\n\nOpen the reinforcement dialog for it's "
        "Side and remove it from all of the schedules there in, then close the reinforcement window.";

    using ForceDragObject::ForceDragObject;
    // A unit without establishment or a reinforcement is refused with its box;
    // any other goes to the nearest place it can stand, on the map.
    void DropOnMap(const ZRPoint<std::int32_t>& point) override;
};
