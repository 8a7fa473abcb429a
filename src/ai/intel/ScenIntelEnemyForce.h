#pragma once
// A side's contact: its picture of one enemy unit, a unit of its own class that
// carries what the side believes about the real unit and how sure it is.
#include <string>

#include "scenario/units/ScenBaseForce.h"

class ScenIntelEnemyForce : public ScenBaseForce {
    POD_DECLARE_CLASS(ScenIntelEnemyForce)

public:
    ScenIntelEnemyForce();
    ~ScenIntelEnemyForce() override;

    void Serialise(CPodArchive& archive) override;
    // Leaves its side's list of contacts, then goes as a unit does.
    void Delete() override;
    bool IsIntelCopy() const override { return true; }
    const EstabForceIcon& GetIcon() const override;
    char* CopyDesignation(char* buffer) const override;
    const char* GetDesignation() const override;
    const char* GetName() const override;
    const char* GetHistoryText() const override;
    ScenCommander* GetCommander() const override;
    EstabService* GetService() const override;
    EstabNation* GetNation() const override;
    ScenSide* GetSide() const override;
    ScenCommand* GetCommand() const override;
    ScenWeatherRegion* GetWeatherRegion() const override;
    int32_t GetCurrentTaskType() const override { return m_apparentTaskType; }
    // Passed on only when the contact is well known (0.8).
    CPodFloat GetCommsRating() const override;
    // Estimates: the establishment's figures scaled by the contact's levels.
    int32_t GetEquipmentQuantity(EstabEquipment* equipment) const override;
    void GetEquipmentHoldings(std::vector<EquipmentCount>& list) const override;
    int32_t GetAFVCount() const override;
    int32_t GetNonAFVCount() const override;
    int32_t GetGunCount() const override;
    int32_t GetSmallArmCount() const override;
    int32_t GetAmmoTotal() const override;
    int32_t GetAmmoQuantity(EstabAmmo* ammo) const override;
    void GetAmmoHoldings(std::vector<AmmoCount>& list) const override;
    CPodFloat GetBasicsQuantity() const override;
    CPodFloat GetFuelQuantity() const override;
    // 0 moving, 1 firing, 2 other, as far as the side could see.
    int32_t GetActivityKind() const override;
    // The known (anchor) location, where the side has the unit marked.
    ZRPoint<int32_t> GetLocation() const override { return m_knownLocation; }
    // The location proper, which follows the real unit at each sighting.
    ZRPoint<int32_t> GetNextLocation() const override { return m_location; }
    int32_t GetMoveDirectionCode() const override;
    ZRColor GetCommandBackgroundColour() const override;
    ZRColor GetCommandTextColour() const override;
    const char* GetLabel() const override { return GetDesignation(); }
    CPodFloat GetStrength() const override { return m_strength; }
    CPodFloat GetCohesion() const override { return m_cohesion; }
    CPodFloat GetFatigue() const override;
    CPodFloat GetMorale() const override { return m_morale; }
    int32_t GetRoutStatus() const override { return m_routStatus; }
    int32_t GetFacingDirectionCode() const override;
    int32_t GetDeployment() const override { return m_deployment; }
    int32_t GetMissionTaskType() const override { return m_apparentTaskType; }
    int32_t GetActivityTaskType() const override;
    CPodFloat GetAmmoLevel() const override { return m_ammoLevel; }
    CPodFloat GetFuelLevel() const override { return m_fuelLevel; }
    CPodFloat GetBasicsLevel() const override { return m_basicsLevel; }

    // Inline while the reference keeps what it found: every sighting pass
    // asks it of each contact it visits.
    ScenRealForce* GetRealForce() const
    {
        if (ScenRealForce* kept = m_realForce.GetKept())
            return kept;
        return LoadRealForce();
    }
    void SetRealForce(ScenRealForce* force);
    ScenSide* GetOwningSide() const;
    void SetSide(ScenSide* side);
    bool IsIdentified() const { return m_identified; }
    // Setting it also gives the contact the real unit's unit type.
    void SetIdentified(bool identified);
    int32_t GetApparentTaskType() const { return m_apparentTaskType; }
    void SetApparentTaskType(int32_t taskType);
    CPodFloat GetEstimationError() const { return m_estimationError; }
    CPodFloat GetConfidence() const { return m_confidence; }
    // The placement and the fields that a sighting pass reads, ahead of it.
    void PrefetchForSighting() const
    {
        PrefetchPlacement();
        __builtin_prefetch(&m_realForce);
        __builtin_prefetch(&m_confidence);
        __builtin_prefetch(&m_knownLocation);
    }
    void SetConfidence(CPodFloat confidence);
    const ZRPoint<int32_t>& GetKnownLocation() const { return m_knownLocation; }
    void SetKnownLocation(const ZRPoint<int32_t>& location);
    const ZRDateTime& GetLastSeenTime() const { return m_lastSeen; }
    void SetLastSeenTime(const ZRDateTime& time);
    const ZRDuration& GetHoldTime() const { return m_holdTime; }
    void SetHoldTime(const ZRDuration& holdTime);
    // 0 while the last sighting is within the hold time (twice as long unless
    // the sun is high), 1 within twice that, 2 beyond.
    int GetSightingAge() const;
    // How long ago the contact was last seen, by the clock alone: 0 within 5
    // minutes, 1 within the hour, 2 longer (or never).
    int GetAgeClass() const;
    static int AgeClassOf(const ZRDateTime& lastSeen, const ZRDateTime& now);
    // The same for a pass over many contacts in one minute: the region of the
    // real units (they share one) and its sun are read once into the memo,
    // which holds while the scenario keeps its default region.
    struct SunMemo {
        const ScenWeatherRegion* region = nullptr;
        bool longHold = false;
        bool known = false;
        bool ofReal = false;  // the region of real units, not that of no unit
    };
    int GetSightingAge(SunMemo& memo) const;
    // 0 when the last sighting is at most 5 minutes old, 1 under an hour, else 2.
    int GetRecency() const;
    // "Current", "Recent", "1 Hour", "%d Hours", "1 Day" or "%d Days".
    std::string GetSightingAgeText() const;
    // "Excellent" when identified, else "Good", "Poor" or "Vague" by confidence.
    const char* GetConfidenceText() const;

    // A sighting of quality 0..1 (1 perfect); 0 or less forgets the contact.
    void UpdateFromRealForce(CPodFloat quality, bool forced);
    // The editor's refresh: the contact stands where its real unit stands, on
    // the map while it is known at all, and is drawn anew, its confidence kept.
    void RefreshContact();
    // One step of ageing, each time the contact is added to a picture.
    void Age();
    void Forget();
    // The end-of-game reveal: the contact becomes what its real unit is.
    void RevealFromRealForce();
    // Confidence lost per ageing step while unseen, by the deployment and
    // movement class that the contact's display shows (2 and 1 without one).
    static CPodFloat GetConfidenceDecayRate(int32_t deployment, int32_t movementClass);

private:
    // GetRealForce when the reference must look.
    ScenRealForce* LoadRealForce() const;
    // The side that owns the real unit picks the type the contact is shown as.
    void ChooseUnitType();
    // Every write of the confidence but a load's: the side's contact index
    // keeps a copy of it.
    void StoreConfidence(CPodFloat confidence);
    // n x level truncated, at least 1; 0 when either is 0.
    static int32_t Estimate(int32_t n, CPodFloat level);

    // What every sighting pass reads of each contact, side by side, so that
    // it spans as few cache lines as it can: the pass visits thousands.
    CPodIDPtr<ScenRealForce> m_realForce;
    bool m_identified = false;
    int32_t m_apparentTaskType = 13;
    CPodFloat m_confidence;
    CPodFloat m_estimationError;
    ZRDateTime m_lastSeen{0};
    ZRDuration m_holdTime;
    ZRPoint<int32_t> m_knownLocation = ZRPoint<int32_t>::Null();
    CPodIDPtr<ScenSide> m_side;
    mutable std::string m_nameText;
};
