/*
 * Cuts a map's contents down to its current size and holds small helpers for shifting shapes and
 * handling paths. Crop gathers the vectors and texts from the map's database, sorts out vectors
 * whose bounding box misses the map, and has Clip trim the others in place. Whatever ends up with
 * no points, or lies outside, leaves both its parent container and the database. The map must
 * already have its new size when Crop runs, since the limits are read from it.
 */
#include "editors/map/MapCropper.h"

#include <algorithm>
#include <cctype>

#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/system.h"

namespace {

enum class Edge { kLeft, kRight, kTop, kBottom };

// A point exactly on an edge is inside, so the intersections placed there survive the test for
// that edge.
bool IsOutside(Edge edge, const ZRPoint<int32_t>& p, int32_t width, int32_t height)
{
    switch (edge) {
    case Edge::kLeft:
        return p.GetX() < 0;
    case Edge::kRight:
        return p.GetX() > width;
    case Edge::kTop:
        return p.GetY() < 0;
    case Edge::kBottom:
        return p.GetY() > height;
    }
    return false;
}

// Whole-number intersection of P-S with the edge; the products need 64 bits on large maps.
ZRPoint<int32_t> Intersect(Edge edge, const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& s, int32_t width,
                           int32_t height)
{
    // Callers pass one point inside and one outside the edge, so the divisor is never zero. For
    // the left edge, P (-10, 0) and S (30, 40) give y = 0 - 40 * -10 / 40 = 10, hence (0, 10).
    const int64_t x1 = p.GetX(), y1 = p.GetY(), x2 = s.GetX(), y2 = s.GetY();
    switch (edge) {
    case Edge::kLeft:
        return {0, int32_t(y1 - (y2 - y1) * x1 / (x2 - x1))};
    case Edge::kRight:
        return {width, int32_t(y1 + (y2 - y1) * (width - x1) / (x2 - x1))};
    case Edge::kTop:
        return {int32_t(x1 - (x2 - x1) * y1 / (y2 - y1)), 0};
    case Edge::kBottom:
        return {int32_t(x1 + (x2 - x1) * (height - y1) / (y2 - y1)), height};
    }
    return {};
}

void RemoveFromMap(CPodDatabase* database, MapObj* object)
{
    // Holds the object while the container and then the database let go of it, as it is still used
    // after the first removal.
    CPodPtr<MapObj> keep(object);
    if (auto* parent = dynamic_cast<MapContainer*>(object->GetParent()))
        parent->RemoveChild(object);
    if (database)
        database->Remove(object);
}

} // namespace

MapCropper::MapCropper(Map& map) : m_map(map), m_width(map.GetSize().GetX()), m_height(map.GetSize().GetY()) {}

// Clips against one edge at a time, each pass working on the points the previous one left. A
// closed shape also has a segment from last point to first. True means that at least one point
// remains.
bool MapCropper::Clip(MapVector& vector, bool closed)
{
    for (Edge edge : {Edge::kLeft, Edge::kRight, Edge::kTop, Edge::kBottom}) {
        if (vector.GetPointCount() == 0)
            return false;
        // The closing segment needs the first point as it was before this pass, which may have
        // removed or replaced point 0 by then.
        const ZRPoint<int32_t> passFirst = vector.GetPoint(0);
        int i = 0;
        while (i < vector.GetPointCount()) {
            const int count = vector.GetPointCount();
            const ZRPoint<int32_t> p = vector.GetPoint(i);
            const bool pOut = IsOutside(edge, p, m_width, m_height);
            const bool last = i == count - 1;
            // An open line has no segment after its last point; the crossing leading to it was
            // already inserted from the point before.
            if (last && !closed) {
                if (pOut)
                    vector.RemovePoint(i);
                break;
            }
            const ZRPoint<int32_t> s = last ? passFirst : vector.GetPoint(i + 1);
            const bool sOut = IsOutside(edge, s, m_width, m_height);
            if (pOut && sOut) {
                // The next point slides into index i, so i must not advance.
                vector.RemovePoint(i);
            } else if (!pOut && !sOut) {
                ++i;
            } else if (!pOut) {
                vector.InsertPoint(i + 1, Intersect(edge, p, s, m_width, m_height), false);
                // Steps over the kept point and the new crossing, to S.
                i += 2;
            } else {
                vector.RemovePoint(i);
                vector.InsertPoint(i, Intersect(edge, p, s, m_width, m_height), false);
                ++i;
            }
        }
        if (vector.GetPointCount() == 0)
            return false;
    }
    return true;
}

void MapCropper::Crop(Map& map)
{
    CPodDatabase* database = map.GetDatabase();
    if (!database)
        return;
    // Replaces the size taken at construction, and Clip reads these members.
    m_width = map.GetSize().GetX();
    m_height = map.GetSize().GetY();
    std::vector<CPodPtr<MapVector>> vectors;
    std::vector<CPodPtr<MapText>> texts;
    // Objects are collected first, so that nothing is removed from the database while it is being
    // iterated.
    for (CPodEntryIterator it(*database); !it.AtEnd(); it.Next()) {
        CPodPersistent* object = database->GetObject(it.GetClassNumber(), it.GetObjectID());
        if (auto* vector = dynamic_cast<MapVector*>(object))
            vectors.emplace_back(vector);
        else if (auto* text = dynamic_cast<MapText*>(object))
            texts.emplace_back(text);
    }
    std::vector<CPodPtr<MapVector>> outside;
    for (const CPodPtr<MapVector>& vector : vectors) {
        bool away = vector->GetPointCount() == 0;
        if (!away) {
            int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
            for (int i = 0; i < vector->GetPointCount(); ++i) {
                const ZRPoint<int32_t> p = vector->GetPoint(i);
                left = std::min(left, p.GetX());
                right = std::max(right, p.GetX());
                top = std::min(top, p.GetY());
                bottom = std::max(bottom, p.GetY());
            }
            // Stricter than Clip: a vector that only touches the border counts as away. A line
            // from (-10, 5) to (5, -10) passes this test, yet Clip empties it.
            away = left >= m_width || right <= 0 || top >= m_height || bottom <= 0;
        }
        if (away) {
            outside.push_back(vector);
            continue;
        }
        // Areas are clipped as closed outlines, other vectors as open lines.
        const bool closed = vector->GetClass().IsKindOf(MapArea::StaticClassNumber());
        // An emptied vector also leaves its layer, so that no layer keeps a reference to it.
        if (!Clip(*vector, closed))
            RemoveFromMap(database, vector.Get());
    }
    for (const CPodPtr<MapText>& text : texts) {
        const ZRPoint<int32_t> p = text->GetPosition();
        // Texts are kept or removed whole. On a map 1000 wide, x = 900 stays and 901 goes.
        if (p.GetX() < 0 || p.GetY() < 0 || p.GetX() > m_width - 100 || p.GetY() > m_height - 50)
            RemoveFromMap(database, text.Get());
    }
    for (const CPodPtr<MapVector>& vector : outside)
        RemoveFromMap(database, vector.Get());
}

void OffsetObjects(const std::vector<CPodPtr<MapObj>>& objects, const ZRSize<int32_t>& offset)
{
    for (const CPodPtr<MapObj>& object : objects)
        MoveShapeBy(object.Get(), offset.GetX(), offset.GetY());
}

void OffsetVectorPoints(MapVector& vector, const ZRSize<int32_t>& offset)
{
    for (int i = 0; i < vector.GetPointCount(); ++i) {
        const ZRPoint<int32_t> p = vector.GetPoint(i);
        vector.SetPoint(i, ZRPoint<int32_t>(p.GetX() + offset.GetX(), p.GetY() + offset.GetY()));
    }
    vector.SetChanged();
}

void SetVectorPoint(MapVector& vector, int index, const ZRPoint<int32_t>& point) { vector.SetPoint(index, point); }

// The result has no trailing backslash, and is empty when the path contains none.
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetProgramFolder() { return platform::ProgramFolder(); }

// Strips base from the front of path, ignoring case; "C:\Maps\a.bmp" with "c:\maps" gives
// "\a.bmp", separator included. An empty result means no match or equal strings.
std::string MakeRelativeTo(const std::string& path, const std::string& base)
{
    constexpr size_t kMaxPath = 260;
    const std::string p = path.substr(0, kMaxPath);
    const std::string b = base.substr(0, kMaxPath);
    if (b.size() > p.size())
        return "";
    for (size_t i = 0; i < b.size(); ++i)
        if (std::tolower(uint8_t(p[i])) != std::tolower(uint8_t(b[i])))
            return "";
    return p.substr(b.size());
}
