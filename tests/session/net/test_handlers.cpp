/*
 * Checks the order in which a handler offers a message to its hooks, when hooks come and go, and
 * who owns hooks and listeners. Hooks and handler write their names into one shared Trace, and
 * hooks do so again on destruction, so a test compares whole sequences. The Trace is declared
 * before the handler because the hooks' destructors still write to it.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace {

struct Trace {
    std::vector<std::string> seen;
    std::vector<std::string> destroyed;
};

// The function is handed the hook itself, so that a test can finish it from within a message. An
// empty function makes a hook that sees messages but handles none.
class TraceHook : public NetMessageHook {
public:
    TraceHook(Trace& trace, std::string name, std::function<bool(TraceHook&, NetMessage&)> act)
        : m_trace(trace), m_name(std::move(name)), m_act(std::move(act))
    {
    }
    ~TraceHook() override { m_trace.destroyed.push_back(m_name); }
    bool OnMessage(NetMessage& message) override
    {
        m_trace.seen.push_back(m_name);
        return m_act ? m_act(*this, message) : false;
    }

private:
    Trace& m_trace;
    std::string m_name;
    std::function<bool(TraceHook&, NetMessage&)> m_act;
};

class TraceHandler : public NetMessageHandler {
public:
    explicit TraceHandler(Trace& trace) : m_trace(trace) {}
    bool OnMessage(NetMessage&) override
    {
        m_trace.seen.push_back("handler");
        return false;
    }

private:
    Trace& m_trace;
};

// Claims value 1 and passes on the rest. The cast throws if the message is of another type.
bool Handles(TraceHook&, NetMessage& m) { return dynamic_cast<NetTestMessage&>(m).value == 1; }

} // namespace

TEST(NetHooks, OfferedInOrderUntilOneHandles)
{
    Trace trace;
    {
        TraceHandler handler(trace);
        handler.AddHook(std::make_unique<TraceHook>(trace, "A", Handles));
        handler.AddHook(std::make_unique<TraceHook>(trace, "B", nullptr));
        CPtr<NetTestMessage> one = MakeTestMessage(1), two = MakeTestMessage(2);
        EXPECT_TRUE(handler.HandleMessage(*one));
        EXPECT_EQ(trace.seen, (std::vector<std::string>{"A"}));
        trace.seen.clear();
        EXPECT_FALSE(handler.HandleMessage(*two));
        EXPECT_EQ(trace.seen, (std::vector<std::string>{"A", "B", "handler"}));
    }
    // the handler owns its hooks
    EXPECT_EQ(trace.destroyed, (std::vector<std::string>{"A", "B"}));
}

TEST(NetHooks, FinishedHooksGoAfterTheirMessageAndNewHooksJoinFromTheNext)
{
    Trace trace;
    TraceHandler handler(trace);
    // The running function belongs to hook A, so destroying A at once would pull it away in
    // mid-call. Adding C also changes the hooks while they are being gone through.
    handler.AddHook(std::make_unique<TraceHook>(trace, "A", [&](TraceHook& self, NetMessage&) {
        self.Finish();
        // destroyed only after this message
        EXPECT_TRUE(trace.destroyed.empty());
        handler.AddHook(std::make_unique<TraceHook>(trace, "C", nullptr));
        return true;
    }));
    handler.AddHook(std::make_unique<TraceHook>(trace, "B", nullptr));
    CPtr<NetTestMessage> m = MakeTestMessage(2);
    EXPECT_TRUE(handler.HandleMessage(*m)); // handled by a hook that finished on it
    EXPECT_EQ(trace.destroyed, (std::vector<std::string>{"A"}));
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"A"}));
    // B and C, as A has gone and C has joined.
    EXPECT_EQ(handler.GetHookCount(), 2u);
    trace.seen.clear();
    EXPECT_FALSE(handler.HandleMessage(*m));
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"B", "C", "handler"}));

    // a hook finished from outside is destroyed without seeing the next message
    auto hook = std::make_unique<TraceHook>(trace, "D", nullptr);
    // Good only until the next message, which destroys the finished hook.
    TraceHook* d = hook.get();
    handler.AddHook(std::move(hook));
    d->Finish();
    trace.seen.clear();
    handler.HandleMessage(*m);
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"B", "C", "handler"}));
    EXPECT_EQ(trace.destroyed.back(), "D");
}

TEST(NetServer, ListenersAreOwnedAndAFailedListenIsUndone)
{
    // Counts its living objects in a variable of the test, which can still be read after the
    // server has destroyed them.
    struct Listener : NetServerListener {
        Listener(int& alive, bool fail) : alive(alive), fail(fail) { ++alive; }
        ~Listener() override { --alive; }
        bool Configure() override { return true; }
        void Listen(NetServer&) override
        {
            if (fail)
                throw NetException("no port");
        }
        void StopListening() override { ++stops; }
        int& alive;
        bool fail;
        int stops = 0;
    };
    int alive = 0;
    {
        NetServer server;
        // The server has been given the listener by the time Listen throws, so it must destroy it
        // and let the exception through.
        EXPECT_THROW(server.AddListener(std::make_unique<Listener>(alive, true)), NetException);
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(server.GetListenerCount(), 0u);
        auto kept = std::make_unique<Listener>(alive, false);
        auto removed = std::make_unique<Listener>(alive, false);
        Listener* r = removed.get();
        server.AddListener(std::move(kept));
        server.AddListener(std::move(removed));
        // Removing also destroys the listener, so r must not be used afterwards.
        server.RemoveListener(r);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
