#pragma once
// Maps written as XML sources: a map element with its size and height bands,
// holding areas, lines, height bands and labels by terrain layer name. The
// reader builds the map's objects in an empty database; building the terrain
// table and saving are the caller's.
#include <cstdint>
#include <string>

#include "foundation/base/ZRException.h"
#include "map/Map.h"

class CPodDatabase;
namespace platform {
class XmlDocument;
}

// A source the reader refuses: what is wrong and the line it is on (0 when
// the whole document is at fault).
class MapSourceError : public ZRException {
public:
    MapSourceError(const std::string& reason, int line);
    int GetLine() const { return m_line; }

private:
    int m_line;
};

class MapSource {
public:
    // Limits of a source, so that a hostile file cannot ask for unbounded work.
    static constexpr int kMaxShapes = 20000;
    static constexpr int kMaxPoints = 4096;
    static constexpr int kMaxSide = Map::kMaxSide;
    // The most terrain table work a source may ask for, in nanoseconds of
    // building as MapTerrainTable estimates them: the largest accepted source
    // builds in well under 30 s.
    static constexpr int64_t kMaxBuildWork = int64_t(12) * 1000 * 1000 * 1000;

    // Builds the map described by the text in the database, which must be
    // empty. Throws MapSourceError naming the line of the first fault.
    static Map* Read(const std::string& text, CPodDatabase& database);
    static Map* Read(const platform::XmlDocument& document, CPodDatabase& database);
};
