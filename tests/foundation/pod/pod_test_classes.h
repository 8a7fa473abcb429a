#pragma once
// Persistent classes for the store's tests, entered in a registry of their own so
// that they never meet the program's model classes.
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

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

// Class 80: an object with direct pointers and references by key. Its key reference
// `foreign` looks its target up through a function (kind 3) when one is given.
class Node : public CPodPersistent {
public:
    static constexpr int32_t StaticClassNumber() { return 80; }
    static constexpr const char* StaticClassName() { return "Node"; }
    static const CPodClass& StaticClass()
    {
        static CPodClassImp<Node, CPodFactoryImp<Node>> record(-1, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }

    Node()
    {
        if (s_foreignFunction)
            foreign.SetFunction(s_foreignFunction);
    }

    void Serialise(CPodArchive& archive) override
    {
        CPodPersistent::Serialise(archive);
        if (archive.IsLoading())
            ReadOrder().push_back(GetObjectID());
        archive.Transfer(value);
        archive.TransferObject(first);
        archive.TransferObject(second);
        archive.TransferObject(byKey);
        archive.TransferObject(foreign);
    }

    static std::vector<int32_t>& ReadOrder()
    {
        static std::vector<int32_t> order;
        return order;
    }

    int32_t value = 0;
    CPodPtr<Node> first;
    CPodPtr<Node> second;
    CPodIDPtr<Node> byKey;
    CPodIDPtr<Node> foreign;
    static inline CPodDatabaseSource::DatabaseFunction s_foreignFunction = nullptr;
};

// Class 82: points into another database both ways: a direct pointer resolved there
// while it is read, and a reference by key whose source is preset to that database.
class Holder : public CPodPersistent {
public:
    static constexpr int32_t StaticClassNumber() { return 82; }
    static constexpr const char* StaticClassName() { return "Holder"; }
    static const CPodClass& StaticClass()
    {
        static CPodClassImp<Holder, CPodFactoryImp<Holder>> record(-1, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }

    Holder()
    {
        if (s_other)
            byKey.SetDatabase(s_other);
    }

    void Serialise(CPodArchive& archive) override
    {
        CPodPersistent::Serialise(archive);
        archive.Transfer(value);
        archive.TransferObject(direct, s_other);
        archive.TransferObject(byKey);
    }

    void SetValue(int32_t v)
    {
        value = v;
        SetChanged();
    }

    int32_t value = 0;
    CPodPtr<Node> direct;
    CPodIDPtr<Node> byKey;
    static inline CPodDatabase* s_other = nullptr;
};

inline void RegisterStoreTestClasses()
{
    Node::StaticClass();
    Holder::StaticClass();
    Thing::StaticClass();
    SubThing::StaticClass();
    AbstractThing::StaticClass();
    static CPodClassImp<CPodBlob, CPodFactoryImp<CPodBlob>> blobRecord(-1, TestRegistry());
    static CPodClassImp<CPodPersistent, CPodAbstractFactoryImp<CPodPersistent>> baseRecord(-255, TestRegistry());
}

inline CPtr<Node> MakeNode(int32_t value, int32_t id = -1)
{
    CPtr<Node> n = new Node;
    n->value = value;
    if (id != -1)
        n->SetObjectID(id);
    return n;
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
