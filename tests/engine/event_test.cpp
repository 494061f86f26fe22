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

// A sink lets its holder listen, never raise or clear: the owner of the event stays its only raiser.
template <typename Sink>
concept CanRaiseOrClear = requires(Sink s) { s.Raise(1); } || requires(Sink s) { s.Clear(); };
static_assert(!CanRaiseOrClear<EventSink<int>>);

TEST(EventSink, SubscriptionsThroughASinkBehaveLikeTheEventsOwn) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = EventSink(e).Subscribe([&](int v) { sum += v; });
        EXPECT_EQ(EventSink(e).ListenerCount(), 1);
        e.Raise(2);
    }
    e.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.ListenerCount(), 0);
}

}  // namespace
}  // namespace pf
