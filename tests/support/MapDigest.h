#pragma once
// What a map database holds, as one comparison: every object hashed as class,
// id and stored bytes, with a readable dump of the map's shapes (layer and
// points) for a failure message.
#include <cstdint>
#include <string>
#include <vector>

#include "support/StateDigest.h"

class CPodDatabase;

namespace testsupport {

struct MapDigest {
    std::vector<scentest::ObjectHash> objects;
    uint64_t hash = 0;

    bool operator==(const MapDigest& other) const { return hash == other.hash && objects.size() == other.objects.size(); }
    // The first object that differs, "" when none does.
    std::string Difference(const MapDigest& other) const;
};

MapDigest ComputeMapDigest(CPodDatabase& database);
// One line per line, area and text: its id, layer code and points.
std::string DumpMap(CPodDatabase& database);

} // namespace testsupport
