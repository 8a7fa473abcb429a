#pragma once
// The registrations of the program-wide service objects. They live in the same
// unit as the objects created before the main routine, so that any program that
// uses a service also gets the objects that register for it.
class ZRFactory;
class ZRSystem;
class ZRAlertImp;
class ZRWorkingWindow;

namespace programwide {
extern ZRFactory* factory;
extern ZRSystem* system;
extern ZRAlertImp* alertImps[4];
extern ZRWorkingWindow* workingWindow;
} // namespace programwide
