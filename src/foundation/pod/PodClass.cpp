/*
 * Maps class numbers to class records through a fixed table. A record enters the table in its
 * constructor and leaves in its destructor; both changes, and the program registry pointer, are
 * guarded by one lock, while lookups take none. Kinship questions and the derived-class cursor
 * walk the parent numbers held in the records.
 */
#include "foundation/pod/PodClass.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace {
CPodClassRegistry* s_programRegistry = nullptr;

// Records enter on first use of their class, which may happen on any thread; the
// lock is never destroyed because records leave at program exit.
std::mutex& RegistrationLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

bool InRange(int32_t number)
{
    return number >= CPodClassRegistry::kMin && number <= CPodClassRegistry::kMax;
}
} // namespace

CPodClass::CPodClass(const char* name, int32_t number, int32_t parentNumber, CPodClassRegistry& registry)
    : m_name(name), m_number(number), m_parentNumber(parentNumber), m_registry(&registry)
{
    // The record becomes visible while only its base part is built, so Create must not be called
    // through it until the derived constructor has finished.
    registry.Register(this);
}

CPodClass::~CPodClass()
{
    m_registry->Unregister(this);
}

const CPodClass* CPodClass::GetParent() const
{
    return m_registry->GetClass(m_parentNumber);
}

bool CPodClass::IsKindOf(const CPodClass& other) const
{
    return m_registry->DerivesFrom(m_number, other.m_number);
}

bool CPodClass::IsKindOf(int32_t classNumber) const
{
    return m_registry->DerivesFrom(m_number, classNumber);
}

CPodClassRegistry::~CPodClassRegistry()
{
    std::lock_guard<std::mutex> guard(RegistrationLock());
    if (s_programRegistry == this)
        s_programRegistry = nullptr;
}

CPodClassRegistry& CPodClassRegistry::Get()
{
    std::lock_guard<std::mutex> guard(RegistrationLock());
    if (!s_programRegistry) {
        s_programRegistry = new CPodClassRegistry();
        // Only the registry made here deletes itself; one constructed directly belongs to its
        // creator.
        s_programRegistry->m_autoDelete = true;
    }
    return *s_programRegistry;
}

void CPodClassRegistry::Register(CPodClass* record)
{
    std::lock_guard<std::mutex> guard(RegistrationLock());
    const int32_t number = record->GetNumber();
    if (!InRange(number))
        throw std::logic_error("Pod class number out of range: " + std::to_string(number));
    // The table starts at kMin, so the index is number + 64: -64 is slot 0, -1 is slot 63 and 200
    // is slot 264, the last.
    const CPodClass*& slot = m_table[number - kMin];
    if (slot == record)
        return;
    if (slot)
        throw std::logic_error("Pod class number registered twice: " + std::to_string(number));
    slot = record;
    ++m_count;
}

void CPodClassRegistry::Unregister(CPodClass* record)
{
    // The deletion waits until the guard below is released, because the destructor takes the same
    // non-recursive lock and would deadlock.
    bool deleteSelf = false;
    {
        std::lock_guard<std::mutex> guard(RegistrationLock());
        const int32_t number = record->GetNumber();
        // A record that does not hold its slot is ignored, so m_count falls only for entries that
        // were counted.
        if (!InRange(number) || m_table[number - kMin] != record)
            return;
        m_table[number - kMin] = nullptr;
        --m_count;
        deleteSelf = m_count == 0 && m_autoDelete;
        if (deleteSelf && s_programRegistry == this)
            s_programRegistry = nullptr;
    }
    if (deleteSelf)
        delete this;
}

const CPodClass* CPodClassRegistry::GetClass(int32_t number) const
{
    return InRange(number) ? m_table[number - kMin] : nullptr;
}

CPodPersistent* CPodClassRegistry::Create(int32_t number) const
{
    const CPodClass* record = GetClass(number);
    return record ? record->Create() : nullptr;
}

const char* CPodClassRegistry::GetName(int32_t number) const
{
    const CPodClass* record = GetClass(number);
    return record ? record->GetName() : nullptr;
}

bool CPodClassRegistry::DerivesFrom(int32_t a, int32_t b) const
{
    // Each step moves to a registered parent; the bound only guards a table whose
    // records form a cycle, which correct records never do.
    for (int steps = 0; steps <= kSize; ++steps) {
        // Equality is tested before the lookup, so a number derives from itself even when it is
        // unregistered.
        if (a == b)
            return true;
        if (a == PodClassNo::CPodPersistent)
            return false;
        const CPodClass* record = GetClass(a);
        if (!record)
            return false;
        a = record->GetParentNumber();
    }
    return false;
}

CPodDerivedClassCursor::CPodDerivedClassCursor(const CPodClassRegistry& registry, int32_t baseNumber)
    : m_registry(registry), m_base(baseNumber), m_number(CPodClassRegistry::kMin)
{
    // Settles on the first match, so Current is meaningful at once unless AtEnd holds.
    Advance();
}

void CPodDerivedClassCursor::Next()
{
    if (!AtEnd()) {
        ++m_number;
        Advance();
    }
}

void CPodDerivedClassCursor::Advance()
{
    // The IsRegistered test keeps out an unregistered base, for which DerivesFrom alone would be
    // true. When nothing more matches, m_number stops at 201, one past kMax, which is what AtEnd
    // looks for.
    while (!AtEnd() && !(m_registry.IsRegistered(m_number) && m_registry.DerivesFrom(m_number, m_base)))
        ++m_number;
}
