#pragma once
// The game's program-wide objects of the front end and the GUI library. They
// exist before the main routine and go after it, in reverse order of creation.
class FGWorkingWindow;
class KSSavedWindowParamSet;

// The game's working window; its start-up registers it in place of the platform one.
FGWorkingWindow& GetGameWorkingWindow();
// The saved window layouts: empty until the start-up fills it from the layout file.
KSSavedWindowParamSet& GetSavedWindowParamSet();
