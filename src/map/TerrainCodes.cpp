/*
 * Answers what a terrain code is from one constant table holding its name, its kind and the group
 * above it. The lookups test the code against the table's range before indexing, so an unknown
 * code gives an empty name, kind None or 0. The layer class is not stored but worked out from the
 * kind.
 */
#include "map/TerrainCodes.h"

namespace {

struct CodeInfo {
    const char* name;
    TerrainCodeKind kind;
    int group;
};

using K = TerrainCodeKind;

constexpr CodeInfo kBand = {"", K::AltitudeBand, 24};

// A code is its row's position here, so the rows must follow the order of the TerrainCode enum: a
// row added or dropped shifts every code after it, and a list that is too short still compiles,
// with null names at its end. The last column is again a code: row 9, Lake, points to 8, Water.
constexpr CodeInfo kCodes[TerrainCode::kCount] = {
    {"", K::None, 0},
    {"", K::MapRoot, 0},
    {"Ground", K::Group, 0},
    {"Polder", K::Area, 2},
    {"Broken", K::Area, 2},
    {"Marsh", K::Area, 2},
    {"AirField", K::Area, 2},
    {"Beach", K::Area, 2},
    {"Water", K::Group, 0},
    {"Lake", K::Area, 8},
    {"Major River", K::Area, 8},
    {"Vegitation", K::Group, 0},
    {"Light Woods", K::Area, 11},
    {"Woods", K::Area, 11},
    {"Heide", K::Area, 11},
    {"Orchard", K::Area, 11},
    {"Urban", K::Group, 0},
    {"City", K::Area, 16},
    {"Town", K::Area, 16},
    {"Village", K::Area, 16},
    {"Factory", K::Area, 16},
    {"Industrial", K::Area, 16},
    {"Fortifications", K::Group, 0},
    {"Fort", K::Area, 22},
    {"Altitudes", K::Group, 0},
    kBand, kBand, kBand, kBand, kBand, kBand, kBand, kBand,  // 25-32
    kBand, kBand, kBand, kBand, kBand, kBand, kBand, kBand,  // 33-40
    {"Roads", K::Group, 0},
    {"Highway", K::Line, 41},
    {"Road", K::Line, 41},
    {"Minor Road", K::Line, 41},
    {"Track", K::Line, 41},
    {"Hvy Bridge", K::Crossing, 41},
    {"Med Bridge", K::Crossing, 41},
    {"Lt Bridge", K::Crossing, 41},
    {"Ferry", K::Crossing, 41},
    {"Crossing Point", K::Crossing, 41},
    {"Rail", K::Group, 0},
    {"Rail", K::Line, 51},
    {"Rail Bridge", K::Crossing, 51},
    {"Rivers", K::Group, 0},
    {"Minor River", K::Line, 54},
    {"Stream", K::Line, 54},
    {"Texts", K::Group, 0},
    {"Text", K::Text, 57},
    {"Dikes", K::Group, 0},
    {"Dike", K::Line, 59},
};

}  // namespace

bool IsCrossingCode(int code)
{
    return IsTerrainCode(code) && kCodes[code].kind == K::Crossing;
}

const char* GetTerrainCodeName(int code)
{
    return IsTerrainCode(code) ? kCodes[code].name : "";
}

TerrainCodeKind GetTerrainCodeKind(int code)
{
    return IsTerrainCode(code) ? kCodes[code].kind : K::None;
}

int GetTerrainCodeGroup(int code)
{
    return IsTerrainCode(code) ? kCodes[code].group : 0;
}

int GetTerrainCodeLayerClass(int code)
{
    // Lines and crossings share a class, so Road (43) and Hvy Bridge (46) both give 35.
    switch (GetTerrainCodeKind(code)) {
    case K::MapRoot: return 28;
    case K::Group: return 29;
    case K::Area: return 32;
    case K::AltitudeBand: return 33;
    case K::Line:
    case K::Crossing: return 35;
    case K::Text: return 39;
    case K::None: break;
    }
    return 0;
}
