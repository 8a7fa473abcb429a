#pragma once
// The classifications of a unit type and of its icon. Each is held as a 32-bit
// int; the code is what the database stores. The text functions give the label
// the program shows, "" for a code without one.
#include <cstdint>

enum EstabForceType : int32_t {
    kForceInfantry = 0,
    kForceArmour = 1,
    kForceArtillery = 2,
    kForceLogistics = 3,
};

// Sub-types come in blocks of a hundred, one block per force type; each block
// opens with the force type's own code.
enum EstabSubForceType : int32_t {
    kSubForceInfantry = 0,
    kSubForceArmour = 100,
    kSubForceArtillery = 200,
    kSubForceLogistics = 300,
};

enum EstabForceSizeType : int32_t {
    kSizeArmyGroup = 0,
    kSizeArmy = 1,
    kSizeCorps = 2,
    kSizeDivision = 3,
    kSizeBrigade = 4,
    kSizeBattalion = 5,
    kSizeCompany = 6,
    kSizePlatoon = 7,
    kSizeSection = 8,
};

enum CombatClassType : int32_t {
    kCombatLine = 0,
    kCombatLineSupport = 1,
    kCombatSupport = 2,
    kCombatHQ = 3,
    kCombatBase = 4,
    kCombatStatic = 5,
};

enum TargetClassType : int32_t {
    kTargetHard = 0,
    kTargetMixed = 1,
    kTargetSoft = 2,
};

// Codes 0 to 5 are the map's movement classes.
enum MapMovEffType : int32_t {
    kMoveBicycle = 0,
    kMoveFoot = 1,
    kMoveHalfTrack = 2,
    kMoveHorse = 3,
    kMoveTracked = 4,
    kMoveWheeled = 5,
    kMoveAir = 6,
    kMoveSea = 7,
    kMoveSub = 8,
};

enum EstabMovementRateType : int32_t {
    kMovementRateMax = 0,
    kMovementRateNormal = 1,
};

enum ZRDeploymentType : int32_t {
    kDeployUndeployed = 0,
    kDeployTakingCover = 1,
    kDeployDeployed = 2,
    kDeployDugIn = 3,
    kDeployEntrenched = 4,
    kDeployFortified = 5,
};

enum EstabIconSizeType : int32_t {
    kIconArmyGroup = 0,
    kIconArmy = 1,
    kIconCorps = 2,
    kIconDivision = 3,
    kIconBrigade = 4,
    kIconRegiment = 5,
    kIconBattalion = 6,
    kIconCompany = 7,
    kIconPlatoon = 8,
    kIconSection = 9,
};

// Military symbols are plain numbers below this count.
inline constexpr int kMilitarySymbolCount = 50;

enum EstabPicSymType : int32_t {
    kPicTank = 0,
    kPicAssaultGun = 1,
    kPicLightTank = 2,
    kPicArmouredCar = 3,
    kPicArtillery = 4,
    kPicATGun = 5,
    kPicHeavyFlak = 6,
    kPicLightFlak = 7,
    kPicRockets = 8,
    kPicSPArtillery = 9,
    kPicEngineer = 10,
    kPicBridging = 11,
    kPicMechInf = 12,
    kPicMotorInf = 13,
    kPicInfantry = 14,
    kPicPara = 15,
    kPicHQ = 16,
    kPicHMG = 17,
    kPicMortar = 18,
    kPicBase = 19,
    kPicAmmo = 20,
    kPicFuel = 21,
    kPicBridge = 22,
    kPicHeavyTank = 23,
    kPicInfGun = 24,
    kPicManpack = 25,
    kPicMotorcycle = 26,
};

const char* GetForceTypeText(int type);
const char* GetSubForceTypeText(int subType);
const char* GetForceSizeText(int size);
const char* GetCombatClassText(int combatClass);
const char* GetTargetClassText(int targetClass);
const char* GetMoveTypeText(int moveType);
const char* GetDeploymentTypeText(int deployment);
const char* GetPictureSymbolText(int pictureSymbol);
