#pragma once
// The document object of a running game: the game document joined with its
// Windows side. The game session makes one for a file with the two creation
// functions, which also check that the file is of the kind asked for.
#include <memory>
#include <string>

#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"

class Win32GameDocument : public GameDocument, public Win32ScenarioDocument {
public:
    Win32GameDocument() = default;
    // Everything is closed: the views, the drawing and the three databases.
    ~Win32GameDocument() override;

    // The game document's close, then the views and the map drawing.
    void Close() override;
    // The Windows side's openings: a failure throws.
    bool OpenMapDatabase() override;
    bool OpenEstabDatabase() override;
    void ApplyMapSettings() override;
    // Both sides hear every notification, the Windows side first.
    void Update(int code, void* argument) override;

    // The file opened read-only, its versions and summary checked, the
    // establishment and map databases opened and bound; the scenario root.
    ScenScenario* OpenScenario(const std::string& path);
    ScenScenario* OpenSavedGame(const std::string& path);

private:
    ScenScenario* Open(const std::string& path);
};

// A new document of the file, checked to be a scenario or a saved game of the
// kind (1 single player, 2 multiplayer); whatever the opening or the check
// throws passes on, and the document is gone.
std::unique_ptr<Win32GameDocument> CreateGameDocumentForScenario(const std::string& path);
std::unique_ptr<Win32GameDocument> CreateGameDocumentForSavedGame(const std::string& path, int kind);
