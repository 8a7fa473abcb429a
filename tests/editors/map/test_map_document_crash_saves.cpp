// Saves of the map document cut short at every call that changes the disk:
// in place and under a name, the file then holds the old map or the new one, whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "map/Map.h"
#include "support/MapEditorSession.h"
#include "support/PodCrashSweep.h"

namespace {

using testsupport::MapEditorSession;

// The demo's map edited as a user would: a point moved, a line drawn, the map renamed.
bool EditAndSave(const std::string& path, bool saveAs)
{
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = platform::SetPrompter(&prompter);
    bool saved = false;
    {
        CChartwrightDoc document;
        if (document.OnOpenDocument(path) && document.GetMap()) {
            CWDrawState tool(document);
            tool.SetCurrentLayer(document.GetMap()->GetLayer(43));
            uint8_t group = 1;
            auto* create = new CWCreateNewShape(group, tool, ZRPoint<int32_t>(100, 200), true, false);
            document.AddAction(create);
            document.AddAction(new CWAddPoint(group, tool, static_cast<MapVector*>(create->GetShape()), 1,
                                              ZRPoint<int32_t>(3000, 2500), true));
            document.SetMapName("Valmoro, second version");
            prompter.AnswerFile(path);
            saved = saveAs ? document.OnFileSaveAs() : document.OnFileSave();
        }
    }
    platform::SetPrompter(previous);
    return saved;
}

TEST(MapDocumentCrashSaves, SaveAndSaveAsCutShortLeaveTheOldOrTheNewMap)
{
    MapEditorSession session;
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "save as" : "save");
        podcrash::SaveCase saveCase;
        saveCase.name = saveAs ? "map-save-as" : "map-save";
        const std::string demo = session.Demo();
        saveCase.make = [demo](const std::string& path) {
            std::filesystem::copy_file(demo, path, std::filesystem::copy_options::overwrite_existing);
        };
        saveCase.changeAndSave = [saveAs](const std::string& path) { return EditAndSave(path, saveAs); };
        saveCase.newStampIsRandom = saveAs;
        const podcrash::SweepReport report = podcrash::RunSaveSweep(saveCase, session.Path(""));
        for (const std::string& failure : report.failures)
            ADD_FAILURE() << failure;
        EXPECT_GT(report.calls, 2);
        EXPECT_GT(report.endedOld, 0);
        EXPECT_GT(report.endedNew, 0);
    }
}

} // namespace
