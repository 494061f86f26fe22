/*
 * Tests the popup system on a small scene built in code: opening in Overlay, Queue and ForceClose
 * mode, delays, the back blocker, the background effect and closing. Two popup classes cover both
 * timings, one that terminates inside Close and one that needs frames to pass first. The popups
 * log their own Show and Close in calls, while subscriptions to the system's events fill events,
 * so a test can compare either order exactly. Frames are run by Step, 60 to the second, so
 * whatever a test checks without a Step in between has happened inside the preceding call.
 */
#include "popups/popup_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "popups/blocking_image.h"
#include "popups/popup_background_effect.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// Points at the running fixture's calls vector. The template lambdas that build the popups hold no
// reference to the fixture, so the popups reach the log through this global; while it is null,
// Note drops the entry.
std::vector<std::string>* gCalls = nullptr;
void Note(const std::string& s) {
    if (gCalls) gCalls->push_back(s);
}

// Shows and terminates at once, like the base popup, and says so.
class InstantPopup : public PopupBase {
public:
    int shows = 0;
    void Show() override {
        ++shows;
        Note("show " + gameObject()->name);
        // A press on the blocker is swallowed until the popup can close, and this override does
        // not call a base Show, so it sets the flag itself.
        canClose = true;  // opened as soon as shown
    }
    void Close(bool force) override {
        Note("close " + gameObject()->name);
        // Logged first, because the base Close terminates the popup within this call and that may
        // already show the next queued one; the log then reads close before show.
        PopupBase::Close(force);
    }
};

// Uses the standard show and close on its own rectangle, so closing takes 0.325 s.
class AnimatedPopup : public PopupBase {
public:
    // Tells a popup that is merely queued or delayed (0) from one whose Show has run (1).
    int shows = 0;
    void Show() override {
        ++shows;
        Note("show " + gameObject()->name);
        StandardShow(gameObject());
    }
    void Close(bool force) override {
        Note("close " + gameObject()->name);
        // The callback runs when the animation ends, and the popup may be destroyed by then. The
        // handle yields null in that case, where a captured raw this would dangle.
        Handle<AnimatedPopup> self(this);
        StandardClose(gameObject(), [self, force] {
            if (auto* p = self.Get()) p->TerminateInternal(force);
        });
    }
};

// Keeps the last state in active and the history of SetActive in calls, so a test can check both
// whether the effect is on and which popup switched it.
class RecordingEffect : public PopupBackgroundEffect {
public:
    bool active = false;
    std::vector<bool> calls;
    void SetActive(bool flag) override {
        active = flag;
        calls.push_back(flag);
    }
    // Changes the state without an entry in calls, so expectations on calls cover SetActive alone.
    void SetActiveImmediately(bool flag) override { active = flag; }
    bool IsActive() const override { return active; }
};

// Builds a template whose instances carry one popup of class T. The rectangle is ensured before
// the component is added, as AnimatedPopup hands its own object to the standard show and close.
template <typename T>
Prefab PopupTemplate(const std::string& name) {
    return Prefab{name, [](GameObject& g) {
                      g.EnsureRect();
                      g.AddComponent<T>();
                  }};
}

class PopupSystemTest : public testing::EngineFixture {
protected:
    PopupSystem* system = nullptr;
    GameObject* root = nullptr;
    BlockingImage* blocker = nullptr;
    RecordingEffect* effect = nullptr;
    std::vector<std::string> calls;
    // Filled by the subscriptions made in SetUp, in the order the system raises its events. It
    // differs from calls: a queued popup gives an open entry here long before its Show is logged
    // there.
    std::vector<std::string> events;
    Subscriptions subs;

    void SetUp() override {
        EngineFixture::SetUp();
        gCalls = &calls;
        GameObject* canvas = GameObject::Create("PopupCanvas");
        // The canvas stays inactive while the system's fields are filled in, and is switched on
        // once the root, blocker, effect and pool are all set. Activating it earlier would start
        // the system without them.
        canvas->SetActive(false);
        root = GameObject::CreateUI("Root", canvas);
        // Authored elsewhere on purpose: the system moves the blocker under its root node.
        blocker = GameObject::CreateUI("BackBlocker", canvas)->AddComponent<BlockingImage>();
        effect = GameObject::Create("Effect", canvas)->AddComponent<RecordingEffect>();
        system = canvas->AddComponent<PopupSystem>();
        system->rootNode = root;
        system->backBlocker = blocker;
        system->bgEffect = effect;
        // The odd entries serve the tests: Profile is left out, Message has a template without a
        // popup component, and None has a working template, so a refusal of None cannot come from
        // a missing entry.
        system->popupPool.data = {
            {PopupType::Setting, PopupTemplate<InstantPopup>("Setting")},
            {PopupType::GamePause, PopupTemplate<InstantPopup>("Pause")},
            {PopupType::Theme, PopupTemplate<InstantPopup>("Theme")},
            {PopupType::GameWin, PopupTemplate<AnimatedPopup>("Win")},
            {PopupType::GameLose, PopupTemplate<AnimatedPopup>("Lose")},
            {PopupType::Reward, PopupTemplate<AnimatedPopup>("Reward")},
            {PopupType::Message, Prefab{"NoPopup", [](GameObject&) {}}},
            {PopupType::None, PopupTemplate<InstantPopup>("Never")},
        };
        canvas->SetActive(true);
        subs += system->ShowPopupEvent().Subscribe(
            [this](PopupBase* p) { events.push_back("open " + p->gameObject()->name); });
        subs += system->ClosePopupEvent().Subscribe(
            [this](PopupBase* p) { events.push_back("close " + p->gameObject()->name); });
        subs += system->ClearPopupEvent().Subscribe([this] { events.push_back("clear"); });
        subs += system->PlaySFXOnShowEvent().Subscribe(
            [this](PopupBase* p) { events.push_back("sfx show " + p->gameObject()->name); });
        subs += system->PlaySFXOnCloseEvent().Subscribe(
            [this](PopupBase* p) { events.push_back("sfx close " + p->gameObject()->name); });
    }
    void TearDown() override {
        // The subscriptions capture this, so they go before the engine is torn down and can raise
        // no more entries.
        subs.Clear();
        gCalls = nullptr;
        EngineFixture::TearDown();
    }

    // Leaves the other builder settings at their defaults: effect on, darkness 0.3 and a blocker
    // event that closes the top popup.
    PopupBase* Open(PopupType type, PopupOpenMode mode, float delay = 0) {
        return PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(mode).SetDelayTime(delay).Open();
    }
    // The object directly above the blocker among the root's children.
    GameObject* AboveBlocker() const {
        // With the children [lower, blocker, upper] the blocker has index 1 and the result is
        // child 2, upper. If the blocker is the last child there is nothing above it and the
        // result is null.
        int i = blocker->gameObject()->SiblingIndex();
        const auto& kids = root->Children();
        return i + 1 < static_cast<int>(kids.size()) ? kids[static_cast<std::size_t>(i) + 1].get() : nullptr;
    }
    bool BlockerUp() const { return blocker->gameObject()->ActiveSelf(); }
};

TEST_F(PopupSystemTest, BuilderDefaultsAndChaining) {
    PopupOpenBuilder b = PopupSystem::GetOpenBuilder();
    EXPECT_EQ(b.type, PopupType::None);
    EXPECT_EQ(b.openMode, PopupOpenMode::Queue);
    EXPECT_TRUE(b.backgroundEffectEnabled);
    EXPECT_FLOAT_EQ(b.delayTime, 0);
    EXPECT_FLOAT_EQ(b.backgroundDarkness, 0.3f);
    EXPECT_EQ(b.popupSystem, system);
    ASSERT_TRUE(b.backBlockerEvent);
    // The setters return the builder itself, not a copy; comparing addresses proves that a chain
    // keeps changing one object.
    EXPECT_EQ(&b.SetType(PopupType::Theme).SetDelayTime(2).SetBackgroundDarkness(0.8f), &b);

    // The blocker was moved under the root and hidden when the system was created.
    EXPECT_EQ(blocker->gameObject()->Parent(), root);
    EXPECT_FALSE(BlockerUp());
}

TEST_F(PopupSystemTest, NothingOpensWithoutAPopupTemplate) {
    EXPECT_EQ(PopupSystem::GetOpenBuilder().Open(), nullptr);              // type still None
    EXPECT_EQ(Open(PopupType::Profile, PopupOpenMode::Overlay), nullptr);  // no template
    EXPECT_EQ(Open(PopupType::Message, PopupOpenMode::Overlay), nullptr);  // template without a popup
    // Setting is an InstantPopup, so the typed Open yields null, yet the popup itself has opened,
    // as the events below show. A null result here does not mean that nothing is on screen.
    EXPECT_EQ(PopupSystem::GetOpenBuilder().SetType(PopupType::Setting).Open<AnimatedPopup>(),
              nullptr);  // wrong class
    Step();
    EXPECT_EQ(root->FindChild("NoPopup"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"open Setting", "sfx show Setting"}));
}

// One type listed twice spoils the whole table: even Theme, which has a single entry, no longer
// opens. The table is built from the pool data, so a later change to the data needs RebuildTable.
TEST_F(PopupSystemTest, DuplicateTypeInThePoolOpensNothing) {
    system->popupPool.data.push_back({PopupType::Setting, PopupTemplate<InstantPopup>("Again")});
    system->RebuildTable();
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_EQ(Open(PopupType::Theme, PopupOpenMode::Overlay), nullptr);
}

TEST_F(PopupSystemTest, QueuedPopupWaitsHiddenUntilEveryOpenPopupHasTerminated) {
    PopupBase* win = Open(PopupType::GameWin, PopupOpenMode::Overlay);
    auto* lose = dynamic_cast<AnimatedPopup*>(Open(PopupType::GameLose, PopupOpenMode::Queue));
    ASSERT_TRUE(win && lose);
    EXPECT_FALSE(lose->gameObject()->ActiveSelf());
    EXPECT_EQ(lose->shows, 0);
    // The open event comes when a popup is created, even if it has to queue; the show sound waits
    // for the actual show, so Lose has no such entry yet.
    EXPECT_EQ(events, (std::vector<std::string>{"open Win", "sfx show Win", "open Lose"}));

    system->ClosePopup();
    // During the close animation the open list is empty but the queue is not.
    EXPECT_TRUE(system->popupInfoList.empty());
    EXPECT_FALSE(system->IsClear());
    EXPECT_TRUE(BlockerUp());
    // A popup queued meanwhile waits behind the first one.
    auto* reward = dynamic_cast<AnimatedPopup*>(Open(PopupType::Reward, PopupOpenMode::Queue));
    // 10 frames are 0.17 s, short of the 0.325 s the close takes; with the 15 that follow it is 25
    // frames or 0.42 s, which is past it.
    Step(10);
    EXPECT_EQ(lose->shows, 0);
    Step(15);  // 0.325 s have passed: the win popup terminated
    EXPECT_EQ(lose->shows, 1);
    EXPECT_TRUE(lose->gameObject()->ActiveSelf());
    EXPECT_EQ(AboveBlocker(), lose->gameObject());
    EXPECT_EQ(reward->shows, 0);
    EXPECT_EQ(system->GetCurrenPopup(), lose);

    system->ClosePopup();
    Step(25);
    EXPECT_EQ(reward->shows, 1);
    system->ClosePopup();
    Step(25);
    EXPECT_TRUE(system->IsClear());
    EXPECT_EQ(system->GetCurrenPopup(), nullptr);
    EXPECT_FALSE(BlockerUp());
    EXPECT_EQ(root->Children().size(), 1u);  // only the blocker is left
    // Three popups terminated but clear was raised once: it needs both the open list and the queue
    // to be empty, and after Win and Lose the queue still held a popup.
    EXPECT_EQ(std::count(events.begin(), events.end(), "clear"), 1);
    EXPECT_FALSE(effect->active);
}

TEST_F(PopupSystemTest, DelayedPopupIsListedHiddenWithTheBlockerUpAndShowsAfterItsDelay) {
    // Passing nullptr removes the default event that would close the top popup on a press.
    auto* win = PopupSystem::GetOpenBuilder()
                    .SetType(PopupType::GameWin)
                    .SetOpenMode(PopupOpenMode::Overlay)
                    .SetBackBlockerEvent(nullptr)
                    .SetDelayTime(1)
                    .Open<AnimatedPopup>();
    ASSERT_TRUE(win);
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_FALSE(win->gameObject()->ActiveSelf());
    EXPECT_TRUE(BlockerUp());
    EXPECT_EQ(AboveBlocker(), win->gameObject());
    // The effect is switched by the show and not by the opening, so it stays untouched during the
    // delay although the blocker is already up.
    EXPECT_TRUE(effect->calls.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"open Win"}));

    // A delay of 1 s is 60 frames: after 59 the popup is still hidden, and the next one shows it.
    Step(59);
    EXPECT_EQ(win->shows, 0);
    Step(1);
    EXPECT_EQ(win->shows, 1);
    EXPECT_TRUE(win->gameObject()->ActiveSelf());
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(events.back(), "sfx show Win");

    // No back blocker event: a tap beside the popup does nothing.
    blocker->OnPointerDown();
    EXPECT_EQ(system->popupInfoList.size(), 1u);
}

TEST_F(PopupSystemTest, PopupClosedBeforeItsDelayedShowIsNeverShown) {
    // The delay ends while the close animation still runs: the pending show must leave it alone.
    auto* lose = dynamic_cast<AnimatedPopup*>(Open(PopupType::GameLose, PopupOpenMode::Overlay, 0.15f));
    // The raw pointer may dangle once frames have run, since a terminated popup is destroyed;
    // after the Step only the handle may be asked.
    const Handle<AnimatedPopup> loseHandle = lose;
    system->ClosePopup();  // skips it: it is still hidden for its delay
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    system->ClosePopup(lose);
    // 30 frames are 0.5 s, enough for both the delay of 0.15 s (9 frames) and the close of 0.325 s
    // (about 20 frames).
    Step(30);
    // Closed popups are destroyed; one that is still around must never have shown.
    if (loseHandle) {
        EXPECT_EQ(loseHandle->shows, 0);
    }
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](auto& e) { return e == "sfx show Lose"; }));
    EXPECT_TRUE(std::none_of(effect->calls.begin(), effect->calls.end(), [](bool b) { return b; }));
    EXPECT_TRUE(system->IsClear());
    EXPECT_FALSE(BlockerUp());
}

TEST_F(PopupSystemTest, CloseTopSkipsAPopupHiddenForItsDelay) {
    PopupBase* pause = Open(PopupType::GamePause, PopupOpenMode::Overlay);
    PopupBase* delayed = Open(PopupType::Setting, PopupOpenMode::Overlay, 0.5f);
    // The delayed Setting popup is the topmost in the list but still hidden, so the close passes
    // over it and takes Pause beneath.
    system->ClosePopup();
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->instance.Get(), delayed);
    EXPECT_EQ(calls, (std::vector<std::string>{"show Pause", "close Pause"}));
    (void)pause;
}

TEST_F(PopupSystemTest, BackBlockerSitsBeneathTheTopPopupAndTakesItsEvent) {
    std::vector<std::string> taps;
    PopupBase* lower = PopupSystem::GetOpenBuilder()
                           .SetType(PopupType::GamePause)
                           .SetOpenMode(PopupOpenMode::Overlay)
                           .SetBackBlockerEvent([&] { taps.push_back("lower"); })
                           .Open();
    EXPECT_EQ(AboveBlocker(), lower->gameObject());
    PopupBase* upper = PopupSystem::GetOpenBuilder()
                           .SetType(PopupType::Theme)
                           .SetOpenMode(PopupOpenMode::Overlay)
                           .SetBackgroundEffectEnabled(false)
                           .SetBackBlockerEvent([&] { taps.push_back("upper"); })
                           .Open();
    EXPECT_EQ(AboveBlocker(), upper->gameObject());
    EXPECT_LT(lower->gameObject()->SiblingIndex(), blocker->gameObject()->SiblingIndex());
    // The upper popup switched the effect off although the lower one is still open.
    EXPECT_EQ(effect->calls, (std::vector<bool>{true, false}));
    // The event given to the builder replaces the default one, so this press only records a tap
    // and the upper popup stays open until ClosePopup below.
    blocker->OnPointerDown();

    system->ClosePopup();
    EXPECT_EQ(AboveBlocker(), lower->gameObject());
    // The blocker moved back down with the close: the children went from [lower, blocker, upper]
    // to [blocker, lower].
    EXPECT_EQ(blocker->gameObject()->SiblingIndex(), 0);
    blocker->OnPointerDown();
    EXPECT_EQ(taps, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(effect->calls, (std::vector<bool>{true, false}));  // stays as the last shown popup set it

    // The default event closes the top popup.
    PopupBase* setting = Open(PopupType::Setting, PopupOpenMode::Overlay);
    EXPECT_EQ(AboveBlocker(), setting->gameObject());
    blocker->OnPointerDown();
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(AboveBlocker(), lower->gameObject());
}

// A popup takes taps only once it has opened: a press beside it (or the back key) while it waits for
// its delay or runs its open animation is swallowed, for the pointer was busy with what lay beneath.
TEST_F(PopupSystemTest, APressBesideAPopupThatIsStillOpeningIsSwallowed) {
    PopupBase* lose = Open(PopupType::GameLose, PopupOpenMode::Overlay, 0.5f);
    int frames = 0;
    // The bound of 120 frames ends the test with a failure instead of a hang if the popup never
    // becomes closable.
    for (; !lose->CanClose() && frames < 120; ++frames) {
        blocker->OnPointerDown();
        // PressBack reports true although nothing closes: a swallowed press still counts as
        // handled.
        EXPECT_TRUE(system->PressBack());
        Step();
    }
    // The delay alone is 0.5 s or 30 frames, so a higher count proves that presses were held off
    // during the open animation as well.
    EXPECT_GT(frames, 30) << "the delay and the open animation";
    ASSERT_EQ(system->popupInfoList.size(), 1u) << "still open";
    // Now the press is taken, and the list is empty at once because a popup leaves it when its
    // close begins, not when it terminates.
    blocker->OnPointerDown();
    EXPECT_TRUE(system->popupInfoList.empty());
}

TEST_F(PopupSystemTest, ForceCloseReplacesTheCurrentPopup) {
    auto* win = dynamic_cast<AnimatedPopup*>(Open(PopupType::GameWin, PopupOpenMode::Overlay));
    const Handle<AnimatedPopup> winHandle = win;
    auto* reward = dynamic_cast<AnimatedPopup*>(Open(PopupType::Reward, PopupOpenMode::ForceClose));
    // Open in ForceClose mode closes the old popup before it shows the new one, all within the one
    // call; just the old one's termination is left for later frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"show Win", "close Win", "show Reward"}));
    EXPECT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(AboveBlocker(), reward->gameObject());
    Step(25);  // the old popup terminates under the new one
    EXPECT_EQ(winHandle.Get(), nullptr);
    EXPECT_EQ(AboveBlocker(), reward->gameObject());
    EXPECT_TRUE(BlockerUp());
    // Reward was already listed when Win terminated, so the system was not empty at any point and
    // no clear was raised.
    EXPECT_EQ(std::count(events.begin(), events.end(), "clear"), 0);
}

TEST_F(PopupSystemTest, ForceCloseAfterAnOverlayClosedLeavesTheRemainingPopupOpen) {
    PopupBase* pause = Open(PopupType::GamePause, PopupOpenMode::Overlay);
    Open(PopupType::Theme, PopupOpenMode::Overlay);
    system->ClosePopup();  // the theme popup; current still names it
    // ForceClose closes the current popup, not the top of the list. That is Theme, which is closed
    // already, so Pause stays and the list becomes [Pause, Setting].
    PopupBase* setting = Open(PopupType::Setting, PopupOpenMode::ForceClose);
    ASSERT_EQ(system->popupInfoList.size(), 2u);
    EXPECT_EQ(system->popupInfoList[0]->instance.Get(), pause);
    EXPECT_EQ(AboveBlocker(), setting->gameObject());
}

TEST_F(PopupSystemTest, CloseAllClosesEveryListedPopupAndLeavesTheQueue) {
    Open(PopupType::GamePause, PopupOpenMode::Overlay);
    Open(PopupType::Theme, PopupOpenMode::Overlay);
    auto* queued = dynamic_cast<AnimatedPopup*>(Open(PopupType::Reward, PopupOpenMode::Queue));
    system->CloseAllPopups();
    // Listed popups close from the bottom up. Reward shows within the same call, after the last of
    // them has terminated, since InstantPopup needs no frame for it.
    EXPECT_EQ(calls, (std::vector<std::string>{"show Pause", "show Theme", "close Pause", "close Theme",
                                               "show Reward"}));
    // The closes terminated at once and brought the queued popup forward: it stays listed and closable.
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->instance.Get(), queued);
    EXPECT_EQ(AboveBlocker(), queued->gameObject());
    EXPECT_TRUE(effect->active);
    // This time Reward is in the list and not in the queue, so it closes too; its animation needs
    // the frames that follow.
    system->CloseAllPopups();
    Step(25);
    EXPECT_TRUE(system->IsClear());
    EXPECT_FALSE(BlockerUp());
    EXPECT_FALSE(effect->active);
}

TEST_F(PopupSystemTest, CloseEventRunsAfterTerminationAndClosingTwiceDoesNothing) {
    PopupBase* pause = Open(PopupType::GamePause, PopupOpenMode::Overlay);
    int closed = 0;
    // Runs inside the first ClosePopup. The check in it fixes the order: the popup has left the
    // list before its CloseEvent is called, so a handler may rely on that.
    pause->CloseEvent = [&] {
        ++closed;
        EXPECT_TRUE(system->popupInfoList.empty());
    };
    system->ClosePopup(pause);
    // The popup is no longer listed, so naming it again raises no second event; the call after
    // this one finds no open popup at all.
    system->ClosePopup(pause);
    system->ClosePopup();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "close Pause"), 1);
    EXPECT_EQ(events.back(), "clear");
}

}  // namespace
}  // namespace pf
