#pragma once
// One minute of direct fire by a unit at an enemy unit or at a map point:
// how much of the unit can bear, its reaction to fire from a badly covered
// side, the shots at armour and at men, and what the fire leaves behind.
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenTaskEvent.h"

class ScenRealForce;
struct FireDistances;
struct FireExposure;
struct FireWeaponEntry;

// What one fire step did to its target (the exposure counts are filled from
// the target before the shots).
struct FireResult {
    int32_t menOnFoot = 0;
    int32_t menInOpenAFVs = 0;
    int32_t menInClosedAFVs = 0;
    int32_t openAFVs = 0;
    int32_t closedAFVs = 0;
    int32_t menLost = 0;
    int32_t suppressionPoints = 0;
    bool antiArmourFired = false;
    bool antiPersonnelFired = false;
};

class ScenFireEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS(ScenFireEvent)

public:
    ScenFireEvent();
    ~ScenFireEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventFire; }
    // 0.8 x 0.75, 1.0 or 1.25 for the task's rate of fire slow, normal, rapid.
    CPodFloat GetExertionFactor() const override;
    void ExecuteStep() override;

    ScenRealForce* GetTarget() const;
    void SetTarget(ScenRealForce* target);
    ZRPoint<int32_t> GetTargetLocation() const { return targetLocation; }
    void SetTargetLocation(const ZRPoint<int32_t>& location);
    CPodFloat GetFireLevel() const { return fireLevel; }
    void SetFireLevel(CPodFloat level);

    // The two units' effective radii; 99999 without a target.
    int32_t GetCombinedRadius() const;
    // A moving unit under fire from a side its formation covers badly may
    // start changing formation (sector 0 front, 1 left, 2 right, 3 rear).
    void ReactToFireDirection(int sector);

    // The shots at the target's exposed armour; men is reduced by the crews used.
    void FireAntiArmour(ScenRealForce* unit, FireResult& result, std::vector<FireWeaponEntry>& weapons,
                        int32_t& men, const FireDistances& ranges, int targetSector, CPodFloat vulnerability,
                        CPodFloat height, int32_t& kind);
    // The shots at men of the entries that did not fire at armour; without a
    // target they spend ammunition and harm nobody.
    void FireAntiPersonnel(ScenRealForce* unit, FireResult& result, std::vector<FireWeaponEntry>& weapons,
                           int32_t& men, const FireDistances& ranges, CPodFloat vulnerability, CPodFloat height,
                           int32_t& kind);
    // The armour face a shot hits: 0 front, 1 side, 2 rear (at most one draw).
    static int ChooseHitAspect(int targetSector, int32_t range);
    // 0.5 from 2000 men, 1.0 below 200, between them 0.67 + 0.33 x (1 - P / 2000).
    static CPodFloat GetSizeFactor(int32_t personnel);
    // 1.2 firing down, 0.8 up; a target retreating, routing or recovering from a
    // rout (rout status 2, 3, 5; -1 without a target) is easier to hit.
    static CPodFloat GetHeightFactor(int ownHeight, int targetHeight, int targetRoutStatus);
    // The chance that a hit knocks the vehicle out.
    static CPodFloat GetKillChance(CPodFloat penetration, CPodFloat armour, CPodFloat ronsonability, bool rpg);
    static int32_t GetMaxAntiArmourReach(const std::vector<FireWeaponEntry>& weapons);
    static int32_t GetMaxAntiPersonnelReach(const std::vector<FireWeaponEntry>& weapons);

private:
    CPodIDPtr<ScenRealForce> target;
    ZRPoint<int32_t> targetLocation;
    CPodFloat fireLevel = CPodFloat(1.0);
};
