/*
 * Each override appends one Record to a single list when the constructor's flag is set and
 * otherwise leaves the list alone. GetRecords hands that list out and Clear empties it, so a check
 * reads the list before it clears it.
 */
#pragma once
// The tests' animation: it plays nothing, adds no effects to the animation
// and, when asked to, records what the simulation showed, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "display/animation/FPAnimation.h"

class HeadlessAnimation : public FPAnimation {
public:
    enum Kind : std::int32_t { kBombardment = 0, kFiring = 1, kSound = 2, kWave = 3 };

    // The overrides fill a record by position, so a field added, removed or moved here has to be
    // matched in each of their push_back calls.
    struct Record {
        std::int32_t kind = kBombardment;
        const ScenBaseForce* firer = nullptr;
        ZRPoint<std::int32_t> location;
        std::int32_t size = 0;
        std::int32_t soundClass = 0;
        bool soundNow = false;
        std::string file;
    };

    explicit HeadlessAnimation(bool record = true) : recording(record) {}

    void PlaySound(std::int32_t soundClass, std::int32_t size) override
    {
        if (recording)
            records.push_back(Record{kSound, nullptr, ZRPoint<std::int32_t>(), size, soundClass, true, {}});
    }
    void PlayWave(const std::string& file) override
    {
        if (recording)
            records.push_back(Record{kWave, nullptr, ZRPoint<std::int32_t>(), 0, 0, true, file});
    }
    std::int32_t GetVolume() override { return 0; }
    void ApplyVolume() override {}

    // This refers to the live list: later records show up in it and Clear empties it, so a caller
    // that wants to keep the entries must copy them.
    const std::vector<Record>& GetRecords() const { return records; }
    void Clear() { records.clear(); }
    bool IsRecording() const { return recording; }

protected:
    bool RecordBombardment(const ZRPoint<std::int32_t>& location, std::int32_t size, std::int32_t soundClass) override
    {
        if (recording)
            records.push_back(Record{kBombardment, nullptr, location, size, soundClass, false, {}});
        // The answer is true with recording off as well, so the caller sees the same result in
        // both modes.
        return true;
    }
    // Records the firing alone: a headless program has no sound to start.
    bool RecordFiring(ScenBaseForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t size,
                      std::int32_t soundClass, bool soundNow) override
    {
        if (recording)
            records.push_back(Record{kFiring, firer, target, size, soundClass, soundNow, {}});
        return true;
    }

private:
    bool recording;
    std::vector<Record> records;
};
