#pragma once
// Whether a task moves its force in formation.
class ScenTask;

// A Move, Assault, Cross River Assault or Withdraw task whose force is not
// retreating or routing and which has a formation or a formation sub-group.
bool IsMovingInFormation(const ScenTask& task);
