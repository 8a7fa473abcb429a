#pragma once
// One unit's share of the force-ratio sums as those sums take it (halved
// while it routs, no firepower without an establishment), kept by the unit so
// that the sums over the units near a point need not work each share out
// again. The record is current while its key matches: the unit's ratio
// figures stamp, its establishment and that establishment's change counter.
#include <cstdint>

#include "foundation/base/PodFloat.h"

class EstabForce;

struct ForceRatioFigures {
    static constexpr int kFireIndexCount = 2;
    static constexpr int kBandCount = 8;
    static constexpr int kRatingCount = 8;
    // The sums' fire index: a group's values read the other beside it.
    static constexpr int kRatioFireIndex = 1;

    uint64_t stamp = ~uint64_t(0);
    const EstabForce* estab = nullptr;
    int32_t estabChanges = 0;

    bool hasEstab = false;
    int32_t personnel = 0;
    // The bands of both fire indexes, halved alike, laid out as a group's
    // tables are: a group adds them row by row.
    int32_t antiPersonnel[kFireIndexCount][kBandCount] = {};
    int32_t antiArmour[kFireIndexCount][kBandCount] = {};
    int32_t afvCount = 0;
    int32_t nonAFVCount = 0;
    int32_t gunCount = 0;
    // Each rating times the men, whole and as the 32-bit product the sums add.
    int64_t ratingProducts[kRatingCount] = {};
    CPodFloat ratingTimesMen[kRatingCount];
    int32_t bombardment = 0;
    CPodFloat combatPower;
    int32_t armourValue = 0;
    int32_t infantryValue = 0;
    int32_t reconValue = 0;

    // What a group's values read beside the sums' share: the engineer value
    // before halving.
    int32_t engineerValue = 0;
};
