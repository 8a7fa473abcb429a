#pragma once
// The units' visible-threat lists and light and cell watches as a save found
// them. They are no part of the running state (which the state digests and the
// players' minute signatures cover): a save writes them here, under one fixed
// key that takes no object id from the game, and a resume puts them back and
// removes the record, so that the resumed game draws as the saved one would.
#include <cstdint>
#include <vector>

#include "ai/intel/ScenVisibleThreats.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;

class ScenSavedSightings : public CPodPersistent {
    POD_DECLARE_CLASS(ScenSavedSightings)

public:
    // Below every id the database hands out.
    static constexpr int32_t kObjectId = 0;

    ScenSavedSightings();
    ~ScenSavedSightings() override;

    void Serialise(CPodArchive& archive) override;

    // Writes the record of every unit whose watches hold anything into the
    // database, in place of an earlier one, ready for the save that follows.
    static void HoldForSave(CPodDatabase& database);
    // Puts the held watches back on their units and removes the record; true
    // when there was one.
    static bool Restore(CPodDatabase& database);
    // Removes the record (the saved game played on needs it no more).
    static void Release(CPodDatabase& database);

private:
    struct UnitWatches {
        CPodIDPtr<ScenRealForce> unit;
        std::vector<ScenUnitThreat> threats;
        ZRPoint<int32_t> lastPosition = ZRPoint<int32_t>::Null();
        bool lightChanged = false;
        int32_t lastLightLevel = ScenVisibleThreats::kInitialLightLevel;
    };

    std::vector<UnitWatches> m_units;
};
