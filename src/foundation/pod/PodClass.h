#pragma once
// Class records and the program's class registry: how a stored class number becomes
// an object, and how the model asks whether one class derives from another.
#include <cstdint>
#include <memory>

#include "foundation/pod/PodPersistent.h"

class CPodClassRegistry;

// One persistent class's record: name, number, parent's number, and a factory.
// Constructing a record enters it in its registry; destroying it removes it.
class CPodClass {
public:
    CPodClass(const char* name, int32_t number, int32_t parentNumber, CPodClassRegistry& registry);
    virtual ~CPodClass();
    CPodClass(const CPodClass&) = delete;
    CPodClass& operator=(const CPodClass&) = delete;

    // A new default-constructed object (reference count 0), or null for an abstract class.
    virtual CPodPersistent* Create() const = 0;
    virtual bool IsAbstract() const = 0;

    const char* GetName() const { return m_name; }
    int32_t GetNumber() const { return m_number; }
    int32_t GetParentNumber() const { return m_parentNumber; }
    // The registry's record for the parent number (null for CPodPersistent).
    const CPodClass* GetParent() const;
    CPodClassRegistry& GetRegistry() const { return *m_registry; }
    bool IsKindOf(const CPodClass& other) const;
    bool IsKindOf(int32_t classNumber) const;

private:
    const char* m_name;
    int32_t m_number;
    int32_t m_parentNumber;
    CPodClassRegistry* m_registry;
};

class CPodFactory {
public:
    virtual ~CPodFactory() = default;
    virtual CPodPersistent* Create() const = 0;
};

template <class T>
class CPodFactoryImp : public CPodFactory {
public:
    static constexpr bool kAbstract = false;
    CPodPersistent* Create() const override { return new T(); }
};

template <class T>
class CPodAbstractFactoryImp : public CPodFactory {
public:
    static constexpr bool kAbstract = true;
    CPodPersistent* Create() const override { return nullptr; }
};

// The record of class T: name and number come from T's static functions.
template <class T, class F>
class CPodClassImp : public CPodClass {
public:
    CPodClassImp(int32_t parentNumber, CPodClassRegistry& registry)
        : CPodClass(T::StaticClassName(), T::StaticClassNumber(), parentNumber, registry),
          m_factory(std::make_unique<F>())
    {
    }
    CPodPersistent* Create() const override { return m_factory->Create(); }
    bool IsAbstract() const override { return F::kAbstract; }

private:
    std::unique_ptr<F> m_factory;
};

// Table of class records indexed by class number. Filled at start-up, before other
// threads run, and read-only afterwards, so it takes no lock.
class CPodClassRegistry {
public:
    static constexpr int32_t kMin = -64;
    static constexpr int32_t kMax = 200;

    // A registry of its own (tests); the program's one comes from Get().
    CPodClassRegistry() = default;
    ~CPodClassRegistry();
    CPodClassRegistry(const CPodClassRegistry&) = delete;
    CPodClassRegistry& operator=(const CPodClassRegistry&) = delete;

    // The program's registry, made on first use; it deletes itself when its last
    // record is removed at program exit.
    static CPodClassRegistry& Get();

    // A number outside kMin..kMax, or a second record for a number, is a programming
    // error and throws std::logic_error.
    void Register(CPodClass* record);
    void Unregister(CPodClass* record);

    // Numbers read from a file may be anything: out of range gives null/false.
    const CPodClass* GetClass(int32_t number) const;
    bool IsRegistered(int32_t number) const { return GetClass(number) != nullptr; }
    // Null for an abstract or unregistered class.
    CPodPersistent* Create(int32_t number) const;
    // Null for an unregistered number.
    const char* GetName(int32_t number) const;
    int32_t GetCount() const { return m_count; }
    static constexpr int32_t GetMin() { return kMin; }
    static constexpr int32_t GetMax() { return kMax; }

    // a derives from b: a equals b, or b is on the chain of a's parents. The walk
    // stops at CPodPersistent (-1); an unregistered number on the way ends it false.
    bool DerivesFrom(int32_t a, int32_t b) const;

private:
    static constexpr int kSize = kMax - kMin + 1;

    const CPodClass* m_table[kSize] = {};
    int32_t m_count = 0;
    bool m_autoDelete = false;
};

// Visits one class number.
class CPodClassCursor {
public:
    explicit CPodClassCursor(int32_t number) : m_number(number) {}
    bool AtEnd() const { return m_done; }
    int32_t Current() const { return m_number; }
    void Next() { m_done = true; }

private:
    int32_t m_number;
    bool m_done = false;
};

// Visits, in ascending order, every registered number that derives from a base
// number, the base included.
class CPodDerivedClassCursor {
public:
    CPodDerivedClassCursor(const CPodClassRegistry& registry, int32_t baseNumber);
    bool AtEnd() const { return m_number > CPodClassRegistry::kMax; }
    int32_t Current() const { return m_number; }
    void Next();

private:
    void Advance();

    const CPodClassRegistry& m_registry;
    int32_t m_base;
    int32_t m_number;
};
