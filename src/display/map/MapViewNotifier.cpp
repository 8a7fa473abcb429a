/*
 * Provides the single notifier, built on the first call and shared by every caller.
 */
#include "display/map/MapViewNotifier.h"

MapViewNotifier& MapViewNotifier::GetInstance()
{
    static MapViewNotifier notifier;
    return notifier;
}
