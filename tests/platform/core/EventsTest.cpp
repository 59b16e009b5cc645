// Events keep their listeners in order and stay safe while listeners come and go.
#include "platform/core/CallbackList.h"
#include "platform/core/Event.h"
#include "platform/core/SharedEvent.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks that listeners run in the order they were connected, and what disconnecting, connecting
// during a raise and destroying the event do to them. Most callbacks append to a local vector or
// string, so one comparison shows both who ran and in what order. Connections live outside the
// event, so a test can end them or query them after the event has gone.
TEST(Events, ListenersRunInOrderAndCanBeRemoved) {
    Event<int> event;
    std::vector<std::string> calls;
    auto first = event.connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
    event.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.invoke(1);
    first.disconnect();
    event.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    first.disconnect(); // twice is harmless
}

TEST(Events, RemovingAndAddingWhileRaising) {
    Event<> event;
    std::vector<std::string> calls;
    Connection self, later;
    self = event.connect([&] {
        calls.push_back("self");
        self.disconnect();
        later.disconnect();
        event.connect([&] { calls.push_back("added"); });
    });
    later = event.connect([&] { calls.push_back("later"); });
    event.connect([&] { calls.push_back("last"); });
    event.invoke();
    // The first callback disconnected "later" before its turn, and the listener it connected waits
    // for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
}

TEST(Events, RaisingWithNoListenerAndOutlivingTheEvent) {
    Connection c;
    {
        SharedEvent shared("EventGameStart");
        shared.Invoke();
        c = shared.addListener([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
    ScopedConnection scoped;
    Event<> e;
    int n = 0;
    {
        ScopedConnection inner = e.connect([&] { ++n; });
        e.invoke();
    }
    // inner disconnected when its scope closed, so n stays at the 1 from the raise inside.
    e.invoke();
    EXPECT_EQ(n, 1);
}

TEST(Events, CallbackListInvokesInOrderAndMayChangeItself) {
    CallbackList list;
    std::string order;
    list.add([&] { order += "a"; });
    list.add([&] {
        order += "b";
        list.add([&] { order += "c"; });
    });
    list.Invoke();
    EXPECT_EQ(order, "ab");
    list.Invoke();
    // The second run sees the "c" added by the first; the one it adds itself would show only in a
    // third.
    EXPECT_EQ(order, "ababc");
}
