#pragma once
// The program's file types: 0 map, 1 establishment database, 2 scenario, 3 saved
// game, 4 force list, 5 scenario or saved game, 6 recorded game; and the file
// dialog that offers them, opening where the last chosen file lay.
#include <string>

// The extension with its full stop (".hbs"); empty for a code outside 0 to 6.
std::string GetFileTypeExtension(int fileType);
// The dialog's filter text ("Halberd Maps (*.hbp)|*.hbp|All Files (*.*)|*.*||");
// empty for a code outside 0 to 6.
std::string GetFileTypeFilter(int fileType);
// The folder where the type lives by default, relative to the current folder
// (the program folder); empty for a code outside 0 to 6.
std::string GetFileTypeDefaultFolder(int fileType);

// The file in the current folder that remembers the folder of the last file chosen.
constexpr const char* kSaveFileLocationFile = "SaveFileLocPref.cfg";
// The folder that the file's bytes remember: its first line, cut to 198
// characters. False for a damaged line (control characters, no folder).
bool ReadSaveFileLocation(const std::string& bytes, std::string& folder);
// Where the next dialog of the type opens: the remembered folder, else the
// type's default folder (a damaged file is told on the debug output).
std::string GetInitialFolder(int fileType);

// The file dialogs: true with the chosen full path. The folder of the chosen
// file is remembered for the next dialog of any type.
bool ChooseFileToOpen(std::string& path, const std::string& title, int fileType);
bool ChooseFileToSave(std::string& path, const std::string& title, int fileType, const std::string& proposedName);

// The path without its folder.
std::string GetFileTitle(const std::string& path);
// The folder of the path with its trailing separator; empty without one.
std::string GetFileFolder(const std::string& path);
