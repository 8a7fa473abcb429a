#pragma once
// One unit under artillery or air fire: the scenario's rectangle query makes
// it with these defaults, the bombardment and strike code fill the rest.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ScenRealForce;

struct BombardTarget {
    CPodPtr<ScenRealForce> unit;
    int32_t exposedMen = 0;
    int32_t menInOpenAFVs = 0;
    int32_t menInClosedAFVs = 0;
    int32_t openAFVs = 0;
    int32_t closedAFVs = 0;
    CPodFloat profileArea;
    CPodFloat coverage = CPodFloat(1);
    CPodFloat zoneShare = CPodFloat(1);
    int32_t menLost = 0;
    CPodFloat weightReceived;
    ZRRect<int32_t> footprint;
};
