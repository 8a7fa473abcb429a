/*
 * Holds a nation's place between its side and its services, along with its insignia pictures.
 * Links have two ends: SetSide and ClearSide touch only the nation's own, while AddService and
 * RemoveService change the list and then the service's reference. Delete relies on this, since
 * each service takes itself out of the list as it goes.
 */
#include "estab/EstabNation.h"

#include "estab/EstabDatabase.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/base/ZRImage.h"

POD_IMPLEMENT_CLASS(EstabNation, Estab)

void EstabNation::Serialise(CPodArchive& archive)
{
    Estab::Serialise(archive);
    archive.Transfer(m_nationality);
    archive.TransferObject(m_side);
    archive.TransferObject(m_services);
    archive.TransferObject(m_largeInsignia);
    archive.TransferObject(m_smallInsignia);
}

void EstabNation::Delete()
{
    // Holds a reference for the whole call, because members are still used after the side has let
    // go of the nation.
    CPtr<EstabNation> self(this);
    if (EstabSide* side = m_side.Get())
        side->RemoveNation(this);
    ReleasePicture(m_largeInsignia);
    ReleasePicture(m_smallInsignia);
    // Always works on the front entry, because EstabService::Delete calls RemoveService and
    // shrinks the list, which would invalidate an iterator. An entry whose service cannot be
    // obtained never shrinks it, so without the size check the loop would not end.
    while (!m_services.empty()) {
        const size_t before = m_services.size();
        CPtr<EstabService> service(m_services.front().Get());
        if (service)
            service->Delete();
        // See EstabSide::Delete: an entry that does not leave by itself is dropped.
        if (m_services.size() == before)
            m_services.erase(m_services.begin());
    }
    Estab::Delete();
}

bool EstabNation::RefersTo(CPodPersistent* object)
{
    if (object && (LoadTarget(m_largeInsignia.GetHandle()) == object ||
                   LoadTarget(m_smallInsignia.GetHandle()) == object))
        return true;
    return Estab::RefersTo(object);
}

void EstabNation::SetNationality(const char* nationality)
{
    // A std::string must not be assigned a null pointer, so null is stored as an empty name.
    m_nationality = nationality ? nationality : "";
    SetChanged();
}

void EstabNation::SetSide(EstabSide* side)
{
    m_side.Set(side);
    SetChanged();
}

void EstabNation::ClearSide(EstabSide* side)
{
    // A nation that has already moved to another side keeps its new link when the old side clears
    // its own.
    if (!m_side.IsNull() && m_side == side) {
        m_side.SetNull();
        SetChanged();
    }
}

EstabSide* EstabNation::GetSide() const
{
    return m_side.Get();
}

void EstabNation::AddService(EstabService* service)
{
    // The service must not be null, as its own end of the link is set next.
    m_services.PushBack(CPodIDPtr<EstabService>(service));
    service->SetNation(this);
    SetChanged();
}

void EstabNation::RemoveService(EstabService* service)
{
    for (auto it = m_services.begin(); it != m_services.end(); ++it) {
        if (service && *it == service) {
            m_services.erase(it);
            break;
        }
    }
    if (service)
        service->ClearNation(this);
    SetChanged();
}

void EstabNation::SetLargeInsignia(ZRImage* picture)
{
    m_largeInsignia.Set(picture);
    SetChanged();
}

void EstabNation::SetSmallInsignia(ZRImage* picture)
{
    m_smallInsignia.Set(picture);
    SetChanged();
}

ZRImage* EstabNation::GetLargeInsignia() const
{
    return m_largeInsignia.Get();
}

ZRImage* EstabNation::GetSmallInsignia() const
{
    return m_smallInsignia.Get();
}

void EstabNation::CopyFrom(const EstabNation& other)
{
    Estab::CopyFrom(other);
    m_nationality = other.m_nationality;
    // AddNation sets both ends, so m_side needs no assignment here.
    if (EstabSide* side = other.m_side.Get())
        side->AddNation(this);
    // Delete releases the pictures a nation names, so the copy does not name the other's.
    m_largeInsignia.SetNull();
    m_smallInsignia.SetNull();
    SetChanged();
}
