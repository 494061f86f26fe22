/*
 * These tests drive the static play state and its events, the subscriptions behind them, and the
 * input locker, mostly by recording the calls listeners receive and comparing the list. The flags
 * and events are shared by the whole program, so each test sets the flags it relies on, and its
 * local subscriptions unsubscribe when they go out of scope. The locker tests make an Engine of
 * their own, since the locker is a component on a game object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

// The listeners read the flags while the event is being raised, so the recorded text shows whether
// the flags changed before or after it.
TEST(GamePlayState, FlagsAreWrittenBeforeEachEventAndEveryCallRaisesIt) {
    std::vector<std::string> seen;
    // Two characters: P when playing, then Z when pausing, with a dash for a flag that is off.
    auto flags = [] {
        return std::string(GamePlayState::IsPlaying() ? "P" : "-") + (GamePlayState::IsPausing() ? "Z" : "-");
    };
    // The subscription must be kept in a variable: dropping it would remove the listener at once.
    auto pause = GamePlayState::GamePauseEvent().Subscribe([&] { seen.push_back("pause " + flags()); });
    auto cont = GamePlayState::GameContinueEvent().Subscribe([&] { seen.push_back("continue " + flags()); });

    GamePlayState::Pause();
    GamePlayState::Pause();
    GamePlayState::Continue();
    EXPECT_TRUE(GamePlayState::IsPlaying());
    EXPECT_FALSE(GamePlayState::IsPausing());
    GamePlayState::Pause();
    GamePlayState::Play();  // flags only
    GamePlayState::Stop();  // nothing
    EXPECT_TRUE(GamePlayState::IsPlaying());
    EXPECT_FALSE(GamePlayState::IsPausing());

    // The second entry shows that pausing while paused raises the event again. Four entries for
    // six calls: Play and Stop added none.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause -Z", "pause -Z", "continue P-", "pause -Z"}));
}

TEST(GamePlayState, RestartRaisesPreThenPostAndLeavesTheFlags) {
    // Sets the flags to a known state, not playing and pausing, which the last two checks expect
    // to find unchanged.
    GamePlayState::Pause();
    std::vector<std::string> seen;
    auto pre = GamePlayState::GamePreRestartEvent().Subscribe([&] { seen.push_back("pre"); });
    auto post = GamePlayState::GamePostRestartEvent().Subscribe([&] { seen.push_back("post"); });
    auto next = GamePlayState::GameNextLevelEvent().Subscribe([&] { seen.push_back("next"); });
    GamePlayState::Restart();
    GamePlayState::NextLevel();
    EXPECT_EQ(seen, (std::vector<std::string>{"pre", "post", "next"}));
    EXPECT_FALSE(GamePlayState::IsPlaying());
    EXPECT_TRUE(GamePlayState::IsPausing());
}

TEST(GamePlayEvents, OrderAndChangesDuringARaise) {
    // The sink is a handle to the shared event, not a separate one: listeners added through it are
    // called by NextLevel().
    EventSink<> event = GamePlayState::GameNextLevelEvent();
    GamePlayState::NextLevel();  // nobody listens: fine

    std::vector<std::string> seen;
    Subscription a, b, c, late;
    a = event.Subscribe([&] {
        seen.push_back("a");
        // Added during the raise: waits for the next one. Removed during the raise: not called.
        if (!late.Active()) late = event.Subscribe([&] { seen.push_back("late"); });
        // c is still subscribed when this raise starts and comes after a, so the raise has to skip
        // a listener removed midway.
        c.Reset();
    });
    b = event.Subscribe([&] { seen.push_back("b"); });
    c = event.Subscribe([&] { seen.push_back("c"); });

    GamePlayState::NextLevel();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    seen.clear();
    GamePlayState::NextLevel();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "late"}));

    {
        // `gone` unsubscribes at the end of this block, taking b's listener with it. That leaves a
        // and late, hence the count of 2.
        Subscription gone = std::move(b);  // moved subscription still owns the listener
        EXPECT_FALSE(b.Active());
        EXPECT_TRUE(gone.Active());
    }
    EXPECT_EQ(event.ListenerCount(), 2);
}

// The first Pause calls the listener, which unsubscribes and pauses again; that inner raise finds
// nobody, and neither does the second outer one, so calls stays 1. Without the Reset the listener
// would call itself without end.
TEST(GamePlayEvents, ListenerThatUnsubscribesItselfAndRaisesAgain) {
    EventSink<> event = GamePlayState::GamePauseEvent();
    int calls = 0;
    Subscription self;
    self = event.Subscribe([&] {
        ++calls;
        self.Reset();  // the running listener is kept alive until it returns
        GamePlayState::Pause();
    });
    GamePlayState::Pause();
    GamePlayState::Pause();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0);
}

// The event is destroyed first, so the subscription has to notice that and its Reset must not
// touch the freed event.
TEST(GamePlayEvents, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription sub;
    {
        Event<> event;
        sub = event.Subscribe([] {});
    }
    EXPECT_FALSE(sub.Active());
    sub.Reset();
}

TEST(GamePlayLocker, CountsLocksAndAbsorbsExtraReleases) {
    Engine engine;
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    GamePlayLocker::Retain();  // no play scene: nothing to lock
    EXPECT_FALSE(GamePlayLocker::IsLocked());

    auto* locker = GameObject::Create("GamePlayLocker")->AddComponent<GamePlayLocker>();
    EXPECT_EQ(GamePlayLocker::Current(), locker);
    GamePlayLocker::Retain();
    GamePlayLocker::Retain();
    GamePlayLocker::Release();
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    GamePlayLocker::Release();
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    // One release too many: the count stays at 0 instead of going to -1, so the next Retain gives
    // 1 and really locks.
    GamePlayLocker::Release();
    EXPECT_EQ(locker->lockCount, 0);
    GamePlayLocker::Retain();
    EXPECT_EQ(locker->lockCount, 1);
}

TEST(GamePlayLocker, ANewPlaySceneStartsUnlockedEvenIfAnAnimationWasCutShort) {
    Engine engine;
    auto* first = GameObject::Create("old")->AddComponent<GamePlayLocker>();
    // Left without a Release, as when an animation is cut short. The new locker starts its own
    // count at 0.
    GamePlayLocker::Retain();
    auto* second = GameObject::Create("new")->AddComponent<GamePlayLocker>();
    EXPECT_FALSE(GamePlayLocker::IsLocked());

    // The old locker going away must not clear the new one.
    Destroy(first->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_EQ(GamePlayLocker::Current(), second);

    Destroy(second->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_EQ(GamePlayLocker::Current(), nullptr);
    EXPECT_FALSE(GamePlayLocker::IsLocked());
}

// The engine is destroyed with a lock still held, so Current() must give null and not a pointer to
// the freed component.
TEST(GamePlayLocker, LockerFreedWithItsEngineReadsAsNone) {
    {
        Engine engine;
        GameObject::Create("locker")->AddComponent<GamePlayLocker>();
        GamePlayLocker::Retain();
    }
    EXPECT_EQ(GamePlayLocker::Current(), nullptr);
    EXPECT_FALSE(GamePlayLocker::IsLocked());
}

}  // namespace
}  // namespace pf
