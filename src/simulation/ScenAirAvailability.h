#pragma once
// A side's air support for one scenario day: one block of thirteen figures for
// each strike type 0, 1 and 2. A stored value, kept in the side's list.
#include <cstddef>
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"

class CPodArchive;

class ScenAirAvailability : public CPodStorable {
public:
    static constexpr int kStrikeTypes = 3;
    // The most flights a day brings; a larger count comes only from a damaged file.
    static constexpr int32_t kMaxDailyFlights = 1000;

    struct Block {
        int32_t spare[3] = {0, 0, 0};
        // Block 0: the close-air-support flights that arrive that day.
        int32_t arrivingFlights = 0;
        // Flights of this strike type for kind-3 requests that day.
        int32_t availableFlights = 0;
        CPodFloat factors[4] = {CPodFloat(1.0), CPodFloat(1.0), CPodFloat(1.0), CPodFloat(1.0)};
        int32_t spareCounts[2] = {0, 0};
        int32_t playerUsedFlights = 0;
        int32_t computerUsedFlights = 0;
    };

    ScenAirAvailability() = default;
    ScenAirAvailability(const ScenAirAvailability&) = default;
    ScenAirAvailability& operator=(const ScenAirAvailability&) = default;
    virtual ~ScenAirAvailability() = default;

    void Serialise(CPodArchive& archive) override;

    Block& GetBlock(int strikeType) { return m_blocks[strikeType]; }
    const Block& GetBlock(int strikeType) const { return m_blocks[strikeType]; }

private:
    Block m_blocks[kStrikeTypes];
};

// Each record stores 39 words.
template <class T>
struct PodMinStoredSize;
template <>
struct PodMinStoredSize<ScenAirAvailability> {
    static constexpr size_t value = 39 * 4;
};
