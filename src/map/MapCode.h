#pragma once
// The visitor through which code walks a map tree. Every visit does nothing
// here; a walker overrides the kinds it cares about.

class Map;
class MapLayer;
class MapArea;
class MapRegionLayer;
class MapAreaLayer;
class MapAltitudeLayer;
class MapLine;
class MapLineLayer;
class MapText;
class MapTextLayer;

class MapCode {
public:
    virtual ~MapCode() = default;
    virtual void VisitMap(Map&) {}
    virtual void VisitLayer(MapLayer&) {}
    virtual void VisitArea(MapArea&) {}
    virtual void VisitRegionLayer(MapRegionLayer&) {}
    virtual void VisitAreaLayer(MapAreaLayer&) {}
    virtual void VisitAltitudeLayer(MapAltitudeLayer&) {}
    virtual void VisitLine(MapLine&) {}
    virtual void VisitLineLayer(MapLineLayer&) {}
    virtual void VisitText(MapText&) {}
    virtual void VisitTextLayer(MapTextLayer&) {}
};
