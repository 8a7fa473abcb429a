#pragma once
// The values that both players of a network game compare after every finished
// minute: the random generator's seed and the scenario database's object and
// event counts.
#include <cstdint>

class ScenScenario;

class GNSyncSignature {
public:
    // Fills the fields from the scenario's database and the generator.
    void Compute(ScenScenario& scenario);

    bool operator==(const GNSyncSignature& other) const
    {
        return seed == other.seed && objectCount == other.objectCount && eventCount == other.eventCount;
    }
    bool operator!=(const GNSyncSignature& other) const { return !(*this == other); }

    int32_t seed = 0;
    // Every persistent object, of any class.
    uint32_t objectCount = 0;
    // Every event, of any event class.
    uint32_t eventCount = 0;
};
