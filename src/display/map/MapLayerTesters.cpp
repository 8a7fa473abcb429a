/*
 * Draws the areas or lines of a layer into a tester for the terrain table. Each tester constructor
 * calls Prepare and then passes the points of the matching children to DrawArea or DrawLine, so
 * the drawing is finished once the object exists. Win32MapFactory chooses the tester by the
 * layer's class, and InstallWin32MapFactory registers the one shared factory.
 */
#include "display/map/MapLayerTesters.h"

#include <vector>

#include "map/MapLayers.h"
#include "map/MapObj.h"

namespace {

// The vertices as stored; curve flags play no part here.
std::vector<ZRPoint<int32_t>> PointsOf(const MapVector& shape)
{
    std::vector<ZRPoint<int32_t>> points;
    points.reserve(size_t(shape.GetPointCount()));
    for (int i = 0; i < shape.GetPointCount(); ++i) {
        points.push_back(shape.GetPoint(i));
    }
    return points;
}

// The cast filters the children: one that is not a Shape, or not derived from it, is skipped, and
// a layer without a match is prepared but has nothing drawn.
template <typename Shape, typename Draw>
void DrawChildren(MapContainer& layer, Draw draw)
{
    MapContainer::ChildList& children = layer.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* shape = dynamic_cast<Shape*>(children[i].Get())) {
            draw(PointsOf(*shape));
        }
    }
}

}  // namespace

MapAreaLayerTester::MapAreaLayerTester(MapTerrainTable& table, MapContainer& layer)
{
    Prepare(table, layer);
    DrawChildren<MapArea>(layer, [this](const std::vector<ZRPoint<int32_t>>& p) { DrawArea(p); });
}

MapLineLayerTester::MapLineLayerTester(MapTerrainTable& table, MapContainer& layer)
{
    Prepare(table, layer);
    DrawChildren<MapLine>(layer, [this](const std::vector<ZRPoint<int32_t>>& p) { DrawLine(p); });
}

MapLineLayerTester::MapLineLayerTester(MapTerrainTable& table, MapLine& line)
{
    Prepare(table, line);
    DrawLine(PointsOf(line));
}

std::unique_ptr<MapLayerTester> Win32MapFactory::CreateLayerTester(MapTerrainTable& table,
                                                                   MapContainer& layer)
{
    if (layer.IsKindOf(PodClassNo::MapLineLayer)) {
        return std::make_unique<MapLineLayerTester>(table, layer);
    }
    return std::make_unique<MapAreaLayerTester>(table, layer);
}

std::unique_ptr<MapLayerTester> Win32MapFactory::CreateLineTester(MapTerrainTable& table, MapLine& line)
{
    return std::make_unique<MapLineLayerTester>(table, line);
}

Win32MapFactory& InstallWin32MapFactory()
{
    // One instance serves all calls, so registering again passes on the same object and not a
    // second factory.
    static Win32MapFactory factory;
    factory.Register();
    return factory;
}
