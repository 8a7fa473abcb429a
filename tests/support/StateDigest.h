#pragma once
// A short print of a running scenario's whole state, so that "same input, same
// result" is one comparison: the clock, the values the players of a network game
// compare each minute (seed, object and event counts), and a hash of every
// object's stored bytes (the players' password forms left out).
#include <cstdint>
#include <string>
#include <vector>

class CPodDatabase;
class ScenScenario;

namespace scentest {

struct StateDigest {
    uint32_t clock = 0;
    int32_t seed = 0;
    uint32_t objectCount = 0;
    uint32_t eventCount = 0;
    // 64-bit FNV-1a over (class number, object id, stored bytes) of every
    // object, class by class in object-id order; the scenario's bytes leave
    // out the save stamps of its map and establishment, which each build of
    // the content makes anew.
    uint64_t hash = 0;

    bool operator==(const StateDigest& other) const = default;
    // "clock seed objects events" then the hash as 16 hex digits.
    std::string ToString() const;
};

// The digest of the scenario's database; objects not in memory are loaded.
StateDigest ComputeStateDigest(ScenScenario& scenario);

// One object's stored bytes, hashed: what tells two runs' states apart.
struct ObjectHash {
    int32_t classNumber = 0;
    int32_t objectId = 0;
    uint64_t hash = 0;
    uint32_t size = 0;
};
// Every object of the scenario's database, in the digest's order.
std::vector<ObjectHash> ComputeObjectHashes(ScenScenario& scenario);
// The same for every object of a database of any kind.
std::vector<ObjectHash> ComputeObjectHashes(CPodDatabase& database);
// "class N id M" of the first object whose stored bytes differ between the
// two lists (or that only one holds); empty when they agree.
std::string FirstDifferentObject(const std::vector<ObjectHash>& a, const std::vector<ObjectHash>& b);

// Runs the current scenario minute by minute through the game loop's driver
// (started afresh) and records the digest after each minute; stops early when
// the game ends.
std::vector<StateDigest> RunMinutes(int minutes);

} // namespace scentest
