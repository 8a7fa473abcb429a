/*
 * Looks up a file type's extension and default folder in one fixed table indexed by the type's
 * code, after a range check.
 */
#include "app/documents/FileTypes.h"

namespace {

struct FileType {
    const char* extension;
    const char* folder;
};

// The position is the code, so the entries must keep their order: code 4 gives ".xml" and "Force
// Lists".
constexpr FileType kFileTypes[] = {
    {".hbp", "Maps"},        {".hbe", "Estabs"},      {".hbs", "Scenarios"}, {".hbg", "Saved Games"},
    {".xml", "Force Lists"}, {".hbs", "Scenarios"},   {".hbr", "."},
};

const FileType* Find(int fileType)
{
    if (fileType < 0 || fileType >= static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0]))
        return nullptr;
    return &kFileTypes[fileType];
}

} // namespace

std::string GetFileTypeExtension(int fileType)
{
    const FileType* type = Find(fileType);
    return type ? type->extension : "";
}

std::string GetFileTypeDefaultFolder(int fileType)
{
    const FileType* type = Find(fileType);
    return type ? type->folder : "";
}
