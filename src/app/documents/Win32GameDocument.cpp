/*
 * Joins the game document with its Windows side and turns a file into a document ready to play.
 * The creation functions make the document, open the file through Open and then check its kind, in
 * that order, because the check reads the opened database. Where both bases have a part in an
 * operation, the override here calls them in a fixed order.
 */
#include "app/documents/Win32GameDocument.h"

#include "app/documents/DocumentExceptions.h"
#include <new>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"

Win32GameDocument::~Win32GameDocument()
{
    // The game thread goes before the databases it works on.
    if (GetEventThread() || GetSpeedManager())
        StopGame();
    // Called from this destructor, while the virtual Close still resolves to this class; from a
    // base destructor it would no longer reach the views and the drawing.
    CloseAll();
}

void Win32GameDocument::Close()
{
    GameDocument::Close();
    CloseViewsAndDrawing();
}

bool Win32GameDocument::OpenMapDatabase()
{
    // The Windows side reports failure by throwing, so reaching the return means the database is
    // open.
    Win32ScenarioDocument::OpenMapDatabase();
    return true;
}

bool Win32GameDocument::OpenEstabDatabase()
{
    Win32ScenarioDocument::OpenEstabDatabase();
    return true;
}

void Win32GameDocument::ApplyMapSettings() { SetMapDrawSettings(GetMapSettings()); }

void Win32GameDocument::Update(int code, void* argument)
{
    Win32ScenarioDocument::Update(code, argument);
    GameDocument::Update(code, argument);
}

ScenScenario* Win32GameDocument::OpenScenario(const std::string& path) { return Open(path); }

ScenScenario* Win32GameDocument::OpenSavedGame(const std::string& path) { return Open(path); }

ScenScenario* Win32GameDocument::Open(const std::string& path)
{
    if (!GetScenarioDatabase()->Open(path.c_str(), CPodDatabase::kReadOnly))
        throw FPNoScenarioDBException("\"" + path + "\": " + GetScenarioDatabase()->GetProblem());
    // Stored sizes drive allocations: one the memory can't give is damage like any other.
    try {
        // False keeps the version and summary checks in force.
        CheckDatabases(false);
        ScenScenario* scenario = GetScenario();
        if (!scenario)
            throw FPNoScenarioException();
        return scenario;
    } catch (const std::bad_alloc&) {
        throw CPodBadDataException();
    }
}

std::unique_ptr<Win32GameDocument> CreateGameDocumentForScenario(const std::string& path)
{
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(path);
    document->CheckDocumentKind(ScenarioDocument::kScenarioKind);
    return document;
}

std::unique_ptr<Win32GameDocument> CreateGameDocumentForSavedGame(const std::string& path, int kind)
{
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenSavedGame(path);
    document->CheckDocumentKind(kind);
    return document;
}
