#pragma once
// Puts the units of an arriving reinforcement on the map: the root near the
// arrival location, every subordinate near its already placed superior,
// spread by how the force arrives; air landings lose men to the enemy around
// the zone and to the ground they land on, and may be seen landing.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "scenario/model/ScenForceGroup.h"

class ForceGroupValues;
class ScenSide;

class PlaceReinforcementsOnMapFunction : public ForceGroupProcessFunction {
public:
    // The drop centre and the zone's danger are fixed here for every unit of
    // the arrival; values are the arriving group's.
    PlaceReinforcementsOnMapFunction(const ZRPoint<int32_t>& location, int32_t arrivalType, CPodFloat minimumStrength,
                                     CPodFloat maximumStrength, const ForceGroupValues& values,
                                     const ScenSide* opposingSide);

    bool Process(ScenForceNode* parent, ScenRealForce* unit, int32_t depth) override;

    // The fraction of men lost to enemy fire around a zone of the radius: 0 on
    // the ground, at most the arrival type's factor.
    static CPodFloat ComputeDropZoneDanger(const ZRPoint<int32_t>& point, int32_t radius, int32_t arrivalType,
                                           const ScenSide* opposingSide);
    // The chance that a landing unit of that many men is seen by the enemy.
    static CPodFloat GetSpottingChance(int32_t arrivalType, int32_t personnel);

    const ZRPoint<int32_t>& GetDropCentre() const { return m_dropCentre; }
    int32_t GetSpreadRadius() const { return m_spreadRadius; }
    CPodFloat GetDropZoneDanger() const { return m_dropZoneDanger; }

private:
    ZRPoint<int32_t> GetLandingPoint(ScenForceNode* parent, int32_t depth) const;
    CPodFloat ApplyLandingCohesion(ScenRealForce& unit, const ZRPoint<int32_t>& point) const;
    void ApplyArrivalStrength(ScenRealForce& unit) const;

    ZRPoint<int32_t> m_dropCentre;
    int32_t m_arrivalType = 0;
    CPodFloat m_minimumStrength;
    CPodFloat m_maximumStrength;
    int32_t m_spreadRadius = 0;
    CPodFloat m_dropZoneDanger;
};

// The radius of a circle whose area is n, in whole map units.
int32_t GetDropZoneRadius(int32_t n);
// a + (b - a) x one draw.
CPodFloat RandomFractionBetween(CPodFloat a, CPodFloat b);
