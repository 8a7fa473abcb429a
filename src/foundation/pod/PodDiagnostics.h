#pragma once
// The object store's diagnostics: each failure is described by a fixed text that
// goes to one routine. The program's routine discards it; tests install a sink.

using PodDiagnosticsSink = void (*)(const char* text);

// Installs the routine that receives the texts (null: discard them). Returns the old one.
PodDiagnosticsSink SetPodDiagnosticsSink(PodDiagnosticsSink sink);

// printf-style; the formatted text goes to the installed routine.
void PodReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
