/*
 * Turns an XML map source into map objects inside the caller's database. The text is parsed under
 * limits, the root's attributes give the map its size and height bands, and then each child
 * element becomes an area, a line or a label on the layer its terrain code selects. The map's size
 * must be set before the children are read, since points are tested against it. The first fault
 * ends the reading with a MapSourceError, and an estimate of the later terrain work is summed
 * along the way to refuse oversized maps.
 */
#include "editors/map/MapSource.h"

#include <optional>
#include <string_view>
#include <vector>

#include "editors/XmlSourceAttributes.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapBuilder.h"
#include "map/MapObj.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "platform/xml.h"

// A line of 0 or less is left out of the message but still kept for GetLine.
MapSourceError::MapSourceError(const std::string& reason, int line)
    : ZRException(line > 0 ? reason + " on line " + std::to_string(line) : reason), m_line(line)
{
}

namespace {

using platform::XmlNode;
using P = ZRPoint<int32_t>;

using Source = XmlSourceAttributes<MapSourceError>;

// "x,y x,y ...": every point on the map.
std::vector<P> ReadPoints(const XmlNode& node, const Map& map, size_t least)
{
    const std::string text = Source::Required(node, "points");
    std::vector<P> points;
    size_t at = 0;
    while (at < text.size()) {
        // Blanks may lead, trail or repeat between points, so a text of blanks alone yields no
        // points and is left to the minimum test below.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r'))
            ++at;
        if (at == text.size())
            break;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t' && text[end] != '\r')
            ++end;
        const std::string_view pair(text.data() + at, end - at);
        const size_t comma = pair.find(',');
        const bool split = comma != std::string_view::npos;
        // Split at the first comma, so "10,20" gives 10 and 20. A pair without a comma leaves both
        // empty and takes the same error as a bad number.
        std::optional<int32_t> x = split ? Source::ParseInt(pair.substr(0, comma)) : std::nullopt;
        std::optional<int32_t> y = split ? Source::ParseInt(pair.substr(comma + 1)) : std::nullopt;
        if (!x || !y)
            Source::Fail(node, "\"" + std::string(pair) + "\" is not a point \"x,y\"");
        // The values may be read here only because Fail does not come back.
        const P point(*x, *y);
        if (!map.Contains(point))
            Source::Fail(node, "The point " + std::string(pair) + " lies off the map");
        // Tested before the point is added, so the 4096th point is accepted and the 4097th
        // refused.
        if (points.size() == static_cast<size_t>(MapSource::kMaxPoints))
            Source::Fail(node, "A shape may have at most " + std::to_string(MapSource::kMaxPoints) + " points");
        points.push_back(point);
        at = end;
    }
    if (points.size() < least)
        Source::Fail(node, "<" + node.Name() + "> needs at least " + std::to_string(least) + " points");
    return points;
}

// The layer code of a terrain name among the codes of one kind of shape.
int FindCode(const XmlNode& node, const std::string& name, bool area)
{
    for (int code = 0; code < TerrainCode::kCount; ++code) {
        const TerrainCodeKind kind = GetTerrainCodeKind(code);
        // The kind is part of the match, so a line's terrain name given to an area counts as
        // unknown. Crossings are written as lines.
        const bool fits = area ? kind == TerrainCodeKind::Area
                               : kind == TerrainCodeKind::Line || kind == TerrainCodeKind::Crossing;
        if (fits && name == GetTerrainCodeName(code))
            return code;
    }
    Source::Fail(node, "Unknown " + std::string(area ? "area" : "line") + " terrain \"" + name + "\"");
}

// Shape must offer StaticClass, whose Create makes the object. It joins the database and its layer
// before its points are appended.
template <class Shape>
void AddShape(CPodDatabase& database, Map& map, int code, const std::vector<P>& points)
{
    auto* shape = static_cast<Shape*>(Shape::StaticClass().Create());
    database.Add(shape);
    static_cast<MapContainer*>(map.GetLayer(code))->AddChild(shape);
    for (const P& point : points)
        shape->AppendPoint(point, false);
}

}  // namespace

Map* MapSource::Read(const std::string& text, CPodDatabase& database)
{
    platform::XmlParseLimits limits;
    // Entities are refused so that a short text cannot expand into a huge one.
    limits.refuseEntities = true;
    limits.maxAttributes = 16;
    std::unique_ptr<platform::XmlDocument> document;
    try {
        document = platform::XmlDocument::Parse(text, limits);
    } catch (const platform::XmlParseError& e) {
        // A parse error knows its line and passes it on; the more general error below has none and
        // gives 0.
        throw MapSourceError("Cannot read the map source: " + e.Reason(), e.Line());
    } catch (const platform::XmlError& e) {
        throw MapSourceError(std::string("Cannot read the map source: ") + e.what(), 0);
    }
    return Read(*document, database);
}

Map* MapSource::Read(const platform::XmlDocument& document, CPodDatabase& database)
{
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != "map")
        throw MapSourceError("The map source must have <map> as its root element", root ? root.Line() : 0);
    // An attribute outside this list is an error, so a misspelt optional one is reported instead
    // of quietly taking its default.
    Source::CheckAttributes(root, {"name", "width", "height", "height-step", "base-height"});
    const std::string name = Source::Required(root, "name");
    const int32_t width = Source::RequiredInt(root, "width", 100, kMaxSide);
    const int32_t height = Source::RequiredInt(root, "height", 100, kMaxSide);
    const int32_t step = Source::OptionalInt(root, "height-step", 1, 1000, 20);
    const int32_t base = Source::OptionalInt(root, "base-height", -1000, 9000, 0);

    MapBuilder builder(database);
    try {
        builder.BuildDefaultLayers(step, base);
    } catch (const MapBuildException& e) {
        throw MapSourceError(e.what(), 0);
    }
    Map& map = *builder.GetMap();
    map.SetName(name.c_str());
    map.SetSize(ZRSize<int32_t>(width, height));

    // The build's work grows with the map and with each shape's raster and
    // edges; past the limit a source is refused, not built for minutes.
    const int cellSize = map.GetTerrainTable().GetCellSize();
    // The sum starts with the cost of the bare table for this map size, so a large map leaves less
    // room for shapes.
    int64_t work = MapTerrainTable::GetTableBuildWork(map.GetSize(), cellSize);
    const auto addShape = [&](const XmlNode& node, int code, const std::vector<P>& points, bool area) {
        // Counted before the shape is created, so the shape that passes the limit is not added to
        // the database.
        work += MapTerrainTable::GetShapeBuildWork(code, points, map.GetSize(), cellSize);
        if (work > kMaxBuildWork)
            Source::Fail(node, "The map's shapes are too large or have too many points to build: their work "
                               "passes the limit here");
        if (area)
            AddShape<MapArea>(database, map, code, points);
        else
            AddShape<MapLine>(database, map, code, points);
    };

    int shapes = 0;
    for (const XmlNode& node : root.Children()) {
        if (node.Type() != platform::XmlNodeType::Element) {
            // Comments and similar nodes are skipped, and so is blank text between elements.
            if (node.Type() == platform::XmlNodeType::Text || node.Type() == platform::XmlNodeType::CData) {
                for (char c : node.Text())
                    if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                        Source::Fail(node, "Text outside an element");
            }
            continue;
        }
        // Labels and height bands count too, and an element is counted before its name is checked.
        if (++shapes > kMaxShapes)
            Source::Fail(node, "A map may hold at most " + std::to_string(kMaxShapes) + " shapes");
        const std::string element = node.Name();
        if (element == "area") {
            Source::CheckAttributes(node, {"terrain", "points"});
            const int code = FindCode(node, Source::Required(node, "terrain"), true);
            addShape(node, code, ReadPoints(node, map, 3), true);
        } else if (element == "line") {
            Source::CheckAttributes(node, {"terrain", "points"});
            const int code = FindCode(node, Source::Required(node, "terrain"), false);
            addShape(node, code, ReadPoints(node, map, 2), false);
        } else if (element == "height") {
            Source::CheckAttributes(node, {"metres", "points"});
            const int32_t metres = Source::RequiredInt(node, "metres", -1000, 100000);
            // Division truncates toward zero, so the remainder test is needed as well. With base 0
            // and step 20, 60 m is band 3, while -10 m also divides to 0 and is refused only for
            // its remainder; -20 m gives band -1 and is refused for that.
            const int32_t band = (metres - base) / step;
            if ((metres - base) % step != 0 || band < 0 ||
                band > TerrainCode::kLastAltitudeBand - TerrainCode::kFirstAltitudeBand)
                Source::Fail(node, "A height of " + std::to_string(metres) + " m is not one of the map's height bands");
            // A height is an area whose code is the band counted up from the first altitude band,
            // so it needs three points like other areas.
            addShape(node, TerrainCode::kFirstAltitudeBand + band, ReadPoints(node, map, 3), true);
        } else if (element == "label") {
            Source::CheckAttributes(node, {"x", "y", "size"});
            const P at(Source::RequiredInt(node, "x", 0, width), Source::RequiredInt(node, "y", 0, height));
            const int32_t size = Source::OptionalInt(node, "size", 4, 72, 10);
            const std::string text = node.Text();
            if (text.empty())
                Source::Fail(node, "A label needs its text");
            auto* label = static_cast<MapText*>(MapText::StaticClass().Create());
            database.Add(label);
            label->SetText(text.c_str());
            label->SetPosition(at);
            label->SetLayerCode(TerrainCode::kText);
            // The source has one size, so it is given to the label at every scale.
            for (short scale = 0; scale < MapText::kScales; ++scale)
                label->SetPointSize(static_cast<short>(size), scale);
            static_cast<MapContainer*>(map.GetLayer(TerrainCode::kText))->AddChild(label);
        } else {
            Source::Fail(node, "Unknown element <" + element + ">");
        }
    }
    return &map;
}
