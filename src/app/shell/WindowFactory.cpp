/*
 * Keeps one program-wide pointer to the factory made last, which only that factory's destructor
 * clears, and shows debug messages through a ZRAlert by default.
 */
#include "app/shell/WindowFactory.h"

#include "foundation/base/ZRAlert.h"

namespace {

WindowFactory*& TheFactory()
{
    static WindowFactory* factory = nullptr;
    return factory;
}

} // namespace

WindowFactory::WindowFactory() { TheFactory() = this; }

WindowFactory::~WindowFactory()
{
    if (TheFactory() == this)
        TheFactory() = nullptr;
}

void WindowFactory::ShowDebugMessage(const char* text) { ZRAlert alert(text ? text : ""); }

WindowFactory* WindowFactory::GetInstance() { return TheFactory(); }
