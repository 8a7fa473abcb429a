#pragma once
// Walks over the animated objects: the manager hands every live top-level
// object to a visitor in layer order, and containers ask it whether to pass
// it on to their children.
#include "display/animation/GameAnimObject.h"

class GameAnimRefreshContext;

class GameAnimObjectVisitor {
public:
    GameAnimObjectVisitor() = default;
    GameAnimObjectVisitor(const GameAnimObjectVisitor&) = delete;
    GameAnimObjectVisitor& operator=(const GameAnimObjectVisitor&) = delete;
    virtual ~GameAnimObjectVisitor() = default;

    virtual void Visit(GameAnimObject& object) = 0;
    // Whether a container passes the visitor on to its children.
    virtual bool EnterContainer(GameAnimObject& container);
};

// Visits nothing: a walk with it only deletes the dead objects.
class DummyGameAnimObjectVisitor : public GameAnimObjectVisitor {
public:
    void Visit(GameAnimObject&) override {}
};

// Draws every shown object through the context, entering only the unit and
// task handlers that the view's options show.
class GameAnimRefreshVisitor : public GameAnimObjectVisitor {
public:
    explicit GameAnimRefreshVisitor(GameAnimRefreshContext& context) : m_context(context) {}

    void Visit(GameAnimObject& object) override;
    bool EnterContainer(GameAnimObject& container) override;
    GameAnimRefreshContext& GetContext() const { return m_context; }

private:
    GameAnimRefreshContext& m_context;
};
