/*
 * Describes a radio as an equipment record that adds a net type, a frequency type, a range and a
 * gain.
 */
#pragma once
// A radio set.
#include <cstdint>

#include "estab/EstabEquipment.h"
#include "foundation/base/PodFloat.h"

// The values index the label table and are stored as one byte, so existing numbers must stay as
// they are.
enum EstabRadioNetType : int32_t { kNetAir = 0, kNetLand = 1, kNetNaval = 2 };
enum EstabRadioFreqType : int32_t { kFreqHF = 0, kFreqVHF = 1, kFreqUHF = 2 };

class EstabRadio : public EstabEquipment {
    POD_DECLARE_CLASS(EstabRadio)

public:
    EstabRadio();

    void Serialise(CPodArchive& archive) override;
    // Leaves every unit type's radio slots, then as every equipment record.
    void Delete() override;
    const char* GetKindName() const override { return "Radio"; }

    int GetNetType() const { return m_netType; }
    void SetNetType(int type);
    int GetFreqType() const { return m_freqType; }
    void SetFreqType(int type);
    int GetMaxRange() const { return m_maxRange; }
    void SetMaxRange(int range);
    CPodFloat GetGain() const { return m_gain; }
    void SetGain(CPodFloat gain);

private:
    // A new radio starts as a land VHF set with range 5000; the constructor adds a gain of 30.0.
    int32_t m_netType = kNetLand;
    int32_t m_freqType = kFreqVHF;
    int32_t m_maxRange = 5000;
    CPodFloat m_gain;
};

// Both give "" for a code outside their enum.
const char* GetRadioNetTypeText(int type);
const char* GetRadioFreqTypeText(int type);
