// A force list file from outside imported the way the scenario editor imports
// one after its file dialog: the bytes parsed (no DTD, no entities, no network),
// the side's name checked, the units counted against the scenario's limits and
// read under the top unit of a side of the demo. The units an input adds are
// deleted after it, so every input meets the same demo; nothing may crash,
// hang or leak.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "editors/scenario/ForceListImport.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

Win32PlotwrightDocument* ForceListDemo()
{
    static std::unique_ptr<Win32PlotwrightDocument> document = [] {
        std::unique_ptr<Win32PlotwrightDocument> opened;
        const std::string& folder = fuzz::DemoProgramFolder();
        if (folder.empty())
            return opened;
        fuzz::RegisterModelClasses();
        const std::string& path = fuzz::ScratchPath("ForceList.hbs");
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
    Win32PlotwrightDocument* document = ForceListDemo();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (!scenario || scenario->GetSides().empty() || !document->GetEstabDatabase())
        return 0;
    ScenSide* side = scenario->GetSides()[0].Get();
    ScenRealForce* top = side ? side->GetTopForce() : nullptr;
    if (!top)
        return 0;
    const std::string& path = fuzz::ScratchPath("Imported.xml");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    const std::size_t before = static_cast<std::size_t>(top->GetSubordinateEnd() - top->GetSubordinateIterator());
    ImportForceListFile(path, *side, *document->GetEstabDatabase());
    // What the input added goes again, last first.
    std::vector<ScenRealForce*> added;
    std::size_t index = 0;
    for (auto it = top->GetSubordinateIterator(); it != top->GetSubordinateEnd(); ++it, ++index)
        if (index >= before && it->Get())
            added.push_back(it->Get());
    for (auto unit = added.rbegin(); unit != added.rend(); ++unit)
        (*unit)->Delete();
    return 0;
}
