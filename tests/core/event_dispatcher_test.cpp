/*
 * Checks how the event bus stores callbacks under a name and runs them when that name is notified.
 * Listeners append to one shared log, so the order, number and origin of the calls can be compared
 * as a single list. The cases cover order, duplicates, removal, changes made from inside a running
 * callback, and exceptions. Each test has its own bus, which leaves the shared instance untouched.
 */
#include "core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pf {
namespace {

// OnCoins and OnOther take the number itself, while OnAny receives the payload still wrapped and
// unpacks it. The log belongs to the fixture and is only pointed to here.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnCoins(int coins) { log->push_back(name + ":" + std::to_string(coins)); }
    void OnOther(int coins) { log->push_back(name + "-other:" + std::to_string(coins)); }
    void OnAny(const std::any& payload) { log->push_back(name + "-any:" + std::to_string(std::any_cast<int>(payload))); }
};

struct EventDispatcherTest : ::testing::Test {
    EventDispatcher bus;
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
};

TEST_F(EventDispatcherTest, NotifyWithoutRegistrationOrAfterRemovalDoesNothing) {
    bus.NotifyEvent("coin_update", 5);
    EXPECT_FALSE(bus.HasEntry("coin_update"));

    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    bus.RemoveEvent("coin_update", &a, &Listener::OnCoins);
    // Removing the last callback leaves an empty entry behind, unlike a name that was never
    // registered.
    EXPECT_TRUE(bus.HasEntry("coin_update"));
    EXPECT_EQ(bus.CallbackCount("coin_update"), 0u);
    bus.NotifyEvent("coin_update", 5);
    EXPECT_TRUE(log.empty());

    bus.RemoveEvent("never_registered", &a, &Listener::OnCoins);  // no entry: nothing happens
    EXPECT_FALSE(bus.HasEntry("never_registered"));
}

TEST_F(EventDispatcherTest, CallbacksRunInRegistrationOrderAndDuplicatesRunTwice) {
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    bus.RegisterEvent("coin_update", &b, &Listener::OnCoins);
    bus.RegisterEvent("coin_update", &a, &Listener::OnAny);
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    bus.NotifyEvent("coin_update", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "a-any:7", "a:7"}));
}

TEST_F(EventDispatcherTest, RemoveTakesTheMostRecentEqualCallbackOnly) {
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    bus.RegisterEvent("coin_update", &b, &Listener::OnCoins);
    bus.RegisterEvent("coin_update", &a, &Listener::OnOther);
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    // The second a:OnCoins goes and the first stays, so a still comes before b. Removing the
    // oldest instead would give b, a-other, a.
    bus.RemoveEvent("coin_update", &a, &Listener::OnCoins);
    bus.NotifyEvent("coin_update", 1);
    // Same object, other method, and same method, other object, are different callbacks.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a-other:1"}));
}

TEST_F(EventDispatcherTest, ChangesMadeDuringADispatchApplyFromTheNextOne) {
    int runs = 0;
    // The object and the number 1 identify this callback. The function plays no part in that,
    // which is why it can be removed below with a null function.
    bus.RegisterEvent("coin_update", EventCallback::Make(this, 1, [&](const std::any&) {
        ++runs;
        bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
        bus.RemoveEvent("coin_update", &b, &Listener::OnCoins);
    }));
    bus.RegisterEvent("coin_update", &b, &Listener::OnCoins);
    bus.NotifyEvent("coin_update", 3);
    // During this dispatch b still runs although it has just been removed, and a does not run
    // although it has just been added.
    EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
    log.clear();
    // Taken out before the next notify, or it would run again and register a second time.
    bus.RemoveEvent("coin_update", EventCallback::Make(this, 1, nullptr));
    bus.NotifyEvent("coin_update", 4);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4"}));
}

// The exception passes through NotifyEvent to its caller, and a, registered later, is never
// reached.
TEST_F(EventDispatcherTest, AThrowingCallbackStopsTheRestAndReachesTheRaiser) {
    bus.RegisterEvent("coin_update", EventCallback::Make(this, 1, [](const std::any&) {
        throw std::runtime_error("boom");
    }));
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    EXPECT_THROW(bus.NotifyEvent("coin_update", 1), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // A payload of the wrong type is a fault of the raiser, not silently ignored.
    bus.ClearEvent();
    // The bus had to be cleared first: the throwing callback would otherwise raise its own error
    // before OnCoins met the string.
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    EXPECT_THROW(bus.NotifyEvent("coin_update", std::string("5")), std::bad_any_cast);
}

// Clearing drops the entries themselves, whereas RemoveEvent only empties them.
TEST_F(EventDispatcherTest, ClearEventRemovesEveryEntry) {
    bus.RegisterEvent("coin_update", &a, &Listener::OnCoins);
    bus.RegisterEvent("other", &b, &Listener::OnCoins);
    bus.ClearEvent();
    EXPECT_FALSE(bus.HasEntry("coin_update"));
    EXPECT_FALSE(bus.HasEntry("other"));
    bus.NotifyEvent("coin_update", 1);
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcherInstanceTest, IsOneSharedObject) { EXPECT_EQ(&EventDispatcher::Instance(), &EventDispatcher::Instance()); }

}  // namespace
}  // namespace pf
