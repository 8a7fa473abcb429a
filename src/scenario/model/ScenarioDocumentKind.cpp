/*
 * Keeps one unowned pointer to the installed document kind and answers from it; with none
 * installed, CurrentIsEditor gives false and CurrentIsGame true.
 */
#include "scenario/model/ScenarioDocumentKind.h"

namespace {
ScenarioDocumentKind* s_installed = nullptr;
}

void ScenarioDocumentKind::Install(ScenarioDocumentKind* kind) { s_installed = kind; }

ScenarioDocumentKind* ScenarioDocumentKind::GetInstalled() { return s_installed; }

bool ScenarioDocumentKind::CurrentIsEditor() { return s_installed && s_installed->IsEditor(); }

bool ScenarioDocumentKind::CurrentIsGame() { return !s_installed || s_installed->IsGame(); }
