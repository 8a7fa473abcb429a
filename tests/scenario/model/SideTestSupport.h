#pragma once
// Shared set-up of the side tests: the class registrations, an establishment
// database with the small fixture, a document that names it, and a scenario
// database to hold sides.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "estab/EstabRegistration.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenSide.h"
#include "support/EstabFixture.h"
#include "support/ScenarioTestDoubles.h"
#include "support/ScenarioBuilder.h"

namespace sidetest {

using scentest::TestDocument;

inline void RegisterClasses()
{
    scentest::RegisterClasses();
}

template <class T>
T* AddNew(CPodDatabase& database)
{
    CPtr<T> object(new T());
    database.Add(object.Get());
    return object.Get();
}

// Little-endian bytes of an old stored layout, field by field.
class ByteWriter {
public:
    ByteWriter& U8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    ByteWriter& I32(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        return *this;
    }
    ByteWriter& Text(const std::string& text)
    {
        I32(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A null reference by key: the class number 0 alone.
    ByteWriter& NullRef() { return I32(0); }
    ByteWriter& Ref(int32_t classNumber, int32_t objectId) { return I32(classNumber).I32(objectId); }
    ByteWriter& EmptyVector() { return I32(0); }
    std::vector<uint8_t> bytes;
};

} // namespace sidetest
