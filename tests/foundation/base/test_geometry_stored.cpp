/*
 * Checks the exact stored bytes of points, sizes, rectangles, polar offsets and grid locations.
 * ExpectStoredForm drives most tests: it stores a value and compares the bytes, then loads the
 * expected bytes and compares the value. Every field is a 32-bit word, low byte first, with
 * nothing around or between the fields.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodArchive.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes GeometryStoredStore(CPodStorable& value) {
    std::ostringstream out;
    CPodStreamWriteArchive archive(out);
    archive.TransferObject(value);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

template <class T>
T Load(const Bytes& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CPodStreamReadArchive archive(in);
    T value;
    archive.TransferObject(value);
    EXPECT_TRUE(in.good() || in.eof());
    // The read position must equal the input size, so a type that reads fewer bytes than it stores
    // fails here.
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(bytes.size()));
    return value;
}

// Both directions are compared with literal bytes, so the same mistake in storing and loading
// can't cancel out.
template <class T>
void ExpectStoredForm(T value, const Bytes& expected) {
    EXPECT_EQ(GeometryStoredStore(value), expected);
    EXPECT_EQ(Load<T>(expected), value);
}

CPodFloat GeometryStoredRaw(int32_t r) { return CPodFloat::FromRaw(r); }

TEST(GeometryStored, WholeUnitValues) {
    ExpectStoredForm(ZRPoint<int32_t>(1, -2), {0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    ExpectStoredForm(ZRSize<int32_t>(0x12345678, 300), {0x78, 0x56, 0x34, 0x12, 0x2C, 0x01, 0, 0});
    // Corners through their own Serialise: left, top, right, bottom.
    ExpectStoredForm(ZRRect<int32_t>(1, 2, 3, -4),
                     {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF});
    // Angle (raw 6434 = 0x1922) first, then the distance.
    ExpectStoredForm(ZRPolarCoord<int32_t>(GeometryStoredRaw(6434), 100), {0x22, 0x19, 0, 0, 100, 0, 0, 0});
}

TEST(GeometryStored, FixedPointValuesStoreTheirRawWords) {
    // 1.5 is 6144 units or 0x1800, and -0.5 is -2048 or 0xFFFFF800.
    ExpectStoredForm(ZRPoint<CPodFloat>(CPodFloat(1.5), -CPodFloat(0.5)),
                     {0x00, 0x18, 0, 0, 0x00, 0xF8, 0xFF, 0xFF});
    ExpectStoredForm(ZRSize<CPodFloat>(GeometryStoredRaw(1), GeometryStoredRaw(-1)), {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    // -12867 is 0xFFFFCDBD and 2 is 8192 units or 0x2000, again angle before distance.
    ExpectStoredForm(ZRPolarCoord<CPodFloat>(GeometryStoredRaw(-12867), CPodFloat(2)),
                     {0xBD, 0xCD, 0xFF, 0xFF, 0x00, 0x20, 0, 0});
}

TEST(GeometryStored, GridLocStoresColumnThenRow) {
    ExpectStoredForm(GridLoc(3, -1), {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
}

TEST(GeometryStored, SeveralValuesFollowEachOtherWithNothingBetween) {
    std::ostringstream out;
    {
        CPodStreamWriteArchive archive(out);
        ZRPoint<int32_t> p(7, 8);
        GridLoc g(1, 2);
        archive.TransferObject(p);
        archive.TransferObject(g);
    }
    // Two values of two 4-byte words each, which leaves no room for a header or padding.
    EXPECT_EQ(out.str().size(), 16u);
    std::istringstream in(out.str());
    CPodStreamReadArchive archive(in);
    ZRPoint<int32_t> p;
    GridLoc g;
    // Nothing in the bytes names a type, so values must be read in the order they were written.
    archive.TransferObject(p);
    archive.TransferObject(g);
    EXPECT_EQ(p, ZRPoint<int32_t>(7, 8));
    EXPECT_EQ(g, GridLoc(1, 2));
}

} // namespace
