// Change notification: order, enabling, and clients that leave or arrive during a notification.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/DepServer.h"

namespace {

// A client that logs its name and then runs what the test gives it. It leaves the server when
// it is destroyed, as the program's views do.
class CScriptedClient : public CDepClient
{
public:
    CScriptedClient(CDepServer& server, std::string name, std::vector<std::string>& log)
        : m_server(server), m_name(std::move(name)), m_log(log)
    {
        m_server.Attach(this);
    }
    ~CScriptedClient() override { m_server.Detach(this); }

    void OnUpdate(int nHint, int, int) override
    {
        m_log.push_back(m_name + ":" + std::to_string(nHint));
        // A copy runs: the action may delete this client, and with it m_action.
        std::function<void(int)> action = m_action;
        if (action)
            action(nHint);
    }

    std::function<void(int)> m_action;

private:
    CDepServer& m_server;
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

TEST(DepServer, NewestClientHearsFirstAndDisabledServerIsSilent)
{
    CDepServer server;
    Log log;
    CScriptedClient a(server, "a", log), b(server, "b", log), c(server, "c", log);
    server.Notify(4, 0, 1);
    EXPECT_EQ(log, (Log{"c:4", "b:4", "a:4"}));

    log.clear();
    server.EnableNotify(false);
    EXPECT_FALSE(server.IsNotifyEnabled());
    server.Notify(5, 0, 1);
    EXPECT_TRUE(log.empty());
}

TEST(DepServer, DetachFromTheMiddleAndTheEnds)
{
    const char* names[] = {"a", "b", "c", "d"};
    for (int gone = 0; gone < 4; ++gone) {
        CDepServer server;
        Log log;
        std::vector<std::unique_ptr<CScriptedClient>> clients;
        for (const char* name : names)
            clients.emplace_back(new CScriptedClient(server, name, log));
        clients[gone].reset();
        server.Notify(1, 0, 0);
        Log expected;
        for (int i = 3; i >= 0; --i) {
            if (i != gone)
                expected.push_back(std::string(names[i]) + ":1");
        }
        EXPECT_EQ(log, expected) << "without " << names[gone];
    }
}

TEST(DepServer, ClientThatDetachesItselfDoesNotStopTheRest)
{
    CDepServer server;
    Log log;
    CScriptedClient a(server, "a", log), b(server, "b", log), c(server, "c", log);
    b.m_action = [&](int) { server.Detach(&b); };
    server.Notify(1, 0, 0);
    EXPECT_EQ(log, (Log{"c:1", "b:1", "a:1"}));
    log.clear();
    server.Notify(2, 0, 0);
    EXPECT_EQ(log, (Log{"c:2", "a:2"}));
}

// The walk must not read a deleted client's link: under a heap checker a read of freed memory
// shows, and even without one the deleted client is never called.
TEST(DepServer, ClientThatDeletesItselfOrTheNextOne)
{
    for (bool deleteSelf : {true, false}) {
        CDepServer server;
        Log log;
        CScriptedClient a(server, "a", log);
        auto* b = new CScriptedClient(server, "b", log);
        auto* c = new CScriptedClient(server, "c", log);
        CScriptedClient d(server, "d", log);
        if (deleteSelf)
            b->m_action = [&](int) { delete b; b = nullptr; };
        else
            c->m_action = [&](int) { delete b; b = nullptr; };  // b is called right after c
        server.Notify(3, 0, 0);
        if (deleteSelf)
            EXPECT_EQ(log, (Log{"d:3", "c:3", "b:3", "a:3"}));
        else
            EXPECT_EQ(log, (Log{"d:3", "c:3", "a:3"})) << "a deleted client was called";
        EXPECT_EQ(b, nullptr);
        delete c;
        log.clear();
        server.Notify(4, 0, 0);
        EXPECT_EQ(log, (Log{"d:4", "a:4"}));
    }
}

TEST(DepServer, ClientAttachedDuringTheWalkWaitsForTheNextNotification)
{
    CDepServer server;
    Log log;
    CScriptedClient a(server, "a", log), b(server, "b", log);
    std::unique_ptr<CScriptedClient> late;
    a.m_action = [&](int) {
        if (!late)
            late.reset(new CScriptedClient(server, "late", log));
    };
    server.Notify(1, 0, 0);
    EXPECT_EQ(log, (Log{"b:1", "a:1"}));
    log.clear();
    server.Notify(2, 0, 0);
    EXPECT_EQ(log, (Log{"late:2", "b:2", "a:2"}));
}

// A client's OnUpdate may cause another notification; a client deleted inside the inner one is
// skipped by the outer one as well.
TEST(DepServer, NestedNotificationThatDeletesAClientOfTheOuterWalk)
{
    CDepServer server;
    Log log;
    CScriptedClient a(server, "a", log);
    auto* b = new CScriptedClient(server, "b", log);
    CScriptedClient c(server, "c", log);
    CScriptedClient d(server, "d", log);
    d.m_action = [&](int hint) {
        if (hint == 1)
            server.Notify(2, 0, 0);
    };
    c.m_action = [&](int hint) {
        if (hint == 2) {
            delete b;
            b = nullptr;
        }
    };
    server.Notify(1, 0, 0);
    EXPECT_EQ(log, (Log{"d:1", "d:2", "c:2", "a:2", "c:1", "a:1"}));
}

}  // namespace
