#pragma once
// The program's file types: 0 map, 1 establishment database, 2 scenario, 3 saved
// game, 4 force list, 5 scenario or saved game, 6 recorded game.
#include <string>

// The extension with its full stop (".hbs"); empty for a code outside 0 to 6.
std::string GetFileTypeExtension(int fileType);
// The folder where the type lives by default, relative to the current folder
// (the program folder); empty for a code outside 0 to 6.
std::string GetFileTypeDefaultFolder(int fileType);
