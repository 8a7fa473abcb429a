#pragma once
// Enters the establishment record classes in the program's class registry. Programs
// and tests that read establishment databases call it at start-up, after
// RegisterFoundationClasses.
void RegisterEstabClasses();
