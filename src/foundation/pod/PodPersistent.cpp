/*
 * Ends shared objects' lives at their last release and answers class questions through the record
 * the virtual GetClass returns.
 */
#include "foundation/pod/PodPersistent.h"

#include "foundation/pod/PodClass.h"

void CPodStorable::Serialise(CPodArchive&) {}

void CReferenceCounter::Release() const
{
    // fetch_sub returns the count before the decrement, so 1 means the last reference;
    // acquire-release ordering makes other threads' earlier writes visible before the delete.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void CPodPersistent::Serialise(CPodArchive&) {}

const CPodClass& CPodPersistent::StaticClass()
{
    // The root of the hierarchy, hence no parent number.
    static CPodClassImp<CPodPersistent, CPodAbstractFactoryImp<CPodPersistent>> record(
        PodClassNo::NoParent, CPodClassRegistry::Get());
    return record;
}

int32_t CPodPersistent::GetClassNumber() const
{
    return GetClass().GetNumber();
}

bool CPodPersistent::IsKindOf(int32_t classNumber) const
{
    const CPodClass& record = GetClass();
    return record.GetRegistry().DerivesFrom(record.GetNumber(), classNumber);
}
