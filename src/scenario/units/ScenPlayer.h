#pragma once
// A player of a command: a human or the computer.
#include <string>

#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenCommand;

class ScenPlayer : public CPodPersistent {
    POD_DECLARE_CLASS(ScenPlayer)

public:
    ScenPlayer();
    ~ScenPlayer() override;

    // The name, then the command reference; no version tests.
    void Serialise(CPodArchive& archive) override;
    virtual void Delete();
    virtual bool IsComputer() const { return false; }

    const std::string& GetName() const { return name; }
    void SetName(const std::string& text);
    ScenCommand* GetCommand() const;
    const CPodIDPtr<ScenCommand>& GetCommandRef() const { return command; }

protected:
    std::string name;
    CPodIDPtr<ScenCommand> command;
};
