#pragma once
// The names under which enumerated fields of the establishment records appear in
// the XML: one descriptor per enumeration, matched exactly (case-sensitive).
#include <cstdint>
#include <span>
#include <string>

class EstabXMLEnum {
public:
    struct Pair {
        int32_t value;
        const char* name;
    };

    constexpr EstabXMLEnum(const char* name, std::span<const Pair> table) : m_name(name), m_table(table) {}

    const char* GetName() const { return m_name; }
    // The name of the first pair with the value; RWException_BadEnumValue when none.
    // Record writers go through EstabContext::EnumText, which writes a value
    // without a name as its number instead of failing the whole export.
    const char* NameOf(int32_t value) const;
    // The value of the first pair with exactly this name; RWException_BadEnumString when none.
    int32_t ValueOf(const std::string& text) const;
    std::span<const Pair> GetTable() const { return m_table; }

private:
    const char* m_name;
    std::span<const Pair> m_table;
};

// Booleans: "yes" is 1, "no" is 0.
extern const EstabXMLEnum XMLEnum_bool;
extern const EstabXMLEnum XMLEnum_EstabSymColType;
extern const EstabXMLEnum XMLEnum_EstabForceType;
extern const EstabXMLEnum XMLEnum_EstabForceSizeType;
extern const EstabXMLEnum XMLEnum_CombatClassType;
extern const EstabXMLEnum XMLEnum_TargetClassType;
extern const EstabXMLEnum XMLEnum_EstabMovementRateType;
extern const EstabXMLEnum XMLEnum_MapMovEffType;
extern const EstabXMLEnum XMLEnum_FPDeploymentType;
extern const EstabXMLEnum XMLEnum_TaskTypeID;
extern const EstabXMLEnum XMLEnum_EstabIconSizeType;
extern const EstabXMLEnum XMLEnum_EstabMilSymType;
extern const EstabXMLEnum XMLEnum_EstabPicSymType;
extern const EstabXMLEnum XMLEnum_EstabSecurityRating;
extern const EstabXMLEnum XMLEnum_FPFormationType;
extern const EstabXMLEnum XMLEnum_EstabRadioNetType;
extern const EstabXMLEnum XMLEnum_EstabRadioFreqType;
extern const EstabXMLEnum XMLEnum_EstabVehicleType;
extern const EstabXMLEnum XMLEnum_EstabNormMaxType;
extern const EstabXMLEnum XMLEnum_EstabVehSurfaceType;
extern const EstabXMLEnum XMLEnum_EstabArmourType;
extern const EstabXMLEnum XMLEnum_EstabWeaponFireType;
extern const EstabXMLEnum XMLEnum_EstabWeaponType;
extern const EstabXMLEnum XMLEnum_EstabWeaponRole;
extern const EstabXMLEnum XMLEnum_EstabROFType;
extern const EstabXMLEnum XMLEnum_EstabSubForceType;

// The bool descriptor's forms.
const char* BoolToXML(bool value);
bool BoolFromXML(const std::string& text);
