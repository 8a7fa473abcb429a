/*
 * Creates two program-wide objects and hands out references to them; the window, declared first,
 * is destroyed after the set.
 */
#include "frontend/FGProgramObjects.h"

#include "frontend/dialogs/FGWorkingWindow.h"
#include "ksui/frame/KSSavedWindowParams.h"

namespace {
FGWorkingWindow theGameWorkingWindow;
KSSavedWindowParamSet theSavedWindowParams;
} // namespace

FGWorkingWindow& GetGameWorkingWindow() { return theGameWorkingWindow; }
KSSavedWindowParamSet& GetSavedWindowParamSet() { return theSavedWindowParams; }
