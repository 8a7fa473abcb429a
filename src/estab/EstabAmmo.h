#pragma once
// A kind of ammunition, named by weapon performances and unit types.
#include <cstdint>

#include "estab/Estab.h"
#include "foundation/base/PodFloat.h"

class EstabAmmo : public Estab {
    POD_DECLARE_CLASS(EstabAmmo)

public:
    EstabAmmo() = default;

    void Serialise(CPodArchive& archive) override;
    // Leaves every weapon performance and unit type, then the database.
    void Delete() override;

    CPodFloat GetMinOrderWeight() const { return m_minOrderWeight; }
    void SetMinOrderWeight(CPodFloat weight);
    int GetMinOrderQty() const { return m_minOrderQty; }
    void SetMinOrderQty(int quantity);

private:
    CPodFloat m_minOrderWeight;
    int32_t m_minOrderQty = 0;
};
