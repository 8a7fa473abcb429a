#pragma once
// The bitmaps of the icon sets (the unit sheet, task icons, crossing points,
// supply entry points) as a resource module: the game program registers it beside its own,
// and the scenario editor can do the same.
#include "display/icons/IconSheets.h"
#include "platform/resources.h"

const platform::ResourceModule& IconResources();
// Adds the module to the search chain once.
void RegisterIconResources();
