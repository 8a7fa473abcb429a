/*
 * Manages a service: its nation above, its unit types below, its insignia, its ranks and the
 * default colours of its icons. AddForce and RemoveForce keep both ends of a link in step, whereas
 * SetNation and ClearNation change only this end and are called from the nation's list methods.
 * Deletion goes down the tree, each unit type being deleted before the service itself leaves.
 * Ranks are plain values held in the service and looked up by position.
 */
#include "estab/EstabService.h"

#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/base/ZRImage.h"

POD_IMPLEMENT_CLASS(EstabService, Estab)

EstabRank::EstabRank(const char* fullName, const char* shortName)
    : m_fullName(fullName ? fullName : ""), m_shortName(shortName ? shortName : "")
{
}

void EstabRank::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_fullName);
    archive.Transfer(m_shortName);
}

EstabServiceIcon::EstabServiceIcon(const ZRColor& background, const ZRColor& backgroundDark,
                                   const ZRColor& backgroundLight, const ZRColor& designation, int symbolColor)
    : m_background(background), m_backgroundDark(backgroundDark), m_backgroundLight(backgroundLight),
      m_designation(designation), m_symbolColor(symbolColor)
{
}

void EstabServiceIcon::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_background);
    archive.TransferObject(m_backgroundDark);
    archive.TransferObject(m_backgroundLight);
    archive.TransferObject(m_designation);
    // The symbol colour is a number stored in one byte, unlike the four ZRColor values before it.
    archive.TransferAsByte(m_symbolColor);
}

void EstabService::Serialise(CPodArchive& archive)
{
    Estab::Serialise(archive);
    archive.TransferObject(m_nation);
    archive.TransferObject(m_forces);
    archive.TransferObject(m_largeInsignia);
    archive.TransferObject(m_smallInsignia);
    archive.TransferObject(m_ranks);
    // The unit type list has to be transferred before this point, because the fallback for older
    // files reads its first entry.
    if (archive.GetVersion() >= kIconVersion) {
        archive.TransferObject(m_defaultIcon);
        return;
    }
    // Older files have no default icon: it is taken from the first unit type.
    if (m_forces.empty())
        return;
    // If the first unit type cannot be obtained, the default icon stays as it was.
    if (EstabForce* first = m_forces.front().Get()) {
        const EstabForceIcon& icon = first->GetIcon();
        m_defaultIcon = EstabServiceIcon(icon.GetBackgroundColor(), icon.GetBackgroundDarkColor(),
                                         icon.GetBackgroundLightColor(), icon.GetDesignationColor(),
                                         icon.GetSymbolColor());
    }
}

void EstabService::Delete()
{
    // Keeps the service alive through the call, as its nation drops it in the next step while the
    // lists below are still needed.
    CPtr<EstabService> self(this);
    if (EstabNation* nation = m_nation.Get())
        nation->RemoveService(this);
    ReleasePicture(m_largeInsignia);
    ReleasePicture(m_smallInsignia);
    // Deleting a unit type should shorten the list, so the front is taken each time instead of
    // iterating. The local CPtr holds the unit type until its Delete has returned.
    while (!m_forces.empty()) {
        const size_t before = m_forces.size();
        CPtr<EstabForce> force(m_forces.front().Get());
        if (force)
            force->Delete();
        // See EstabSide::Delete: an entry that does not leave by itself is dropped.
        if (m_forces.size() == before)
            m_forces.erase(m_forces.begin());
    }
    m_ranks.clear();
    Estab::Delete();
}

bool EstabService::RefersTo(CPodPersistent* object)
{
    // A null object skips the picture comparison and goes straight to the base class.
    if (object && (LoadTarget(m_largeInsignia.GetHandle()) == object ||
                   LoadTarget(m_smallInsignia.GetHandle()) == object))
        return true;
    return Estab::RefersTo(object);
}

void EstabService::SetNation(EstabNation* nation)
{
    m_nation.Set(nation);
    SetChanged();
}

void EstabService::ClearNation(EstabNation* nation)
{
    // Does nothing if the service already belongs to another nation, so a late removal from the
    // old one cannot break the new link.
    if (!m_nation.IsNull() && m_nation == nation) {
        m_nation.SetNull();
        SetChanged();
    }
}

EstabNation* EstabService::GetNation() const
{
    return m_nation.Get();
}

void EstabService::AddForce(EstabForce* force)
{
    // The unit type must not be null. The list entry is made first, then the unit type's reference
    // back to this service.
    m_forces.PushBack(CPodIDPtr<EstabForce>(force));
    force->SetService(this);
    SetChanged();
}

void EstabService::RemoveForce(EstabForce* force)
{
    for (auto it = m_forces.begin(); it != m_forces.end(); ++it) {
        if (force && *it == force) {
            m_forces.erase(it);
            break;
        }
    }
    // The back reference is cleared even if the list did not hold the unit type, so pass only one
    // that belongs to this service.
    if (force)
        force->SetService(nullptr);
    SetChanged();
}

void EstabService::SetLargeInsignia(ZRImage* picture)
{
    m_largeInsignia.Set(picture);
    SetChanged();
}

void EstabService::SetSmallInsignia(ZRImage* picture)
{
    m_smallInsignia.Set(picture);
    SetChanged();
}

ZRImage* EstabService::GetLargeInsignia() const
{
    return m_largeInsignia.Get();
}

ZRImage* EstabService::GetSmallInsignia() const
{
    return m_smallInsignia.Get();
}

void EstabService::AddRank(const EstabRank& rank)
{
    // The order of adding sets the index by which a rank is later found.
    m_ranks.PushBack(rank);
    SetChanged();
}

void EstabService::ClearRanks()
{
    m_ranks.clear();
    SetChanged();
}

// An index past the end gives the last rank: with three ranks, index 7 returns the third. Null
// comes back only when there are no ranks. The pointer leads into the list, so it must not be kept
// across AddRank or ClearRanks.
const EstabRank* EstabService::RankAt(unsigned index) const
{
    if (m_ranks.empty())
        return nullptr;
    return index < m_ranks.size() ? &m_ranks[index] : &m_ranks.back();
}

const char* EstabService::GetRankFullName(unsigned index) const
{
    const EstabRank* rank = RankAt(index);
    // A service without ranks yields "" rather than null, so callers can show the result directly.
    return rank ? rank->GetFullName() : "";
}

const char* EstabService::GetRankShortName(unsigned index) const
{
    const EstabRank* rank = RankAt(index);
    return rank ? rank->GetShortName() : "";
}

void EstabService::SetDefaultIcon(const EstabServiceIcon& icon)
{
    m_defaultIcon = icon;
    SetChanged();
}

// Makes this service a sibling of the other, under the same nation, with the same ranks and
// default icon. Unit types are not copied.
void EstabService::CopyFrom(const EstabService& other)
{
    Estab::CopyFrom(other);
    if (EstabNation* nation = other.m_nation.Get())
        nation->AddService(this);
    // Delete releases the pictures a service names, so the copy starts without any.
    m_largeInsignia.SetNull();
    m_smallInsignia.SetNull();
    // Emptied first, so that the other's ranks replace the present ones and keep their positions.
    m_ranks.clear();
    for (const EstabRank& rank : other.m_ranks)
        m_ranks.PushBack(EstabRank(rank.GetFullName(), rank.GetShortName()));
    m_defaultIcon = other.m_defaultIcon;
    SetChanged();
}
