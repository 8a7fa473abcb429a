#pragma once
// The second level of the organisation tree: a nation of one side, with its
// services.
#include <string>

#include "estab/Estab.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class EstabService;
class EstabSide;
class ZRImage;

class EstabNation : public Estab {
    POD_DECLARE_CLASS(EstabNation)

public:
    using ServiceList = CPodVector<CPodIDPtr<EstabService>>;

    EstabNation() = default;

    void Serialise(CPodArchive& archive) override;
    // Leaves its side, deletes its services (and their unit types) and its pictures.
    void Delete() override;
    bool RefersTo(CPodPersistent* object) override;

    void SetNationality(const char* nationality);
    const char* GetNationality() const { return m_nationality.c_str(); }

    // This end of the link only; EstabSide::AddNation calls it.
    void SetSide(EstabSide* side);
    // Clears the side reference when it names that side.
    void ClearSide(EstabSide* side);
    EstabSide* GetSide() const;
    bool IsSideNull() const { return m_side.IsNull(); }

    // Both ends of the link.
    void AddService(EstabService* service);
    void RemoveService(EstabService* service);
    CPodVectorIterator<ServiceList> GetServiceIterator() { return CPodVectorIterator<ServiceList>(m_services); }
    const ServiceList& GetServices() const { return m_services; }

    void SetLargeInsignia(ZRImage* picture);
    void SetSmallInsignia(ZRImage* picture);
    ZRImage* GetLargeInsignia() const;
    ZRImage* GetSmallInsignia() const;

    // Joins the other's side; no pictures, no services.
    void CopyFrom(const EstabNation& other);

private:
    std::string m_nationality;
    CPodIDPtr<EstabSide> m_side;
    ServiceList m_services;
    CPodIDPtr<ZRImage> m_largeInsignia;
    CPodIDPtr<ZRImage> m_smallInsignia;
};
