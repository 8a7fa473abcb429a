#pragma once
// The 61 terrain and layer codes: what the objects of a map layer are. They
// index the map's layer lookup, the cells of the terrain table, the default
// coefficient tables and the display settings.

namespace TerrainCode {

enum : int {
    kNone = 0,
    kMap = 1,
    kGround = 2,
    kPolder = 3,
    kBroken = 4,
    kMarsh = 5,
    kAirField = 6,
    kBeach = 7,
    kWater = 8,
    kLake = 9,
    kMajorRiver = 10,
    kVegetation = 11,
    kLightWoods = 12,
    kWoods = 13,
    kHeide = 14,
    kOrchard = 15,
    kUrban = 16,
    kCity = 17,
    kTown = 18,
    kVillage = 19,
    kFactory = 20,
    kIndustrial = 21,
    kFortifications = 22,
    kFort = 23,
    kAltitudes = 24,
    kFirstAltitudeBand = 25,
    kLastAltitudeBand = 40,
    kRoads = 41,
    kHighway = 42,
    kRoad = 43,
    kMinorRoad = 44,
    kTrack = 45,
    kHvyBridge = 46,
    kMedBridge = 47,
    kLtBridge = 48,
    kFerry = 49,
    kCrossingPoint = 50,
    kRailGroup = 51,
    kRail = 52,
    kRailBridge = 53,
    kRivers = 54,
    kMinorRiver = 55,
    kStream = 56,
    kTexts = 57,
    kText = 58,
    kDikes = 59,
    kDike = 60,
};

constexpr int kCount = 61;

}  // namespace TerrainCode

enum class TerrainCodeKind {
    None,          // code 0: objects that are not containers
    MapRoot,       // code 1
    Group,
    Area,
    Line,
    Crossing,      // a line whose lines record the cells they cross
    AltitudeBand,
    Text,
};

inline bool IsTerrainCode(int code) { return code >= 0 && code < TerrainCode::kCount; }
inline bool IsAltitudeCode(int code)
{
    return code >= TerrainCode::kFirstAltitudeBand && code <= TerrainCode::kLastAltitudeBand;
}
bool IsCrossingCode(int code);

// The layer name the builder gives a code, spelt as the program holds it; ""
// for the root, the altitude bands (named by their height) and unknown codes.
const char* GetTerrainCodeName(int code);
TerrainCodeKind GetTerrainCodeKind(int code);
// The group layer that holds a code's layer; 0 for the root, the groups
// themselves and unknown codes.
int GetTerrainCodeGroup(int code);
// Class number of the layer the builder makes for a code (28 map, 29 group,
// 32 area, 33 altitude band, 35 line, 39 text); 0 for code 0 and unknown codes.
int GetTerrainCodeLayerClass(int code);
