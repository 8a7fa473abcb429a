#pragma once
// The units' visible-threat lists and light and cell watches, and each side's
// intelligence picture, as a save found them. They are no part of the running
// state (which the state digests and the players' minute signatures cover): a
// save writes them here, under one fixed key that takes no object id from the
// game, and a resume puts them back and removes the record, so that the resumed
// game draws as the saved one would. The picture is built while the units step
// through a minute, so the state they end the minute in cannot draw it again.
#include <cstdint>
#include <vector>

#include "ai/intel/ScenVisibleThreats.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenSide;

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
    // Puts the held watches back on their units and the pictures back on their
    // sides, and removes the record; true when it held every side's picture.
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

    // The picture the side's units read and the one they build, layer after
    // layer; the one they build is left out while it is empty.
    struct SidePicture {
        CPodIDPtr<ScenSide> side;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint16_t> read;
        std::vector<uint16_t> building;
    };

    std::vector<UnitWatches> m_units;
    std::vector<SidePicture> m_pictures;
};
