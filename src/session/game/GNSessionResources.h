#pragma once
// The dialog templates of the network game's set-up dialogs and the scenario
// chooser, in a program module of the session's own.
#include "platform/resources.h"

const platform::ResourceModule& SessionResources();
// Adds the module to the resource chain once; the dialogs do it when made.
void RegisterSessionResources();
