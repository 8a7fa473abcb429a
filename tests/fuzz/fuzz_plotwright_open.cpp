// A scenario file from outside opened for editing the way the scenario editor
// opens one, on the demo's map and establishment: read/write, the summary and
// its version, the index and every object checked, the databases it names
// opened and bound, then the preparation for editing. A refusal is an
// exception the editor shows; nothing may crash, hang or leak past it.
#include <cstdint>
#include <string>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "editors/scenario/Win32PlotwrightDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::DemoProgramFolder();
    if (folder.empty())
        return 0;
    fuzz::RegisterModelClasses();
    const std::string& path = fuzz::ScratchPath("Edit.hbs");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    Win32ScenarioDocument::SetProgramFolder(folder);
    try {
        Win32PlotwrightDocument document;
        document.Open(path);
        document.PrepareForEditing();
    } catch (const ZRException&) {
        // Refused as the editor refuses it.
    }
    Win32ScenarioDocument::SetProgramFolder("");
    return 0;
}
