#include "app/testing/FileTypes.h"

#include <cstdio>
#include <vector>

#include "foundation/base/ZRPlatformServices.h"
#include "platform/debug_output.h"
#include "platform/dialogs.h"
#include "platform/system.h"

namespace {

struct FileType {
    const char* extension;
    const char* folder;
    const char* filter;
};

constexpr FileType kFileTypes[] = {
    {".hbp", "Maps", "Halberd Maps (*.hbp)|*.hbp|All Files (*.*)|*.*||"},
    {".hbe", "Estabs", "Halberd Estabs (*.hbe)|*.hbe|All Files (*.*)|*.*||"},
    {".hbs", "Scenarios", "Halberd Scenarios (*.hbs)|*.hbs|All Files (*.*)|*.*||"},
    {".hbg", "Saved Games", "Halberd Saved Games (*.hbg)|*.hbg|All Files (*.*)|*.*||"},
    {".xml", "Force Lists", "Halberd ForceList (*.xml)|*.xml|All Files (*.*)|*.*||"},
    {".hbs", "Scenarios",
     "Halberd Scenarios (*.hbs)|*.hbs|Halberd Saved Games (*.hbg)|*.hbg|All Files (*.*)|*.*||"},
    {".hbr", ".", "Halberd Recorded Games (*.hbr)|*.hbr|All Files (*.*)|*.*||"},
};

// The line buffer of the remembered folder holds 199 characters.
constexpr std::size_t kMaxFolderLine = 198;

const FileType* Find(int fileType)
{
    if (fileType < 0 || fileType >= static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0]))
        return nullptr;
    return &kFileTypes[fileType];
}

bool ChooseFile(bool save, std::string& path, const std::string& title, int fileType, const std::string& proposedName)
{
    const std::string initial = GetInitialFolder(fileType);
    std::string chosen;
    bool ok;
    {
        CurrentDirectorySaver remembered;
        // A folder that no longer exists leaves the dialog in the current one.
        platform::SetCurrentDirectory(initial);
        platform::FileDialogRequest request;
        request.save = save;
        request.title = title;
        request.defaultExtension = GetFileTypeExtension(fileType);
        request.fileName = save ? proposedName : std::string();
        request.filter = GetFileTypeFilter(fileType);
        request.initialFolder = ".";
        request.hasOwner = true;
        request.flags = platform::OFN_HIDEREADONLY | platform::OFN_ENABLESIZING | platform::OFN_PATHMUSTEXIST;
        if (save)
            request.flags |= platform::OFN_NOREADONLYRETURN | platform::OFN_OVERWRITEPROMPT;
        ok = platform::ShowFileDialog(request, chosen);
    }
    if (!ok)
        return false;
    path = chosen;
    const std::string folder = GetFileFolder(chosen) + "\n";
    // Replaced whole, so a crash leaves the old folder or the new one.
    if (!platform::ReplaceFileAtomically(kSaveFileLocationFile, std::vector<uint8_t>(folder.begin(), folder.end())))
        platform::RemoveRegularFile(kSaveFileLocationFile);
    return true;
}

} // namespace

std::string GetFileTypeExtension(int fileType)
{
    const FileType* type = Find(fileType);
    return type ? type->extension : "";
}

std::string GetFileTypeFilter(int fileType)
{
    const FileType* type = Find(fileType);
    return type ? type->filter : "";
}

std::string GetFileTypeDefaultFolder(int fileType)
{
    const FileType* type = Find(fileType);
    return type ? type->folder : "";
}

bool ReadSaveFileLocation(const std::string& bytes, std::string& folder)
{
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (line.size() > kMaxFolderLine)
        line.resize(kMaxFolderLine);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return false;
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    folder = line;
    return true;
}

std::string GetInitialFolder(int fileType)
{
    std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(kSaveFileLocationFile, 4096);
    if (!bytes) {
        // A file longer than any folder line is read for its first line only.
        std::FILE* file = std::fopen(kSaveFileLocationFile, "rb");
        if (file) {
            char buffer[kMaxFolderLine + 1];
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
            std::fclose(file);
            bytes = std::vector<uint8_t>(buffer, buffer + n);
        }
    }
    if (!bytes)
        return GetFileTypeDefaultFolder(fileType);
    std::string folder;
    if (!ReadSaveFileLocation(std::string(bytes->begin(), bytes->end()), folder)) {
        platform::DebugOutput(std::string(kSaveFileLocationFile) + " is damaged; the dialog opens in \"" +
                              GetFileTypeDefaultFolder(fileType) + "\".");
        return GetFileTypeDefaultFolder(fileType);
    }
    return folder;
}

bool ChooseFileToOpen(std::string& path, const std::string& title, int fileType)
{
    return ChooseFile(false, path, title, fileType, std::string());
}

bool ChooseFileToSave(std::string& path, const std::string& title, int fileType, const std::string& proposedName)
{
    return ChooseFile(true, path, title, fileType, proposedName);
}

std::string GetFileTitle(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
