/*
 * Transfers the three blocks in turn, thirteen values each, 3 x 13 = 39 words in all; this order
 * is the stored layout, so reordering the calls would misread existing data.
 */
#include "simulation/ScenAirAvailability.h"

#include "foundation/pod/PodArchive.h"

void ScenAirAvailability::Serialise(CPodArchive& archive)
{
    for (Block& block : m_blocks) {
        for (int32_t& value : block.spare)
            archive.Transfer(value);
        archive.Transfer(block.arrivingFlights);
        archive.Transfer(block.availableFlights);
        for (CPodFloat& factor : block.factors)
            archive.Transfer(factor);
        for (int32_t& value : block.spareCounts)
            archive.Transfer(value);
        archive.Transfer(block.playerUsedFlights);
        archive.Transfer(block.computerUsedFlights);
    }
}
