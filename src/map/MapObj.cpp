/*
 * Stores, edits and walks the objects of a map tree. Each Serialise override runs its base class
 * first and then moves its own members in one fixed order for both reading and writing, so
 * changing that order changes the file layout. Setters report edits through SetChanged; a new
 * parent or code also moves the tree stamp shared by all map objects. A MapCode visitor enters at
 * a container, passes down through AcceptChildren, and each shape or text calls back the visit
 * method for its own kind. Vectors hold packed points and cached bounds, which every edit of the
 * points discards.
 */
#include "map/MapObj.h"

#include <unordered_set>

#include <algorithm>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/MapCode.h"
#include "map/MapCoverage.h"

POD_IMPLEMENT_ABSTRACT_CLASS(MapObj, CPodPersistent)
POD_IMPLEMENT_ABSTRACT_CLASS(MapContainer, MapObj)
POD_IMPLEMENT_ABSTRACT_CLASS(MapVector, MapObj)
POD_IMPLEMENT_CLASS(MapArea, MapVector)
POD_IMPLEMENT_CLASS(MapLine, MapVector)
POD_IMPLEMENT_CLASS(MapText, MapObj)

// ---------------------------------------------------------------- MapObj

void MapObj::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_parent);
    // Loading fills m_parent without going through SetParent, so the stamp has to be moved here.
    if (archive.IsLoading()) {
        MoveTreeStamp();
    }
}

void MapObj::SetParent(MapObj* parent)
{
    m_parent = parent;
    MoveTreeStamp();
    SetChanged();
}

// ---------------------------------------------------------------- MapContainer

MapContainer::MapContainer(int code, const char* name) : m_code(code), m_name(name ? name : "") {}

void MapContainer::Serialise(CPodArchive& archive)
{
    MapObj::Serialise(archive);
    archive.TransferObject(m_children);
    archive.TransferAsByte(m_code);
    // The byte just read is still in the old numbering, so it is translated before anything can
    // ask for the code.
    if (archive.IsLoading() && archive.GetVersion() < 14) {
        m_code = RenumberOldCode(m_code);
    }
    archive.Transfer(m_name);
    // Older archives hold no coverage; the list then stays as it was until ComputeCoverage runs.
    if (archive.GetVersion() >= 17) {
        archive.TransferObject(m_coverage);
        // lookups bisect the list: a damaged file must not leave it unsorted
        if (archive.IsLoading()) {
            std::stable_sort(m_coverage.begin(), m_coverage.end());
        }
    }
    // The base class moved the stamp before the code was read. Moving it again makes stale
    // whatever was worked out in between from the old code.
    if (archive.IsLoading()) {
        MoveTreeStamp();
    }
}

// Each range is tested against the old code and returns at once, so no code is shifted twice;
// applying the function to its own result would do that (7 becomes 8, then 9). The blocks land
// side by side: 35 to 43 become 41 to 49, 58 fills 50, 44 to 49 become 51 to 56, and 54 to 57
// become 57 to 60. Codes below 7 and above 58 stay.
int MapContainer::RenumberOldCode(int code)
{
    if (code >= 7 && code <= 34) {
        return code + 1;
    }
    if (code >= 35 && code <= 43) {
        return code + 6;
    }
    if (code >= 44 && code <= 49) {
        return code + 7;
    }
    if (code >= 50 && code <= 53) {
        return -1;
    }
    if (code >= 54 && code <= 57) {
        return code + 3;
    }
    if (code == 58) {
        return 50;
    }
    return code;
}

void MapContainer::SetCode(int code)
{
    m_code = code;
    MoveTreeStamp();
    SetChanged();
}

void MapContainer::Accept(MapCode& code)
{
    AcceptChildren(code);
}

// The depth and the visited set belong to the thread and span one whole walk from the outermost
// call. A visitor that calls Accept on a container during a visit therefore continues the same
// walk, and containers already seen are skipped. Only containers are remembered: a shape listed
// twice is visited twice.
void MapContainer::AcceptChildren(MapCode& code)
{
    // A map is a tree four levels deep, but children lists come from the file:
    // one that leads back to a container, or names one container many times,
    // must not recurse for ever or visit a shared subtree over and over.
    constexpr int kMaxDepth = 32;
    static thread_local int depth = 0;
    static thread_local std::unordered_set<const MapContainer*> visited;
    // Without this, containers met in the previous walk would be skipped in this one.
    if (depth == 0) {
        visited.clear();
    }
    if (depth >= kMaxDepth || !visited.insert(this).second) {
        return;
    }
    ++depth;
    try {
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (MapObj* child = m_children[i].Get()) {
                child->Accept(code);
            }
        }
    } catch (...) {
        // If the count stayed above 0 after an exception, later walks on this thread would never
        // clear the visited set and would miss containers.
        --depth;
        throw;
    }
    --depth;
}

// The child must not be null. To move a child between containers, call RemoveChild on the old one
// first: it sets the parent to null and would undo the parent set here.
void MapContainer::AddChild(MapObj* child)
{
    child->SetParent(this);
    m_children.push_back(CPodIDPtr<MapObj>(child));
    SetChanged();
}

void MapContainer::RemoveChild(MapObj* child)
{
    child->SetParent(nullptr);
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (*it == child) {
            // Erasing invalidates the iterator, so the loop must end here; a second reference to
            // the same child stays in the list.
            m_children.erase(it);
            break;
        }
    }
    SetChanged();
}

void MapContainer::SetName(const char* name)
{
    m_name = name ? name : "";
    SetChanged();
}

void MapContainer::CopyNameTo(MapContainer& other) const
{
    other.SetName(m_name.c_str());
}

// Gathers one outline for each child that is a MapVector, passing over texts and null references,
// and replaces the whole list with the result. AddChild, RemoveChild and the point setters do not
// call it, so it has to run again after such edits.
void MapContainer::ComputeCoverage(int width, int height, int cellSize)
{
    std::vector<MapCoverage::Outline> outlines;
    for (size_t i = 0; i < m_children.size(); ++i) {
        auto* shape = dynamic_cast<MapVector*>(m_children[i].Get());
        if (!shape) {
            continue;
        }
        MapCoverage::Outline& outline = outlines.emplace_back();
        for (int p = 0; p < shape->GetPointCount(); ++p) {
            outline.push_back(shape->GetPoint(p));
        }
    }
    const std::vector<GridIntPcnt> list = MapCoverage::Compute(outlines, width, height, cellSize);
    m_coverage.assign(list.begin(), list.end());
    SetChanged();
}

int MapContainer::GetCoverage(int column, int row) const
{
    return int(MapCoverage::Find(m_coverage, column, row));
}

// ---------------------------------------------------------------- MapVector

MapVector::PointRecord MapVector::Pack(const ZRPoint<int32_t>& point, bool curve)
{
    // The shift is done unsigned, so a negative x is well defined: -3 with the curve flag becomes
    // 0xFFFFFFFB, which GetPoint shifts back to -3. The flag takes one bit, so x must fit in 31
    // bits, sign included.
    return {(uint32_t(point.GetX()) << 1) | (curve ? 1u : 0u), point.GetY()};
}

void MapVector::Serialise(CPodArchive& archive)
{
    MapObj::Serialise(archive);
    uint32_t count = uint32_t(m_points.size());
    archive.TransferCount(count, 8);
    // When loading, count now holds the number from the archive; sizing the list to it lets the
    // loop below serve both directions.
    if (archive.IsLoading()) {
        m_points.assign(count, PointRecord{});
        m_boundsKnown = false;
    }
    for (PointRecord& p : m_points) {
        archive.Transfer(p.word0);
        archive.Transfer(p.word1);
    }
}

ZRPoint<int32_t> MapVector::GetPoint(int index) const
{
    const PointRecord& p = m_points[size_t(index)];
    // arithmetic shift: the x coordinate keeps its sign
    return {int32_t(p.word0) >> 1, p.word1};
}

void MapVector::SetPoint(int index, const ZRPoint<int32_t>& point)
{
    // The flag is read from the old record before the assignment overwrites it.
    m_points[size_t(index)] = Pack(point, IsCurvePoint(index));
    m_boundsKnown = false;
    SetChanged();
}

void MapVector::InsertPoint(int index, const ZRPoint<int32_t>& point, bool curve)
{
    // An index equal to the point count appends.
    m_points.insert(m_points.begin() + index, Pack(point, curve));
    m_boundsKnown = false;
    SetChanged();
}

void MapVector::AppendPoint(const ZRPoint<int32_t>& point, bool curve)
{
    m_points.push_back(Pack(point, curve));
    m_boundsKnown = false;
    SetChanged();
}

void MapVector::RemovePoint(int index)
{
    m_points.erase(m_points.begin() + index);
    m_boundsKnown = false;
    SetChanged();
}

void MapVector::ClearPoints()
{
    m_points.clear();
    m_boundsKnown = false;
    SetChanged();
}

// The first call after a change scans all points and keeps the result, edges included: points (4,
// 9) and (2, 5) give left 2, top 5, right 4, bottom 9.
ZRRect<int32_t> MapVector::GetBounds() const
{
    if (m_boundsKnown)
        return m_bounds;
    ZRPoint<int32_t> first = GetPoint(0);
    int32_t left = first.GetX(), right = first.GetX(), top = first.GetY(), bottom = first.GetY();
    for (int i = 1; i < GetPointCount(); ++i) {
        const ZRPoint<int32_t> p = GetPoint(i);
        left = std::min(left, p.GetX());
        right = std::max(right, p.GetX());
        top = std::min(top, p.GetY());
        bottom = std::max(bottom, p.GetY());
    }
    m_bounds = {left, top, right, bottom};
    m_boundsKnown = true;
    return m_bounds;
}

// Checks only for negative coordinates, not against the map's size. A shape without points passes.
bool MapVector::HasValidPoints() const
{
    for (int i = 0; i < GetPointCount(); ++i) {
        const ZRPoint<int32_t> p = GetPoint(i);
        if (p.GetX() < 0 || p.GetY() < 0) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- shapes

void MapArea::Accept(MapCode& code)
{
    code.VisitArea(*this);
}

void MapLine::Serialise(CPodArchive& archive)
{
    MapVector::Serialise(archive);
    archive.Transfer(m_embankmentHeight);
    archive.TransferObject(m_crossedCells);
}

void MapLine::Accept(MapCode& code)
{
    code.VisitLine(*this);
}

void MapLine::SetEmbankmentHeight(int height)
{
    m_embankmentHeight = height;
    SetChanged();
}

// ---------------------------------------------------------------- MapText

MapText::MapText(const char* text) : m_text(text ? text : "") {}

void MapText::Serialise(CPodArchive& archive)
{
    MapObj::Serialise(archive);
    archive.Transfer(m_text);
    archive.TransferObject(m_position);
    archive.TransferObject(m_colour);
    // Before version 9 the layer code and the style were stored at full width, since then as one
    // byte each. The font is a byte in both layouts and sits between them, hence the two separate
    // branches.
    const bool wide = archive.GetVersion() < 9;
    if (wide) {
        archive.Transfer(m_layerCode);
    } else {
        archive.TransferAsByte(m_layerCode);
    }
    for (int32_t& size : m_pointSize) {
        archive.Transfer(size);
    }
    archive.TransferAsByte(m_font);
    if (wide) {
        archive.Transfer(m_style);
    } else {
        archive.TransferAsByte(m_style);
    }
}

void MapText::Accept(MapCode& code)
{
    code.VisitText(*this);
}

void MapText::SetText(const char* text)
{
    m_text = text ? text : "";
    SetChanged();
}

void MapText::SetPosition(const ZRPoint<int32_t>& position)
{
    m_position = position;
    SetChanged();
}

void MapText::SetColour(const ZRColor& colour)
{
    m_colour = colour;
    SetChanged();
}

void MapText::SetLayerCode(int code)
{
    m_layerCode = code;
    SetChanged();
}

short MapText::GetPointSize(short scaleIndex) const
{
    if (scaleIndex < 0 || scaleIndex >= kScales) {
        return 0;
    }
    // Archives carry sizes as 32 bits, so a loaded one may not fit a short: 65545 reads as 9, and
    // 40000 as -25536.
    return short(uint16_t(uint32_t(m_pointSize[scaleIndex])));
}

void MapText::SetPointSize(short size, short scaleIndex)
{
    // An index outside the scales is ignored and does not mark the object changed.
    if (scaleIndex >= 0 && scaleIndex < kScales) {
        m_pointSize[scaleIndex] = size;
        SetChanged();
    }
}

void MapText::SetFont(int font)
{
    m_font = font;
    SetChanged();
}

void MapText::SetStyle(int style)
{
    m_style = style;
    SetChanged();
}
