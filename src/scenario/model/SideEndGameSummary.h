/*
 * Plain value record without behaviour: both texts start empty, and the percentage and the counts
 * start at zero.
 */
#pragma once
// One side's line of the end-of-game screen.
#include <cstdint>
#include <string>

struct SideEndGameSummary {
    std::string sideName;
    std::string resultText;
    int32_t victoryPercent = 0;
    int32_t menKilled = 0;
    int32_t afvsDestroyed = 0;
    int32_t gunsDestroyed = 0;
    int32_t unitsDestroyedByFire = 0;
    int32_t unitsSurrendered = 0;
    int32_t unitsDisbanded = 0;
};
