#pragma once
// The top of the organisation tree: a warring side and its nations.
#include <cstdint>

#include "estab/Estab.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class EstabNation;
class ZRImage;

class EstabSide : public Estab {
    POD_DECLARE_CLASS(EstabSide)

public:
    using NationList = CPodVector<CPodIDPtr<EstabNation>>;

    EstabSide();

    void Serialise(CPodArchive& archive) override;
    // Deletes the side's nations (and everything below them) and its pictures.
    void Delete() override;
    bool RefersTo(CPodPersistent* object) override;

    // Both ends of the link: the nation's side becomes this side.
    void AddNation(EstabNation* nation);
    void RemoveNation(EstabNation* nation);
    CPodVectorIterator<NationList> GetNationIterator() { return CPodVectorIterator<NationList>(m_nations); }
    const NationList& GetNations() const { return m_nations; }

    void SetLargeInsignia(ZRImage* picture);
    void SetSmallInsignia(ZRImage* picture);
    ZRImage* GetLargeInsignia() const;
    ZRImage* GetSmallInsignia() const;

    void SetBasicsConsumptionRate(CPodFloat rate);
    void SetDefaultEnemyAPerFirepower(int firepower);
    void SetDefaultEnemyAArmFirepower(int firepower);
    CPodFloat GetBasicsConsumptionRate() const { return m_basicsConsumptionRate; }
    // The rate a new side starts with.
    static constexpr CPodFloat kDefaultBasicsConsumptionRate{2.5};
    int GetDefaultEnemyAPerFirepower() const { return m_defaultEnemyAPerFirepower; }
    int GetDefaultEnemyAArmFirepower() const { return m_defaultEnemyAArmFirepower; }

    // Texts and figures; no pictures, no nations.
    void CopyFrom(const EstabSide& other);

private:
    NationList m_nations;
    CPodIDPtr<ZRImage> m_largeInsignia;
    CPodIDPtr<ZRImage> m_smallInsignia;
    CPodFloat m_basicsConsumptionRate;
    int32_t m_defaultEnemyAPerFirepower = 0;
    int32_t m_defaultEnemyAArmFirepower = 0;
};
