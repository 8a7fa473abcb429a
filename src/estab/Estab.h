#pragma once
// The base of every establishment record but the formation effects and the
// pictures: a persistent object with a name and a description.
#include <string>

#include "foundation/pod/PodPersistent.h"

class CPodArchive;

class Estab : public CPodPersistent {
    POD_DECLARE_CLASS(Estab)

public:
    void Serialise(CPodArchive& archive) override;
    // Takes the record out of its database; subclasses undo their links first.
    virtual void Delete();
    // Whether the record refers to the object (its pictures, for instance).
    virtual bool RefersTo(CPodPersistent* object);

    const char* GetName() const { return m_name.c_str(); }
    const char* GetDescription() const { return m_description.c_str(); }
    void SetName(const char* name);
    void SetDescription(const char* description);

    // The texts only: the copy keeps its own id and database.
    void CopyFrom(const Estab& other);

protected:
    // Only the record kinds are made.
    Estab() = default;

private:
    std::string m_name;
    std::string m_description;
};
