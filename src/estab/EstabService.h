#pragma once
// The third level of the organisation tree: a service of a nation, with its unit
// types, ranks and the default colours of its unit icons.
#include <cstdint>
#include <string>

#include "estab/Estab.h"
#include "foundation/base/ZRColor.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class EstabForce;
class EstabNation;
class ZRImage;

enum EstabSymColType : int32_t {
    kSymbolBlack = 0,
    kSymbolWhite = 1,
    kSymbolYellow = 2,
};

// One rank's full and short name.
class EstabRank : public CPodStorable {
public:
    EstabRank() = default;
    EstabRank(const char* fullName, const char* shortName);
    EstabRank(const EstabRank&) = default;
    EstabRank& operator=(const EstabRank&) = default;
    virtual ~EstabRank() = default;

    void Serialise(CPodArchive& archive) override;
    const char* GetFullName() const { return m_fullName.c_str(); }
    const char* GetShortName() const { return m_shortName.c_str(); }

private:
    std::string m_fullName;
    std::string m_shortName;
};

// Two texts, each at least its length word.
template <>
struct PodMinStoredSize<EstabRank> {
    static constexpr size_t value = 8;
};

// The default colours of a service's unit icons.
class EstabServiceIcon : public CPodStorable {
public:
    // Four black colours; the symbol colour starts black too.
    EstabServiceIcon() = default;
    EstabServiceIcon(const ZRColor& background, const ZRColor& backgroundDark, const ZRColor& backgroundLight,
                     const ZRColor& designation, int symbolColor);
    EstabServiceIcon(const EstabServiceIcon&) = default;
    EstabServiceIcon& operator=(const EstabServiceIcon&) = default;

    void Serialise(CPodArchive& archive) override;

    const ZRColor& GetBackgroundColor() const { return m_background; }
    const ZRColor& GetBackgroundDarkColor() const { return m_backgroundDark; }
    const ZRColor& GetBackgroundLightColor() const { return m_backgroundLight; }
    const ZRColor& GetDesignationColor() const { return m_designation; }
    int GetSymbolColor() const { return m_symbolColor; }

private:
    ZRColor m_background;
    ZRColor m_backgroundDark;
    ZRColor m_backgroundLight;
    ZRColor m_designation;
    int32_t m_symbolColor = kSymbolBlack;
};

class EstabService : public Estab {
    POD_DECLARE_CLASS(EstabService)

public:
    using ForceList = CPodVector<CPodIDPtr<EstabForce>>;
    using RankList = CPodVector<EstabRank>;
    // The first data version that stores the default icon.
    static constexpr int32_t kIconVersion = 139;

    EstabService() = default;

    void Serialise(CPodArchive& archive) override;
    // Leaves its nation, deletes its unit types and its pictures.
    void Delete() override;
    bool RefersTo(CPodPersistent* object) override;

    // This end of the link only; EstabNation::AddService calls it.
    void SetNation(EstabNation* nation);
    // Clears the nation reference when it names that nation.
    void ClearNation(EstabNation* nation);
    EstabNation* GetNation() const;
    bool IsNationNull() const { return m_nation.IsNull(); }

    // Both ends of the link.
    void AddForce(EstabForce* force);
    void RemoveForce(EstabForce* force);
    CPodVectorIterator<ForceList> GetForceIterator() { return CPodVectorIterator<ForceList>(m_forces); }
    const ForceList& GetForces() const { return m_forces; }

    void SetLargeInsignia(ZRImage* picture);
    void SetSmallInsignia(ZRImage* picture);
    ZRImage* GetLargeInsignia() const;
    ZRImage* GetSmallInsignia() const;

    void AddRank(const EstabRank& rank);
    void ClearRanks();
    unsigned GetRankCount() const { return static_cast<unsigned>(m_ranks.size()); }
    // Past the end gives the last rank; a service without ranks gives "".
    const char* GetRankFullName(unsigned index) const;
    const char* GetRankShortName(unsigned index) const;

    const EstabServiceIcon& GetDefaultIcon() const { return m_defaultIcon; }
    void SetDefaultIcon(const EstabServiceIcon& icon);

    // Joins the other's nation; ranks and icon copied; no pictures, no unit types.
    void CopyFrom(const EstabService& other);

private:
    const EstabRank* RankAt(unsigned index) const;

    CPodIDPtr<EstabNation> m_nation;
    ForceList m_forces;
    CPodIDPtr<ZRImage> m_largeInsignia;
    CPodIDPtr<ZRImage> m_smallInsignia;
    RankList m_ranks;
    EstabServiceIcon m_defaultIcon;
};
