#include "foundation/base/ZRProgramObjects.h"

#include "foundation/base/Win32Alerts.h"
#include "foundation/base/Win32Services.h"
#include "foundation/base/Win32WorkingWindow.h"

// Constant-initialised, so set before any object below registers itself.
namespace programwide {
ZRFactory* factory = nullptr;
ZRSystem* system = nullptr;
ZRAlertImp* alertImps[4] = {nullptr, nullptr, nullptr, nullptr};
ZRWorkingWindow* workingWindow = nullptr;
} // namespace programwide

// Created before the main routine, destroyed after it in reverse order; each
// registers itself as the program's implementation of its interface.
namespace {
Win32System theSystemService;
Win32Alert theErrorBox;
Win32Warning theWarningBox;
Win32Info theInformationBox;
Win32AskSave theSaveQuestion;
Win32WorkingWindow thePlatformWorkingWindow;
Win32Factory theFactory;
} // namespace
