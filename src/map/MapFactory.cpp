/*
 * Keeps a pointer to the factory last constructed or registered, cleared only by that one's
 * destructor.
 */
#include "map/MapFactory.h"

namespace {

MapFactory* s_factory = nullptr;

}  // namespace

MapFactory::MapFactory()
{
    s_factory = this;
}

void MapFactory::Register()
{
    s_factory = this;
}

MapFactory::~MapFactory()
{
    if (s_factory == this) {
        s_factory = nullptr;
    }
}

MapFactory* GetMapFactory()
{
    return s_factory;
}
