#pragma once
// A side's contact: its picture of one enemy unit, a unit of its own class that
// carries what the side believes about the real unit and how sure it is.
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
    CPodFloat GetCommsRating() const override { return CPodFloat(1); }
    int32_t GetEquipmentQuantity(EstabEquipment*) const override { return 0; }
    void GetEquipmentHoldings(std::vector<EquipmentCount>&) const override {}
    int32_t GetAFVCount() const override { return 0; }
    int32_t GetNonAFVCount() const override { return 0; }
    int32_t GetGunCount() const override { return 0; }
    int32_t GetSmallArmCount() const override { return 0; }
    int32_t GetAmmoTotal() const override { return 0; }
    int32_t GetAmmoQuantity(EstabAmmo*) const override { return 0; }
    void GetAmmoHoldings(std::vector<AmmoCount>&) const override {}
    CPodFloat GetBasicsQuantity() const override { return CPodFloat(); }
    CPodFloat GetFuelQuantity() const override { return CPodFloat(); }
    int32_t GetActivityKind() const override { return 2; }
    ZRPoint<int32_t> GetLocation() const override { return m_knownLocation; }
    ZRPoint<int32_t> GetNextLocation() const override { return m_location; }
    int32_t GetMoveDirectionCode() const override { return 0; }
    ZRColor GetCommandBackgroundColour() const override;
    ZRColor GetCommandTextColour() const override;
    const char* GetLabel() const override { return GetDesignation(); }
    CPodFloat GetStrength() const override { return m_strength; }
    CPodFloat GetCohesion() const override { return m_cohesion; }
    CPodFloat GetFatigue() const override;
    CPodFloat GetMorale() const override { return m_morale; }
    int32_t GetRoutStatus() const override { return m_routStatus; }
    int32_t GetFacingDirectionCode() const override { return 0; }
    int32_t GetDeployment() const override { return m_deployment; }
    int32_t GetMissionTaskType() const override { return 26; }
    int32_t GetActivityTaskType() const override { return 26; }
    CPodFloat GetAmmoLevel() const override { return m_ammoLevel; }
    CPodFloat GetFuelLevel() const override { return m_fuelLevel; }
    CPodFloat GetBasicsLevel() const override { return m_basicsLevel; }

    ScenRealForce* GetRealForce() const;
    void SetRealForce(ScenRealForce* force);
    ScenSide* GetOwningSide() const;
    void SetSide(ScenSide* side);
    bool IsIdentified() const { return m_identified; }
    void SetIdentified(bool identified);
    CPodFloat GetConfidence() const { return m_confidence; }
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
    // 0 when the last sighting is at most 5 minutes old, 1 under an hour, else 2.
    int GetRecency() const;

private:
    CPodIDPtr<ScenRealForce> m_realForce;
    CPodIDPtr<ScenSide> m_side;
    bool m_identified = false;
    int32_t m_apparentTaskType = 13;
    CPodFloat m_confidence;
    CPodFloat m_estimationError;
    ZRDateTime m_lastSeen{0};
    ZRDuration m_holdTime;
    ZRPoint<int32_t> m_knownLocation = ZRPoint<int32_t>::Null();
};
