#pragma once
// Small stand-ins the model tests share: the open document and an observer
// that records what a subject sends.
#include <vector>

#include "app/documents/GameDocument.h"
#include "foundation/base/ZRObserver.h"

class CPodDatabase;

namespace scentest {

// A test's document with no Windows side: it opens nothing
// from folders and resolves unit types in the establishment database given.
template <class Document>
class WithoutWindows : public Document {
public:
    explicit WithoutWindows(CPodDatabase* estab) : estab(estab) {}
    bool OpenMapDatabase() override { return false; }
    bool OpenEstabDatabase() override { return false; }
    void BuildAnimationObjects() override {}
    void ApplyMapSettings() override {}
    CPodDatabase* GetEstabDatabase() override { return estab; }

    CPodDatabase* estab;
};

// The open document of a test: a game (or the editor) on an establishment database.
class TestDocument : public WithoutWindows<ScenarioDocument> {
public:
    explicit TestDocument(CPodDatabase* estab = nullptr, bool editor = false)
        : WithoutWindows<ScenarioDocument>(estab), editor(editor)
    {
    }
    bool IsGame() const override { return !editor; }
    bool IsEditor() const override { return editor; }
    ScenCommand* GetPlayerCommand() const override { return nullptr; }
    ScenSide* GetPlayerSide() const override { return nullptr; }

    bool editor;
};

// A game's document in a test: running or not, with the players it is given.
class TestGameDocument : public WithoutWindows<GameDocument> {
public:
    explicit TestGameDocument(CPodDatabase* estab = nullptr) : WithoutWindows<GameDocument>(estab) {}
};

// Records the codes a subject sends.
class Recorder : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        codes.push_back(code);
        arguments.push_back(argument);
    }
    std::vector<int> codes;
    std::vector<void*> arguments;
};

} // namespace scentest
