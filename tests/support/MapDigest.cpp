/*
 * Reduces a map database to hashes for comparison and to text for reading. ComputeMapDigest folds
 * the hash of each object into one order-sensitive value and keeps the list, which Difference then
 * searches for the first mismatch. DumpMap makes its own pass over the database and writes only
 * vectors and map texts.
 */
#include "support/MapDigest.h"

#include <sstream>

#include "foundation/pod/PodDatabase.h"
#include "map/MapObj.h"

namespace testsupport {

MapDigest ComputeMapDigest(CPodDatabase& database)
{
    MapDigest digest;
    digest.objects = scentest::ComputeObjectHashes(database);
    uint64_t hash = 1469598103934665603ull;
    // Xor before multiply makes the order of the objects count. The casts through uint32_t keep a
    // negative id from filling the upper half: -1 enters as 4294967295.
    for (const scentest::ObjectHash& object : digest.objects)
        for (uint64_t word : {uint64_t(uint32_t(object.classNumber)), uint64_t(uint32_t(object.objectId)), object.hash}) {
            hash ^= word;
            hash *= 1099511628211ull;
        }
    digest.hash = hash;
    return digest;
}

std::string MapDigest::Difference(const MapDigest& other) const
{
    return scentest::FirstDifferentObject(objects, other.objects);
}

std::string DumpMap(CPodDatabase& database)
{
    std::ostringstream out;
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next()) {
        auto* object = dynamic_cast<MapObj*>(database.GetObject(it.GetClassNumber(), it.GetObjectID()));
        if (!object)
            continue;
        const auto* layer = dynamic_cast<MapContainer*>(object->GetParent());
        // An object whose parent is not a MapContainer prints as layer -1.
        const int code = layer ? layer->GetCode() : -1;
        if (auto* vector = dynamic_cast<MapVector*>(object)) {
            out << it.GetClassName() << ' ' << it.GetObjectID() << " layer " << code << ':';
            for (int i = 0; i < vector->GetPointCount(); ++i)
                out << ' ' << vector->GetPoint(i).GetX() << ',' << vector->GetPoint(i).GetY()
                    << (vector->IsCurvePoint(i) ? "c" : "");
            out << '\n';
        } else if (auto* text = dynamic_cast<MapText*>(object)) {
            out << "MapText " << it.GetObjectID() << " layer " << code << " \"" << text->GetText() << "\" at "
                << text->GetPosition().GetX() << ',' << text->GetPosition().GetY() << '\n';
        }
    }
    return out.str();
}

} // namespace testsupport
