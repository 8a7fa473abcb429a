#pragma once
// Enters the model's classes (scenario, units, formations, simulation and the
// planner's records) in the program's class registry, after
// RegisterFoundationClasses, RegisterEstabClasses and RegisterMapClasses.
void RegisterScenarioClasses();
