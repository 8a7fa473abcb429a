#pragma once
// File extensions as the programs' file names carry them: a full stop and
// three letters (".hbs"), matched without regard to letter case.
#include <string>

// True when the name is at least 4 characters long and ends in the extension.
bool HasExtension(const std::string& name, const std::string& extension);
// Cuts the extension off when the name has it; answers whether it did.
bool RemoveExtension(std::string& name, const std::string& extension);
// Puts the new extension in place of the old when the name has it; answers whether it did.
bool ReplaceExtension(std::string& name, const std::string& extension, const std::string& newExtension);
