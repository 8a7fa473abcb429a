// Tab-separated force data from the clipboard read into the demo's units the
// way the scenario editor imports it: lines split, fields read as integers and
// numbers, each good line written through the unit data record. Whatever the
// text, a line is applied, counted or refused; nothing may crash or hang.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/Win32PlotwrightDocument.h"

namespace {

// The demo opened once for editing; the units keep what earlier inputs wrote.
Win32PlotwrightDocument* ForceDataDemo()
{
    static std::unique_ptr<Win32PlotwrightDocument> document = [] {
        std::unique_ptr<Win32PlotwrightDocument> opened;
        const std::string& folder = fuzz::DemoProgramFolder();
        if (folder.empty())
            return opened;
        fuzz::RegisterModelClasses();
        const std::string& path = fuzz::ScratchPath("ForceData.hbs");
        std::error_code error;
        std::filesystem::copy_file(fuzz::DemoScenarioPath(), path, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error)
            return opened;
        Win32ScenarioDocument::SetProgramFolder(folder);
        opened = std::make_unique<Win32PlotwrightDocument>();
        try {
            opened->Open(path);
            opened->PrepareForEditing();
        } catch (const ZRException&) {
            opened.reset();
        }
        return opened;
    }();
    return document.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Win32PlotwrightDocument* document = ForceDataDemo();
    if (!document || !document->GetScenario())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ApplyForceDataText(*document->GetScenario(), text);
    return 0;
}
