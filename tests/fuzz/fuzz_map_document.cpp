// A map file from outside opened in the map editor's document, saved under a
// new name and opened again: a damaged or foreign file is refused with a box,
// and a map that opens must save and reopen whole. Boxes take their default
// answers; the save dialog is answered with a scratch name.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "editors/map/ChartwrightDoc.h"
#include "platform/dialogs.h"
#include "platform/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        fuzz::RegisterClasses();
        // the save dialog remembers its folder in the current folder: a scratch one
        const std::string folder = std::filesystem::path(fuzz::ScratchPath("MapDocument.hbp")).parent_path().string();
        platform::SetCurrentDirectory(folder);
        CChartwrightDoc::SetProgramFolder(folder);
        return true;
    }();
    (void)ready;
    // an empty file opens the new-map dialog, which waits for its user
    if (size == 0)
        return 0;
    const std::string& path = fuzz::ScratchPath("MapDocument.hbp");
    const std::string& copy = fuzz::ScratchPath("MapDocumentCopy.hbp");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = platform::SetPrompter(&prompter);
    {
        CChartwrightDoc document;
        if (document.OnOpenDocument(path)) {
            prompter.AnswerFile(copy);
            if (document.OnFileSaveAs()) {
                CChartwrightDoc reopened;
                if (!reopened.OnOpenDocument(copy) || !reopened.GetMap())
                    __builtin_trap();
            }
        }
    }
    platform::SetPrompter(previous);
    return 0;
}
