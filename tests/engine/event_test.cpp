#include "engine/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pf {
namespace {

TEST(Event, ListenersRunInOrderAndChangesDuringARaiseApplyAsDocumented) {
    Event<int> e;
    std::string log;
    std::optional<Subscription> late;
    Subscription second;
    Subscription first = e.Subscribe([&](int v) {
        log += "a" + std::to_string(v);
        second.Reset();  // removed during the raise: not called even later in it
        if (!late) late = e.Subscribe([&](int v2) { log += "c" + std::to_string(v2); });
    });
    second = e.Subscribe([&](int) { log += "b"; });
    e.Raise(1);
    EXPECT_EQ(log, "a1");  // the late listener waits for the next raise
    e.Raise(2);
    EXPECT_EQ(log, "a1a2c2");
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(Event, SubscriptionEndsWithItsOwnerAndMayOutliveTheEvent) {
    Subscription keep;
    {
        Event<> e;
        int calls = 0;
        {
            Subscription s = e.Subscribe([&] { ++calls; });
            e.Raise();
        }
        e.Raise();
        EXPECT_EQ(calls, 1);
        keep = e.Subscribe([] {});
        EXPECT_TRUE(keep.Active());
    }
    EXPECT_FALSE(keep.Active());
    keep.Reset();  // the event is gone: nothing to remove, no crash
}

}  // namespace
}  // namespace pf
