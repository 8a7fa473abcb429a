#pragma once
// Enters the object store's own classes in the program's class registry. Programs
// and tests call it at start-up: a class record that only a static initialiser
// made would be dropped by the linker from a static library.
void RegisterFoundationClasses();
