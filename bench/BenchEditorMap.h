/*
 * Builds a large editor map through the editor's own document and drawing tool, saves it, and
 * leaves only the file for a benchmark to open through MapPath(). Constructing the object
 * redirects two process-wide settings, the document's program folder and the platform's prompter,
 * and destroying it puts them back, so it must outlive the documents that use the map. The
 * building needs both in place first, because the scripted prompter answers the questions that
 * would otherwise go to a user.
 */
#pragma once
// The map editor's benchmark map: 40 x 40 km with the bundled valley at its
// centre and, from a fixed seed, 6,000 areas of up to 400 points, 2,000 lines
// and 800 texts scattered over it; written once into a program folder of its
// own (the default pattern sheets copied in) and opened from there.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapDialog.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "map/MapRegistration.h"
#include "platform/dialogs.h"
#include "support/TemporaryFolder.h"

namespace benchmaps {

class EditorMapFolder {
public:
    static constexpr int32_t kSide = 40000;

    EditorMapFolder() : folder("editor-map")
    {
        namespace fs = std::filesystem;
        RegisterFoundationClasses();
        RegisterMapClasses();
        const fs::path sheets = fs::path(HALBERD_PROGRAM_DIR) / "Graphics/Map/Default/Normal";
        fs::create_directories(fs::path(folder.path) / "Graphics/Map/Default/Normal");
        for (const char* name : {"MapPat.bmp", "MapPatA.bmp"})
            fs::copy_file(sheets / name, fs::path(folder.path) / "Graphics/Map/Default/Normal" / name);
        CChartwrightDoc::SetProgramFolder(folder.path);
        previous = platform::SetPrompter(&prompter);
        Build();
    }
    // Runs before the members are destroyed, so the platform has stopped pointing at prompter, and
    // the documents at the folder, by the time those two go.
    ~EditorMapFolder()
    {
        platform::SetPrompter(previous);
        CChartwrightDoc::SetProgramFolder("");
    }

    std::string MapPath() const { return folder.path + "/Editor.hbp"; }

    testsupport::TemporaryFolder folder;
    platform::ScriptedPrompter prompter;

private:
    void Build()
    {
        // Local to the building: what remains afterwards is the saved file.
        CChartwrightDoc document;
        if (!document.OnOpenDocument(std::string(HALBERD_SOURCE_DIR) + "/data/maps/Valmoro.xml"))
            std::abort();
        // the valley of 20 x 16 km moved to the middle of 40 x 40 km
        MapDialog dialog = document.MakeMapDataDialog();
        dialog.width = kSide;
        dialog.height = kSide;
        // Offsets of 10,000 and 12,000 m, half of what the valley leaves free on each axis.
        dialog.repositionX = (kSide - 20000) / 2;
        dialog.repositionY = (kSide - 16000) / 2;
        dialog.rescale = false;
        // Answers are given ahead of the call that asks: the yes before ApplyMapData, the file
        // path before OnFileSaveAs.
        prompter.Answer(platform::IDYES);
        if (!document.ApplyMapData(dialog, dialog.metresPerLayer))
            std::abort();
        Map& map = *document.GetMap();
        CWDrawState tool(document);
        std::mt19937 rng(1941);
        std::uniform_int_distribution<int32_t> at(0, kSide - 1);
        const int areaCodes[] = {3, 4, 5, 6, 7, 9, 10};
        const int lineCodes[] = {42, 43, 44, 45, 46, 47, 48, 49, 52, 53};
        for (int n = 0; n < 6000; ++n) {
            auto* area = static_cast<MapVector*>(tool.NewShape(CWDrawState::kAreas, map.GetLayer(areaCodes[n % 7])));
            const int32_t cx = at(rng), cy = at(rng);
            // Radius 100 to 1,499 m and 3 to 400 points; changing the number or order of draws
            // changes all shapes after it.
            const int32_t radius = 100 + at(rng) % 1400;
            const int points = 3 + at(rng) % 398;
            for (int i = 0; i < points; ++i) {
                const double angle = 6.283185307179586 * i / points;
                // Pulls the point in by up to a quarter of the radius for a ragged outline: with
                // radius 100, r lies between 75 and 100.
                const int32_t r = radius - at(rng) % (radius / 4 + 1);
                area->AppendPoint(ZRPoint<int32_t>(std::clamp(cx + int32_t(r * std::cos(angle)), 0, kSide),
                                                   std::clamp(cy + int32_t(r * std::sin(angle)), 0, kSide)),
                                  false);
            }
        }
        for (int n = 0; n < 2000; ++n) {
            auto* line = static_cast<MapVector*>(tool.NewShape(CWDrawState::kLines, map.GetLayer(lineCodes[n % 10])));
            int32_t x = at(rng), y = at(rng);
            const int points = 2 + at(rng) % 39;
            for (int i = 0; i < points; ++i) {
                line->AppendPoint(ZRPoint<int32_t>(x, y), false);
                // A random walk of at most 400 m a step on each axis, held at the map's edge.
                x = std::clamp(x + at(rng) % 801 - 400, 0, kSide);
                y = std::clamp(y + at(rng) % 801 - 400, 0, kSide);
            }
        }
        for (int n = 0; n < 800; ++n) {
            auto* text = static_cast<MapText*>(tool.NewShape(CWDrawState::kTexts, map.GetLayer(58)));
            text->SetText(("Place " + std::to_string(n)).c_str());
            // The remainders keep the position at least 100 m from the right edge and 50 m from
            // the far edge in y.
            text->SetPosition(ZRPoint<int32_t>(at(rng) % (kSide - 100), at(rng) % (kSide - 50)));
        }
        prompter.AnswerFile(MapPath());
        if (!document.OnFileSaveAs())
            std::abort();
    }

    platform::Prompter* previous = nullptr;
};

} // namespace benchmaps
