#pragma once
// The map editor's undoable edits. The document performs an action (Do), keeps
// it on its undo list and later undoes and applies it again. Every constructor
// takes the caller's group byte: the first action built after the caller set
// it to 1 starts a user step, and the others of that step join it.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "map/MapObj.h"

class CChartwrightDoc;
class CChartwrightView;
class CWDrawState;
class Map;

class CWAction {
public:
    explicit CWAction(uint8_t& group) : groupStart(group) { group = 0; }
    virtual ~CWAction() = default;
    CWAction(const CWAction&) = delete;
    CWAction& operator=(const CWAction&) = delete;

    // False drops the action (the document deletes it).
    virtual bool Do()
    {
        Apply();
        return true;
    }
    virtual void Undo() {}
    virtual void Apply() {}

    CWAction* next = nullptr;
    CChartwrightDoc* document = nullptr;
    uint8_t groupStart;

protected:
    void Notify(MapObj* object);
};

// An action that follows a mouse drag: it changes the map while the mouse
// moves, and becomes the view's current mouse action when it is made.
class CWMouseAction : public CWAction {
public:
    CWMouseAction(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start);
    bool Do() override { return true; }
    virtual void OnMouseMove(const ZRPoint<int32_t>&) {}
    virtual void OnMouseUp(const ZRPoint<int32_t>&) {}

protected:
    ZRPoint<int32_t> m_start;
    CChartwrightView& m_view;
};

// x kept within 0 and the map's width, y within 0 and its height; true when it moved.
bool ClampPointToMap(const Map& map, ZRPoint<int32_t>& point);

// ---------------------------------------------------------------- points

class CWAddPoint : public CWAction {
public:
    CWAddPoint(uint8_t& group, CWDrawState& tool, MapVector* shape, int index, const ZRPoint<int32_t>& point,
               bool corner)
        : CWAction(group), m_tool(tool), m_shape(shape), m_index(index), m_point(point), m_corner(corner)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    CWDrawState& m_tool;
    MapVector* m_shape;
    int32_t m_index;
    ZRPoint<int32_t> m_point;
    bool m_corner;
};

class CWDeletePoint : public CWAction {
public:
    CWDeletePoint(uint8_t& group, CWDrawState& tool, MapVector* shape, int index);
    void Apply() override;
    void Undo() override;

private:
    CWDrawState& m_tool;
    MapVector* m_shape;
    int32_t m_index;
    uint8_t m_controlBit;
    ZRPoint<int32_t> m_point;
};

class CWMovePoint : public CWMouseAction {
public:
    CWMovePoint(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start, MapVector* shape, int index);
    void OnMouseMove(const ZRPoint<int32_t>& point) override;
    void Apply() override;
    void Undo() override;

private:
    MapVector* m_shape;
    int32_t m_index;
    ZRPoint<int32_t> m_current;
    ZRPoint<int32_t> m_initial;
};

class CWMovePointTo : public CWAction {
public:
    CWMovePointTo(uint8_t& group, MapVector* shape, int index, const ZRPoint<int32_t>& target)
        : CWAction(group), m_shape(shape), m_index(index), m_target(target)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    MapVector* m_shape;
    int32_t m_index;
    ZRPoint<int32_t> m_previous;
    ZRPoint<int32_t> m_target;
};

class CWMovePointBy : public CWAction {
public:
    CWMovePointBy(uint8_t& group, MapVector* shape, int index, const ZRSize<int32_t>& offset)
        : CWAction(group), m_shape(shape), m_index(index), m_offset(offset)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    void MoveBy(int32_t dx, int32_t dy);
    MapVector* m_shape;
    int32_t m_index;
    ZRSize<int32_t> m_offset;
};

class CWTogglePoint : public CWAction {
public:
    CWTogglePoint(uint8_t& group, CWDrawState& tool, MapVector* shape, int index)
        : CWAction(group), m_tool(tool), m_shape(shape), m_index(index)
    {
    }
    void Apply() override;
    void Undo() override { Apply(); }

private:
    CWDrawState& m_tool;
    CPodPtr<MapVector> m_shape;
    int32_t m_index;
};

class CWMoveTextTo : public CWAction {
public:
    CWMoveTextTo(uint8_t& group, MapText* text, const ZRPoint<int32_t>& target)
        : CWAction(group), m_text(text), m_target(target)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    MapText* m_text;
    ZRPoint<int32_t> m_target;
    ZRPoint<int32_t> m_previous;
};

// ---------------------------------------------------------------- shapes

using CWShapeList = std::vector<CPodPtr<MapObj>>;

class CWCreateNewShape : public CWAction {
public:
    CWCreateNewShape(uint8_t& group, CWDrawState& tool, const ZRPoint<int32_t>& point, bool corner, bool editText);
    bool Do() override;
    void Apply() override;
    void Undo() override;
    MapObj* GetShape() const { return m_shape.Get(); }

private:
    CWDrawState& m_tool;
    ZRPoint<int32_t> m_point;
    bool m_corner;
    bool m_editText;
    CPodPtr<MapObj> m_shape;
    MapContainer* m_layer;
};

class CWDeleteShape : public CWAction {
public:
    CWDeleteShape(uint8_t& group, CWDrawState& tool, MapObj* shape);
    void Apply() override;
    void Undo() override;

private:
    CWDrawState& m_tool;
    MapContainer* m_layer;
    CPodPtr<MapObj> m_shape;
    int32_t m_place = -1;
};

// Takes the listed shapes out of the layer current at construction; Undo puts them back.
class CWDeleteAllShapes : public CWAction {
public:
    CWDeleteAllShapes(uint8_t& group, CWDrawState& tool, CWShapeList shapes);
    void Apply() override { TakeOut(); }
    void Undo() override { PutBack(); }
    const CWShapeList& GetShapes() const { return m_shapes; }
    MapContainer* GetLayer() const { return m_layer; }

protected:
    void TakeOut();
    void PutBack();
    CWShapeList m_shapes;
    CWDrawState& m_tool;
    MapContainer* m_layer;
    std::vector<int32_t> m_places;
};

class CWCutShapes : public CWDeleteAllShapes {
public:
    using CWDeleteAllShapes::CWDeleteAllShapes;
};

class CWPasteShapes : public CWDeleteAllShapes {
public:
    using CWDeleteAllShapes::CWDeleteAllShapes;
    void Apply() override { PutBack(); }
    void Undo() override { TakeOut(); }
};

// The three below keep the layer current at construction, so that undone or
// applied again under another layer they still work on the layer holding their shapes.
class CWJoinLines : public CWAction {
public:
    CWJoinLines(uint8_t& group, CWDrawState& tool, MapVector* first, MapVector* second, int firstEnd, int secondEnd);
    bool Do() override;
    void Apply() override;
    void Undo() override;
    MapVector* GetJoined() const { return m_joined.Get(); }

private:
    CWDrawState& m_tool;
    CPodPtr<MapVector> m_first;
    CPodPtr<MapVector> m_second;
    int32_t m_firstEnd;
    int32_t m_secondEnd;
    CPodPtr<MapVector> m_joined;
    MapContainer* m_layer;
    int32_t m_firstPlace = -1;
    int32_t m_secondPlace = -1;
};

class CWSplitShape : public CWAction {
public:
    CWSplitShape(uint8_t& group, CWDrawState& tool, MapVector* shape, int index);
    bool Do() override;
    void Apply() override;
    void Undo() override;
    MapVector* GetFirstPart() const { return m_firstPart.Get(); }
    MapVector* GetSecondPart() const { return m_secondPart.Get(); }

private:
    CWDrawState& m_tool;
    CPodPtr<MapVector> m_shape;
    int32_t m_index;
    CPodPtr<MapVector> m_firstPart;
    CPodPtr<MapVector> m_secondPart;
    MapContainer* m_layer;
    int32_t m_place = -1;
};

class CWDuplicateShape : public CWAction {
public:
    CWDuplicateShape(uint8_t& group, CWDrawState& tool, MapVector* source);
    bool Do() override;
    void Apply() override;
    void Undo() override;
    MapVector* GetCopy() const { return m_copy.Get(); }

private:
    CWDrawState& m_tool;
    CPodPtr<MapVector> m_source;
    CPodPtr<MapVector> m_copy;
    MapContainer* m_layer;
};

class CWChangeEmbankment : public CWAction {
public:
    CWChangeEmbankment(uint8_t& group, MapLine* line, int height)
        : CWAction(group), m_line(line), m_newHeight(height)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    CPodPtr<MapLine> m_line;
    int32_t m_previousHeight = 0;
    int32_t m_newHeight;
};

class CWMoveShapesBy : public CWAction {
public:
    CWMoveShapesBy(uint8_t& group, CWShapeList shapes, const ZRSize<int32_t>& offset)
        : CWAction(group), m_shapes(std::move(shapes)), m_offset(offset)
    {
    }
    void Apply() override;
    void Undo() override;

private:
    CWShapeList m_shapes;
    ZRSize<int32_t> m_offset;
};

class CWMoveShapes : public CWMouseAction {
public:
    CWMoveShapes(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start, CWShapeList shapes)
        : CWMouseAction(group, view, start), m_shapes(std::move(shapes))
    {
    }
    void OnMouseMove(const ZRPoint<int32_t>& point) override;
    void Apply() override;
    void Undo() override;

private:
    void MoveAll(int32_t dx, int32_t dy);
    CWShapeList m_shapes;
    ZRSize<int32_t> m_total;
    ZRSize<int32_t> m_applied;
};

// Freehand: points follow the mouse whenever it has gone 16 pixels from the last one.
class CWTracePoints : public CWMouseAction {
public:
    CWTracePoints(uint8_t& group, CChartwrightView& view, const ZRPoint<int32_t>& start, CWDrawState& tool,
                  MapVector* shape, int startIndex, bool corner)
        : CWMouseAction(group, view, start), m_tool(tool), m_shape(shape), m_startIndex(startIndex),
          m_corner(corner), m_last(start)
    {
    }
    void OnMouseMove(const ZRPoint<int32_t>& point) override;
    void Apply() override;
    void Undo() override;
    const std::vector<ZRPoint<int32_t>>& GetTraced() const { return m_traced; }

private:
    CWDrawState& m_tool;
    MapVector* m_shape;
    int32_t m_startIndex;
    bool m_corner;
    ZRPoint<int32_t> m_last;
    std::vector<ZRPoint<int32_t>> m_traced;
};

// Moves a line's or area's points, or a text's location; a shape of a layer
// that is not editable stays. True when it moved.
bool MoveShapeBy(MapObj* shape, int32_t dx, int32_t dy);
