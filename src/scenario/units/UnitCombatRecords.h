#pragma once
// The records that the fire, bombardment and strike events fill from their
// units: how the target's men sit in its vehicles, how far the firer is from its
// edges, and which weapons the firer can bring to bear.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ScenRealForce.h"

struct BombardmentExposure {
    CPodPtr<ScenRealForce> target;
    int32_t menOutsideAFVs = 0;
    int32_t menInOpenAFVs = 0;
    int32_t menInClosedAFVs = 0;
    int32_t openAFVs = 0;
    int32_t closedAFVs = 0;
    CPodFloat afvPlanArea;
    CPodFloat coveredFraction;
    CPodFloat impactShare;
    int32_t casualties = 0;
    CPodFloat weightReceived;
    ZRRect<int32_t> footprint{};
};

struct FireExposure {
    int32_t menOutsideAFVs = 0;
    int32_t menInOpenAFVs = 0;
    int32_t menInClosedAFVs = 0;
    int32_t openAFVs = 0;
    int32_t closedAFVs = 0;
};

struct FireDistances {
    int32_t edgeDistance = 0;
    int32_t centreDistance = 0;
    int32_t farDistance = 0;
};

// One weapon type of a firing unit that can fire this step.
struct FireWeaponEntry {
    CPodPtr<EstabWeapon> weapon;
    int32_t count = 0;
    // Whole rounds the entry fired in the step; 0 when listed.
    CPodFloat roundsFired;
    int32_t maxAntiArmourRange = 0;
    int32_t maxAntiPersonnelRange = 0;
};

struct WeaponCount {
    CPodPtr<EstabWeapon> weapon;
    int32_t count = 0;
};
