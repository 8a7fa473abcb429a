/*
 * Describes a weapon by general traits plus an array of performances with one slot per fire type.
 * The fire type is itself the array index, and the inline getters use it without a check, so
 * callers must keep it within 0 to 4. Questions about a distance are passed on to the performance,
 * which holds its own range table. Firepower and rate of fire can be asked by fire type or for a
 * given performance record. Fractional values are fixed point, and enumerated ones are held as
 * 32-bit integers.
 */
#pragma once
// A weapon: its kind, role and one performance per fire type, from which its
// firepower at a range is computed.
#include <cstdint>

#include "estab/EstabEquipment.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"

class EstabAmmo;

enum EstabWeaponType : int32_t {
    kWeaponSmallArm = 0,
    kWeaponRPG = 1,
    kWeaponMortar = 2,
    kWeaponGun = 3,
    kWeaponRocketLauncher = 4,
    kWeaponOther = 5,
};

enum EstabWeaponRole : int32_t {
    kRoleAntiPersonnel = 0,
    kRoleAntiArmour = 1,
    kRoleAntiAir = 2,
};

// The first three run opposite to EstabWeaponRole: anti-personnel is role 0 but fire type 2, and
// anti-air is role 2 but fire type 0. A role must therefore be translated before it can pick a
// performance.
enum EstabWeaponFireType : int32_t {
    kFireAntiAir = 0,
    kFireAntiArmour = 1,
    kFireAntiPersonnel = 2,
    kFireBombard = 3,
    kFireSmoke = 4,
};

// The three values match the kRates slots of a performance's rof array, so a further rate needs
// kRates raised with it.
enum EstabROFType : int32_t {
    kROFSlow = 0,
    kROFNormal = 1,
    kROFRapid = 2,
};

// One row of a performance's range table.
struct EstabRangeItem {
    int32_t range = 0;
    // The integer constructor makes this 1.0 (raw 4096), so an untouched row reads as range 0,
    // accuracy 1 and penetration 0.
    CPodFloat accuracy{1};
    CPodFloat armourPenetration;
};

// How a weapon performs for one fire type. A plain record inside the weapon.
struct EstabWeaponPerformance {
    static constexpr int kRangeItems = 6;
    static constexpr int kRates = 3;

    EstabWeaponPerformance() = default;
    // Explicit, so that a bare integer does not silently become an otherwise default record.
    explicit EstabWeaponPerformance(int type) : fireType(type) {}
    void Serialise(CPodArchive& archive);

    CPodFloat GetAccuracy(int range) const;
    CPodFloat GetArmourPenetration(int range) const;
    int GetMaxRange() const;

    // The default 0 is kFireAntiAir, not a mark for "unset".
    int32_t fireType = 0;
    CPodIDPtr<EstabAmmo> ammo;
    int32_t load = 0;
    int32_t minRange = 0;
    CPodFloat rof[kRates];
    int32_t burstRadius = 0;
    CPodFloat shellWeight;
    EstabRangeItem rangeTable[kRangeItems];
};

class EstabWeapon : public EstabEquipment {
    POD_DECLARE_CLASS(EstabWeapon)

public:
    // Must cover the values of EstabWeaponFireType, since they index m_performances; a fire type 5
    // without a larger count would reach past the array.
    static constexpr int kFireTypes = 5;

    EstabWeapon();

    void Serialise(CPodArchive& archive) override;
    // Leaves every item's armaments, then as every equipment record.
    void Delete() override;
    const char* GetKindName() const override { return "Weapon"; }
    // Gives a caller holding the base type this same object as a weapon, without a cast and
    // without passing ownership.
    EstabWeapon* AsWeapon() override { return this; }

    int GetType() const { return m_type; }
    void SetType(int type);
    bool IsSingleShot() const { return m_singleShot; }
    void SetSingleShot(bool singleShot);
    int GetPrimaryRole() const { return m_primaryRole; }
    void SetPrimaryRole(int role);
    CPodFloat GetCalibre() const { return m_calibre; }
    void SetCalibre(CPodFloat calibre);
    int GetMuzzleVelocity() const { return m_muzzleVelocity; }
    void SetMuzzleVelocity(int velocity);
    bool MustDeployToFire() const { return m_mustDeployToFire; }
    void SetMustDeployToFire(bool mustDeploy);
    // Mortars, guns and rocket launchers.
    bool IsGun() const;

    // Refers to the weapon's own slot, so later changes to the slot show through it, and it must
    // not outlive the weapon.
    const EstabWeaponPerformance& GetPerformance(int fireType) const { return m_performances[fireType]; }
    EstabAmmo* GetAmmo(int fireType) const;
    void SetAmmo(int fireType, EstabAmmo* ammo);
    bool UsesAmmo(int fireType, EstabAmmo* ammo) const;
    int GetLoad(int fireType) const { return m_performances[fireType].load; }
    void SetLoad(int fireType, int load);
    int GetMinRange(int fireType) const { return m_performances[fireType].minRange; }
    void SetMinRange(int fireType, int range);
    // The rate asked for, else the normal rate; small arms fire twice as fast.
    CPodFloat GetRateOfFire(int fireType, int rate) const;
    CPodFloat GetRateOfFire(const EstabWeaponPerformance& performance, int rate) const;
    void SetRateOfFire(int fireType, int rate, CPodFloat value);
    int GetBurstRadius(int fireType) const { return m_performances[fireType].burstRadius; }
    void SetBurstRadius(int fireType, int radius);
    CPodFloat GetShellWeight(int fireType) const { return m_performances[fireType].shellWeight; }
    void SetShellWeight(int fireType, CPodFloat weight);
    void SetRange(int fireType, int item, int range);
    void SetAccuracy(int fireType, int item, CPodFloat accuracy);
    void SetArmourPenetration(int fireType, int item, CPodFloat penetration);
    // Here item is a row number, 0 to 5, whereas the range taken by the getters below is a
    // distance.
    int GetRange(int fireType, int item) const { return m_performances[fireType].rangeTable[item].range; }

    int GetMaxRange(int fireType) const { return m_performances[fireType].GetMaxRange(); }
    CPodFloat GetAccuracy(int fireType, int range) const { return m_performances[fireType].GetAccuracy(range); }
    CPodFloat GetArmourPenetration(int fireType, int range) const
    {
        return m_performances[fireType].GetArmourPenetration(range);
    }

    CPodFloat Firepower(int fireType, int range, int rate) const;
    // The record need not be one of this weapon's slots, so a copy with changed values can be
    // evaluated without storing it.
    CPodFloat Firepower(const EstabWeaponPerformance& performance, int range, int rate) const;
    // The range beyond which accuracy (penetration) falls below fraction x its peak.
    int GetEffectiveAPerRange(CPodFloat fraction) const;
    int GetEffectiveAArmRange(CPodFloat fraction) const;

    // An array parameter is really a pointer, so the length goes unchecked: the caller provides
    // room for kFireTypes records.
    void GetPerformances(EstabWeaponPerformance out[kFireTypes]) const;
    void SetPerformances(const EstabWeaponPerformance in[kFireTypes]);

    // Bombard area factor (pi x 10) / 750, computed in fixed point.
    static CPodFloat GetBombardAreaFactor();

private:
    // The fire type is passed apart from performance.fireType, so the two can differ.
    CPodFloat FirepowerAs(int fireType, const EstabWeaponPerformance& performance, int range, int rate) const;
    // Takes no range, so the result cannot vary with the distance to the target.
    CPodFloat BombardFirepower(const EstabWeaponPerformance& performance, int rate) const;

    int32_t m_type = kWeaponGun;
    bool m_singleShot = false;
    int32_t m_primaryRole = kRoleAntiPersonnel;
    CPodFloat m_calibre;
    int32_t m_muzzleVelocity = 0;
    EstabWeaponPerformance m_performances[kFireTypes];
    bool m_mustDeployToFire = false;
};

// The display texts of the weapon enumerations; "" outside their range.
const char* GetWeaponTypeText(int type);
const char* GetWeaponRoleText(int role);
const char* GetWeaponFireTypeText(int fireType);
const char* GetROFTypeText(int rate);
