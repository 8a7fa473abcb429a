/*
 * Declares the common base of players, which pairs a name with a reference to one command and
 * answers as a human player unless a derived class overrides IsComputer.
 */
#pragma once
// Whoever commands a command: a human at a keyboard or the computer.
#include <string>

#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenCommand;

class ScenPlayer : public CPodPersistent {
    POD_DECLARE_CLASS(ScenPlayer)

public:
    ScenPlayer();
    ~ScenPlayer() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();
    virtual bool IsComputer() const { return false; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    // Hands out the stored reference itself, without resolving it as GetCommand does.
    const CPodIDPtr<ScenCommand>& GetCommandRef() const { return m_command; }
    ScenCommand* GetCommand() const;
    void SetCommand(ScenCommand* command);

private:
    std::string m_name;
    CPodIDPtr<ScenCommand> m_command;
};
