#pragma once
// Everything the battle animation draws over the map: kept by the manager (or
// by a containing handler) at a draw layer, stepped after every game sub-step
// and minute, drawn through a refresh context and searched by visitors.
// Objects are killed, not deleted: a dead object is deleted by the next walk
// of its owner that meets it, so an object may kill itself from any of its
// own operations.
#include <cstdint>

#include "display/tools/selection/ToolSelectable.h"

class GameAnimManager;
class GameAnimObjectVisitor;
class GameAnimRefreshContext;

class GameAnimObject : public ToolSelectable {
public:
    GameAnimObject() = default;
    GameAnimObject(const GameAnimObject&) = delete;
    GameAnimObject& operator=(const GameAnimObject&) = delete;
    // Leaves the tool selection when selected (through ToolSelectable).
    virtual ~GameAnimObject() = default;

    // Draws the object; no caller acts on the answer.
    virtual bool Refresh(GameAnimRefreshContext& context) = 0;
    // After every game sub-step and after every game minute.
    virtual void StepUpdate() = 0;
    virtual void MinuteUpdate() = 0;
    // Whether the next StepUpdate may run on the game thread when nobody
    // watches: it reads the model and writes only animation records, which
    // the manager's lock guards, and nothing of the interface's.
    virtual bool StepsBesideInterface() const { return false; }
    // Hands the object to the visitor. Containers ask the visitor's
    // EnterContainer and pass it on to their children, handing on the flag.
    virtual void Accept(GameAnimObjectVisitor& visitor, bool order);

    // Stores the manager and takes the next serial number from it.
    void SetManager(GameAnimManager* manager);
    GameAnimManager* GetManager() const { return m_manager; }
    int32_t GetSerial() const { return m_serial; }

    // The draw layer the manager keeps the object at; lower layers draw first.
    int32_t GetLayer() const { return m_layer; }
    // Moves the object's entry to the end of the new layer; nothing when the
    // manager holds no entry for it. The caller holds the manager's lock.
    void SetLayer(int32_t layer);

    bool IsDead() const { return m_dead; }
    // Marks only; the owner's next walk deletes the object.
    void Kill() { m_dead = true; }

    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }

private:
    friend class GameAnimManager;
    void SetLayerValue(int32_t layer) { m_layer = layer; }

    bool m_dead = false;
    int32_t m_layer = 0;
    bool m_shown = true;
    int32_t m_serial = 0;
    GameAnimManager* m_manager = nullptr;
};
