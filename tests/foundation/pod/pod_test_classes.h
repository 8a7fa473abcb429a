#pragma once
// Persistent classes for the store's tests, entered in a registry of their own so
// that they never meet the program's model classes.
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodPersistent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace podtest {

inline CPodClassRegistry& TestRegistry()
{
    static CPodClassRegistry registry;
    return registry;
}

// Class 171: a byte block stored as a 32-bit length and the bytes, so that a test
// chooses the stored size exactly (4 + n bytes).
class Thing : public CPodPersistent {
public:
    static constexpr int32_t StaticClassNumber() { return 171; }
    static constexpr const char* StaticClassName() { return "Thing"; }
    static const CPodClass& StaticClass()
    {
        static CPodClassImp<Thing, CPodFactoryImp<Thing>> record(-1, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }

    void Serialise(CPodArchive& archive) override
    {
        CPodPersistent::Serialise(archive);
        if (archive.IsStoring() && failOnStore)
            throw CPodBadDataException();
        uint32_t n = static_cast<uint32_t>(bytes.size());
        archive.TransferCount(n, 1);
        if (archive.IsLoading())
            bytes.resize(n);
        if (n)
            archive.TransferBytes(bytes.data(), static_cast<int>(n));
    }

    void SetBytes(std::vector<uint8_t> b)
    {
        bytes = std::move(b);
        SetChanged();
    }

    std::vector<uint8_t> bytes;
    bool failOnStore = false;
};

// Class 172 derives from 171.
class SubThing : public Thing {
public:
    static constexpr int32_t StaticClassNumber() { return 172; }
    static constexpr const char* StaticClassName() { return "SubThing"; }
    static const CPodClass& StaticClass()
    {
        static CPodClassImp<SubThing, CPodFactoryImp<SubThing>> record(171, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }
};

// Class 91: abstract in the registry.
class AbstractThing : public CPodPersistent {
public:
    static constexpr int32_t StaticClassNumber() { return 91; }
    static constexpr const char* StaticClassName() { return "AbstractThing"; }
    static const CPodClass& StaticClass()
    {
        static CPodClassImp<AbstractThing, CPodAbstractFactoryImp<AbstractThing>> record(-1, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }
};

inline void RegisterTestClasses()
{
    Thing::StaticClass();
    SubThing::StaticClass();
    AbstractThing::StaticClass();
    static CPodClassImp<CPodBlob, CPodFactoryImp<CPodBlob>> blobRecord(-1, TestRegistry());
    static CPodClassImp<CPodPersistent, CPodAbstractFactoryImp<CPodPersistent>> baseRecord(-255, TestRegistry());
}

inline CPtr<Thing> MakeThing(std::vector<uint8_t> bytes, int32_t id = -1)
{
    CPtr<Thing> t = new Thing;
    t->bytes = std::move(bytes);
    if (id != -1)
        t->SetObjectID(id);
    return t;
}

} // namespace podtest
