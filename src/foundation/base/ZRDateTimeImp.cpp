#include "foundation/base/ZRDateTimeImp.h"

#include "foundation/base/Win32DateTime.h"

#include <atomic>

namespace {
std::atomic<ZRDateTimeImp*> g_instance{nullptr};
}

ZRDateTimeImp::ZRDateTimeImp()
{
    g_instance.store(this);
}

ZRDateTimeImp::~ZRDateTimeImp()
{
    ZRDateTimeImp* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

ZRDateTimeImp& ZRDateTimeImp::GetInstance()
{
    if (ZRDateTimeImp* p = g_instance.load())
        return *p;
    // Registers itself in its constructor, and again here should a service
    // registered later have gone away. Never destroyed, so that texts made
    // while the program's statics are torn down still have a service.
    static Win32DateTime* const standard = new Win32DateTime;
    ZRDateTimeImp* expected = nullptr;
    g_instance.compare_exchange_strong(expected, standard);
    return *g_instance.load();
}
