/*
 * Stores a radio's net, frequency, range and gain, and gives the labels of the first two. Deleting
 * a radio first empties the unit type slots that name it, then hands over to the base class.
 */
#include "estab/EstabRadio.h"

#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"

POD_IMPLEMENT_CLASS(EstabRadio, EstabEquipment)

EstabRadio::EstabRadio() : m_gain(30.0) {}

void EstabRadio::Serialise(CPodArchive& archive)
{
    EstabEquipment::Serialise(archive);
    archive.TransferAsByte(m_netType);
    archive.TransferAsByte(m_freqType);
    archive.Transfer(m_maxRange);
    archive.Transfer(m_gain);
}

void EstabRadio::Delete()
{
    CPtr<EstabRadio> self(this);
    if (CPodDatabase* database = GetDatabase()) {
        // Unit types are found by scanning the database, as the radio keeps no list of its users.
        ForEachObjectOfClass(*database, PodClassNo::EstabForce, [&](CPodPersistent& record) {
            EstabForce& force = static_cast<EstabForce&>(record);
            // Goes through all slots without stopping at a match, since one unit type may name the
            // same radio more than once.
            for (int slot = 0; slot < EstabForce::kRadioSlots; ++slot)
                if (force.IsRadio(slot, this))
                    force.SetRadio(slot, nullptr);
            return true;
        });
    }
    EstabEquipment::Delete();
}

void EstabRadio::SetNetType(int type)
{
    m_netType = type;
    SetChanged();
}

void EstabRadio::SetFreqType(int type)
{
    m_freqType = type;
    SetChanged();
}

void EstabRadio::SetMaxRange(int range)
{
    m_maxRange = range;
    SetChanged();
}

void EstabRadio::SetGain(CPodFloat gain)
{
    m_gain = gain;
    SetChanged();
}

const char* GetRadioNetTypeText(int type)
{
    static const char* const kTexts[] = {"Air", "Land", "Naval"};
    // The bound is the last enumerator, not the table size, so a new type needs both changed; 3
    // gives "".
    return type >= 0 && type <= kNetNaval ? kTexts[type] : "";
}

const char* GetRadioFreqTypeText(int type)
{
    // "UNF" is the program's own label for UHF.
    static const char* const kTexts[] = {"HF", "VHF", "UNF"};
    return type >= 0 && type <= kFreqUHF ? kTexts[type] : "";
}
