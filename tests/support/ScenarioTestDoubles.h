#pragma once
// Small stand-ins the model tests share: the open document and an observer
// that records what a subject sends.
#include <vector>

#include "app/ScenarioDocument.h"
#include "foundation/base/ZRObserver.h"

class CPodDatabase;

namespace scentest {

// The open document of a test: a game (or the editor) on an establishment database.
class TestDocument : public ScenarioDocument {
public:
    explicit TestDocument(CPodDatabase* estab = nullptr, bool editor = false) : estab(estab), editor(editor) {}
    bool IsGame() const override { return !editor; }
    bool IsEditor() const override { return editor; }
    CPodDatabase* GetEstabDatabase() override { return estab; }

    CPodDatabase* estab;
    bool editor;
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
