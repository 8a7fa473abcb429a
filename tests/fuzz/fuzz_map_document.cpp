// A map file from outside opened in the map editor's document, saved under a
// new name and opened again: a damaged or foreign file is refused with a box,
// and a map that opens must save and reopen whole, and imports into the demo's
// map (its objects, undone again, and its effects) without a fault. Boxes take
// their default answers; the save dialog is answered with a scratch name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "platform/dialogs.h"
#include "platform/system.h"

namespace {

// The demo's map, a scratch copy, open for the run with one view.
struct ImportTarget {
    ImportTarget()
    {
        const std::string copy = fuzz::ScratchPath("MapImportTarget.hbp");
        std::filesystem::copy_file(std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!document.OnOpenDocument(copy) || !document.GetMap())
            __builtin_trap();
        view = std::make_unique<CChartwrightView>(document);
    }
    CChartwrightDoc document;
    std::unique_ptr<CChartwrightView> view;
};

} // namespace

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
        const bool opened = document.OnOpenDocument(path);
        if (opened && document.GetMap()) {
            // into the demo's map, shifted so that some points fall off its edges
            static ImportTarget target;
            if (target.document.ImportMap(document, -3000, 2000, 30, target.view->GetDrawState()) &&
                target.document.CanUndo())
                target.document.Undo();
            target.document.ImportMapEffects(document);
        }
        if (opened) {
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
