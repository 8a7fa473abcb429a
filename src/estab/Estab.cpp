/*
 * Keeps the name and description that establishment records share, and marks the record changed
 * after each edit.
 */
#include "estab/Estab.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"

POD_IMPLEMENT_ABSTRACT_CLASS(Estab, CPodPersistent)

void Estab::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    // The order of the transfers is the stored layout; swapping them would misread existing
    // records.
    archive.Transfer(m_name);
    archive.Transfer(m_description);
}

void Estab::Delete()
{
    // A record that belongs to no database is left alone.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

bool Estab::RefersTo(CPodPersistent*)
{
    return false;
}

void Estab::SetName(const char* name)
{
    // Null becomes an empty text, as a std::string can't be assigned from a null pointer.
    m_name = name ? name : "";
    SetChanged();
}

void Estab::SetDescription(const char* description)
{
    m_description = description ? description : "";
    SetChanged();
}

void Estab::CopyFrom(const Estab& other)
{
    m_name = other.m_name;
    m_description = other.m_description;
    SetChanged();
}
