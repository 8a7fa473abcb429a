#pragma once
// A command: the units under one HQ unit, belonging to a side and commanded by a
// player, with its superior and subordinate commands and its two colours.
#include <cstdint>

#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenBaseForce;
class ScenPlayer;
class ScenRealForce;
class ScenSide;

enum ScenCommandNotification : int {
    kNotifyCommandDeleted = 8001,
    kNotifyCommandHQRenamed = 8002,
};

class ScenCommand : public CPodPersistent, public ZRSubject {
    POD_DECLARE_CLASS(ScenCommand)

public:
    using CommandList = CPodIDPtrVector<ScenCommand>;

    ScenCommand();
    ~ScenCommand() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    ScenRealForce* GetHQUnit() const;
    // "No Force" without an HQ unit.
    const char* GetHQName() const;
    void SetHQUnit(ScenRealForce* unit);
    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    ScenPlayer* GetPlayer() const;
    // True when the player reference names that player (never loads).
    bool HasPlayer(const ScenPlayer* player) const;
    void SetPlayer(ScenPlayer* player);
    ScenCommand* GetSuperiorCommand() const;
    void SetSuperiorCommand(ScenCommand* command);
    void AddSubordinateCommand(ScenCommand* command);
    void RemoveSubordinateCommand(ScenCommand* command);
    CommandList::const_iterator begin() const { return m_subordinates.begin(); }
    CommandList::const_iterator end() const { return m_subordinates.end(); }
    const CommandList& GetSubordinateCommands() const { return m_subordinates; }
    bool IsUnderDirectHumanControl() const;
    const ZRColor& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const ZRColor& colour);
    const ZRColor& GetTextColour() const { return m_textColour; }
    void SetTextColour(const ZRColor& colour);

    // The unit's tree takes the command; a subordinate that heads a command of its
    // own keeps it with its whole tree.
    static void SetCommandInTree(ScenBaseForce* unit, ScenCommand* command);
    // The units of this command in the unit's tree take the new command.
    void ReassignCommandInTree(ScenBaseForce* unit, ScenCommand* newCommand);

    // Fixed colours of two commands of the shipped scenarios, applied after loading.
    void ApplyLoadedColours();

private:
    CPodIDPtr<ScenRealForce> m_hqUnit;
    CPodIDPtr<ScenSide> m_side;
    CPodIDPtr<ScenPlayer> m_player;
    CPodIDPtr<ScenCommand> m_superior;
    CommandList m_subordinates;
    ZRColor m_backgroundColour{0x00FFFFFFu};
    ZRColor m_textColour;
};
