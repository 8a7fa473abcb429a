#pragma once
// The resource module of the icon sets: the pictures of their sheets, drawn by
// code when first loaded. The program registers it at start-up.
#include "platform/resources.h"

const platform::ResourceModule& IconResources();
