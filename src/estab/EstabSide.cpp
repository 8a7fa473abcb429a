/*
 * Keeps a side's list of nations, its two insignia pictures and its default figures, and links it
 * to the nations below it. AddNation and RemoveNation change both ends of the link: the list here
 * and the side reference in the nation. Delete releases the pictures, then takes the nations down
 * one at a time, and leaves the base part for last. The setters and CopyFrom finish with
 * SetChanged.
 */
#include "estab/EstabSide.h"

#include "estab/EstabDatabase.h"
#include "estab/EstabNation.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/base/ZRImage.h"

POD_IMPLEMENT_CLASS(EstabSide, Estab)

EstabSide::EstabSide() : m_basicsConsumptionRate(kDefaultBasicsConsumptionRate) {}

void EstabSide::Serialise(CPodArchive& archive)
{
    // The base part comes first, and the order of these calls is the stored layout, so moving one
    // would misread existing data.
    Estab::Serialise(archive);
    archive.TransferObject(m_nations);
    archive.TransferObject(m_largeInsignia);
    archive.TransferObject(m_smallInsignia);
    archive.Transfer(m_basicsConsumptionRate);
    archive.Transfer(m_defaultEnemyAPerFirepower);
    archive.Transfer(m_defaultEnemyAArmFirepower);
}

void EstabSide::Delete()
{
    // Declared first, so it is destroyed last, after the base Delete has returned.
    CPtr<EstabSide> self(this);
    ReleasePicture(m_largeInsignia);
    ReleasePicture(m_smallInsignia);
    // Deleting a nation can shorten this list, so each pass starts again from the front instead of
    // holding an iterator.
    while (!m_nations.empty()) {
        const size_t before = m_nations.size();
        CPtr<EstabNation> nation(m_nations.front().Get());
        if (nation)
            nation->Delete();
        // A nation that names another side, or is gone from the database, does not
        // take itself out of this list: drop its entry so that the loop ends.
        if (m_nations.size() == before)
            m_nations.erase(m_nations.begin());
    }
    Estab::Delete();
}

bool EstabSide::RefersTo(CPodPersistent* object)
{
    // A null object skips this test, so an insignia that is not set cannot count as a match.
    if (object && (LoadTarget(m_largeInsignia.GetHandle()) == object ||
                   LoadTarget(m_smallInsignia.GetHandle()) == object))
        return true;
    return Estab::RefersTo(object);
}

void EstabSide::AddNation(EstabNation* nation)
{
    // The nation must not be null, as it is dereferenced next. Duplicates are not looked for, and
    // RemoveNation takes out one entry per call.
    m_nations.PushBack(CPodIDPtr<EstabNation>(nation));
    nation->SetSide(this);
    SetChanged();
}

void EstabSide::RemoveNation(EstabNation* nation)
{
    for (auto it = m_nations.begin(); it != m_nations.end(); ++it) {
        // The erase makes the iterator invalid, so the loop has to stop here.
        if (nation && *it == nation) {
            m_nations.erase(it);
            break;
        }
    }
    if (nation)
        nation->ClearSide(this);
    SetChanged();
}

void EstabSide::SetLargeInsignia(ZRImage* picture)
{
    m_largeInsignia.Set(picture);
    SetChanged();
}

void EstabSide::SetSmallInsignia(ZRImage* picture)
{
    m_smallInsignia.Set(picture);
    SetChanged();
}

ZRImage* EstabSide::GetLargeInsignia() const
{
    return m_largeInsignia.Get();
}

ZRImage* EstabSide::GetSmallInsignia() const
{
    return m_smallInsignia.Get();
}

void EstabSide::SetBasicsConsumptionRate(CPodFloat rate)
{
    m_basicsConsumptionRate = rate;
    SetChanged();
}

void EstabSide::SetDefaultEnemyAPerFirepower(int firepower)
{
    m_defaultEnemyAPerFirepower = firepower;
    SetChanged();
}

void EstabSide::SetDefaultEnemyAArmFirepower(int firepower)
{
    m_defaultEnemyAArmFirepower = firepower;
    SetChanged();
}

void EstabSide::CopyFrom(const EstabSide& other)
{
    Estab::CopyFrom(other);
    // Delete disposes of a side's pictures, so a copy that shared them would lose them with the
    // other side. The nation list stays as it was.
    m_largeInsignia.SetNull();
    m_smallInsignia.SetNull();
    m_basicsConsumptionRate = other.m_basicsConsumptionRate;
    m_defaultEnemyAPerFirepower = other.m_defaultEnemyAPerFirepower;
    m_defaultEnemyAArmFirepower = other.m_defaultEnemyAArmFirepower;
    SetChanged();
}
