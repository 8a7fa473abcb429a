#pragma once
// Rosterwright: the program's start-up, and the functions of the library that
// other programs call through dlopen.
#include <cstddef>

class EstabContext;
struct _EXAHandle;
struct _StringHandle;

// The program: the main dialog, or the console compile of "-compile file.xml".
// Returns the process's exit code.
int RosterwrightMain(int argc, char** argv);

extern "C" {
bool CreateEstab(EstabContext** handle);
bool OpenEstab(const char* path, EstabContext** handle);
bool SaveEstab(EstabContext* handle, const char* path);
bool CloseEstab(EstabContext* handle);
bool ImportEstabXML(EstabContext* handle, const char* xmlText, const char* imageFolder);
void LaunchRosterwright();
bool OpenEXAFile(_EXAHandle** handle, const char* path);
bool SaveEXAFile(_EXAHandle* handle, const char* path);
bool GetSomething(char* buffer, unsigned size);
}

// Exported under its C++ name, which carries its argument types.
bool EXA_GetEstabXML(_EXAHandle* handle, _StringHandle** text);
