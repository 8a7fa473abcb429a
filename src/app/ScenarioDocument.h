#pragma once
// The kind of the open document, as the model asks it: the one current document
// of the program says whether it is a game or the scenario editor's, and where
// its establishment database is. The document classes derive from it.
#include "foundation/base/ZRObserver.h"

class CPodDatabase;
class GamePlan;
class ScenCommand;

class ScenarioDocument : public ZRSubject {
public:
    ScenarioDocument() { Current() = this; }
    ScenarioDocument(const ScenarioDocument&) = delete;
    ScenarioDocument& operator=(const ScenarioDocument&) = delete;
    ~ScenarioDocument() override
    {
        if (Current() == this)
            Current() = nullptr;
    }

    virtual bool IsGame() const = 0;
    virtual bool IsEditor() const = 0;
    virtual CPodDatabase* GetEstabDatabase() = 0;
    // The command the program's own player leads in a game; null elsewhere.
    virtual ScenCommand* GetCommand() const { return nullptr; }
    // The player's plan of game tasks; null where there is none.
    virtual GamePlan* GetGamePlan() { return nullptr; }

    static ScenarioDocument* GetCurrent() { return Current(); }
    // Both false while no document is open.
    static bool CurrentIsGame() { return Current() && Current()->IsGame(); }
    static bool CurrentIsEditor() { return Current() && Current()->IsEditor(); }

private:
    static ScenarioDocument*& Current()
    {
        static ScenarioDocument* current = nullptr;
        return current;
    }
};
