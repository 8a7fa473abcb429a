#pragma once
// Enters the map classes in the program's class registry (after
// RegisterFoundationClasses); programs and tests call it at start-up.
void RegisterMapClasses();
