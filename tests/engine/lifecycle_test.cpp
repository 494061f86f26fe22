/*
 * Pins down when the engine calls components and when its changes take effect. Probes write each
 * callback into one shared recorder, and the tests compare that list with the expected order after
 * stepping whole frames. Awake, enabling and application events happen inside the call that causes
 * them, whereas Start, destruction and scene loads wait for a point in the frame. Work that must
 * happen in the middle of a frame is put into a probe's onUpdate and guarded by the frame number.
 * The later tests cover the object tree, scene changes, and an app that is paused and resumed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "probe.h"

namespace pf::testing {
namespace {

using Calls = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
protected:
    CallRecorder rec;
    // Keeps only the lines that start with `prefix`.
    Calls Only(const std::string& prefix) const {
        Calls out;
        // rfind with position 0 can match only at the very start, so it serves as a starts-with
        // test.
        for (auto& c : rec.calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(LifecycleTest, AwakeAtCreationStartBeforeFirstUpdateAndNextFrameForObjectsMadeDuringAFrame) {
    auto* a = GameObject::Create("A")->AddComponent<Probe>(&rec, "A");
    EXPECT_EQ(rec.calls, (Calls{"A.Awake", "A.OnEnable"}));  // at once, before any frame

    // Creates B while frame 0 is in its update phase; the guard keeps later frames from making
    // another. B's Awake and OnEnable run inside AddComponent, so they are recorded before "B
    // created".
    a->onUpdate = [this](Probe& self) {
        if (Time::frameCount() != 0) return;
        GameObject::Create("B")->AddComponent<Probe>(&rec, "B");
        self.rec->Add("B created");
    };
    Step();
    EXPECT_EQ(rec.calls, (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake", "B.OnEnable",
                                "B created", "A.LateUpdate"}));  // B neither starts nor updates in frame 0
    rec.Clear();
    Step();
    // B's pending Start runs ahead of the whole update phase, so it even precedes A.Update. All
    // updates then come before the first LateUpdate.
    EXPECT_EQ(rec.calls, (Calls{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesAndStartsWhenActivated) {
    GameObject* g = GameObject::Create("G");
    // The object must be inactive before the probe is added: on an active one, Awake would run
    // inside AddComponent. Here it is held back until SetActive(true), and Start until the frame
    // after that.
    g->SetActive(false);
    g->AddComponent<Probe>(&rec, "P");
    Step(2);
    EXPECT_TRUE(rec.calls.empty());
    g->SetActive(true);
    EXPECT_EQ(rec.calls, (Calls{"P.Awake", "P.OnEnable"}));
    Step();
    EXPECT_EQ(Only("P.Start").size(), 1u);
    g->SetActive(false);
    Step();
    EXPECT_EQ(rec.calls.back(), "P.OnDisable");  // no Update while inactive
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenResolveToNone) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* victim = parent->AddComponent<Probe>(&rec, "V");
    child->AddComponent<Probe>(&rec, "C");
    auto* killer = GameObject::Create("K")->AddComponent<Probe>(&rec, "K");
    Handle<GameObject> hp(parent), hc(child);
    Handle<Component> hv(victim);
    EXPECT_EQ(hv.Live(), victim);
    EXPECT_EQ(Live(child), child);
    bool aliveAfterDestroy = false, markedAfterDestroy = false, liveAfterDestroy = true;
    // The first Step is frame 0, which gets the Start calls out of the way and is then cleared
    // from the record. The destruction happens in frame 1, in the middle of the update phase.
    killer->onUpdate = [&](Probe&) {
        if (Time::frameCount() != 1) return;
        Destroy(parent);
        aliveAfterDestroy = hp.IsValid() && hc.IsValid();  // still there for the rest of the frame
        // Marking is immediate and spreads from the parent to its child and to its own component.
        markedAfterDestroy = child->IsDestroying() && victim->IsDestroying();
        // ...but no longer live, for the code that must treat it as gone at once.
        liveAfterDestroy = hp.Live() || hc.Live() || hv.Live() || Live(victim);
    };
    Step();
    rec.Clear();
    // V was created before K, so it has already updated when K destroys its parent. That is why
    // V.Update is in the record below but V.LateUpdate is not.
    Step();
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_TRUE(markedAfterDestroy);
    EXPECT_FALSE(liveAfterDestroy);
    EXPECT_FALSE(hp || hc || hv);
    // A marked object gets no more per-frame calls; its children go first in the sweep.
    EXPECT_EQ(Only("V."), (Calls{"V.Update", "V.OnDisable", "V.OnDestroy"}));
    // If C.OnDestroy were missing, find would return end, which is not less than the other
    // position, so the check fails in that case too.
    EXPECT_LT(std::find(rec.calls.begin(), rec.calls.end(), "C.OnDestroy"),
              std::find(rec.calls.begin(), rec.calls.end(), "V.OnDestroy"));
    EXPECT_EQ(GetEngine().FindObject("Parent"), nullptr);

    // A slot reused by a new object does not revive the old handle.
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(hp);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDestroyedUnlessAsked) {
    GameObject* off = GameObject::Create("Off");
    auto* first = off->AddComponent<Host>();
    off->SetActive(false);
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Host>();
    auto* live = GameObject::Create("Live")->AddComponent<Host>();
    // No Step follows, so Doomed still exists during the searches; the mark alone must hide it.
    Destroy(doomed);

    EXPECT_EQ(GetEngine().FindObjectOfType<Host>(), live);
    // With true the inactive object counts as well, and its Host, the first one created, is
    // returned.
    EXPECT_EQ(GetEngine().FindObjectOfType<Host>(true), first);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Host>().size(), 1u);
    EXPECT_EQ(GetEngine().FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.localPosition = {10, 0, 1};
    parent->transform.localRotation = 90;
    parent->transform.localScale = {2, 2};
    GameObject* a = GameObject::Create("A");
    a->transform.localPosition = {12, 0, 3};
    a->transform.localRotation = 30;
    GameObject* b = GameObject::Create("B");
    b->transform.localPosition = {1, 0, 0};

    // By default the world placement is kept and the local values are worked out anew. The offset
    // from the parent is (2, 0); turned back by 90 degrees it is (0, -2), and divided by the scale
    // of 2 it is (0, -1).
    a->SetParent(parent);
    Vec3 wa = a->transform.Position();
    EXPECT_NEAR(wa.x, 12, 1e-4);
    EXPECT_NEAR(wa.y, 0, 1e-4);
    EXPECT_NEAR(wa.z, 3, 1e-4);
    EXPECT_NEAR(a->transform.Rotation(), 30, 1e-4);
    EXPECT_NEAR(a->transform.LossyScale().x, 1, 1e-5);
    EXPECT_NEAR(a->transform.localPosition.y, -1, 1e-4);  // 2 units right of the parent = 1 unit along its -y

    b->SetParent(parent, false);
    // In numbers: (1, 0) doubled is (2, 0), rotated it is (0, 2), and added to the parent's (10,
    // 0) it gives (10, 2).
    Vec3 wb = b->transform.Position();  // local (1, 0) rotated 90 and doubled
    EXPECT_NEAR(wb.x, 10, 1e-4);
    EXPECT_NEAR(wb.y, 2, 1e-4);

    a->SetParent(nullptr);
    EXPECT_NEAR(a->transform.localPosition.x, 12, 1e-4);
    EXPECT_EQ(a->Parent(), nullptr);
    parent->SetParent(b);  // would make a cycle: refused
    EXPECT_EQ(parent->Parent(), nullptr);
}

TEST_F(LifecycleTest, SiblingOrderFollowsCreationAndSetSiblingIndex) {
    GameObject* root = GameObject::Create("Root");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
    auto names = [&] {
        std::string s;
        for (auto& ch : root->Children()) s += ch->name;
        return s;
    };
    EXPECT_EQ(names(), "abcd");
    root->FindChild("d")->SetSiblingIndex(0);
    EXPECT_EQ(names(), "dabc");
    root->FindChild("d")->SetAsLastSibling();
    EXPECT_EQ(names(), "abcd");
    // The index counts positions after the move: without a the list is "bcd", and a put in at 2
    // gives "bcad".
    root->FindChild("a")->SetSiblingIndex(2);
    EXPECT_EQ(names(), "bcad");
    EXPECT_EQ(root->FindChild("a")->SiblingIndex(), 2);
    GameObject::Create("x", root->FindChild("c"));
    EXPECT_EQ(root->FindChild("c/x")->name, "x");
    EXPECT_EQ(root->FindChild("c/y"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadIsAppliedAtTheEndOfTheFrameAndKeepsObjectsMarkedToSurvive) {
    int builds = 0;
    AddScene("Other", 1, [&](Scene&) {
        ++builds;
        GameObject::Create("Built");
    });
    GameObject* kept = GameObject::Create("Kept");
    GameObject* keptChild = GameObject::Create("KeptChild", kept);
    keptChild->AddComponent<Probe>(&rec, "KC");
    GameObject* lost = GameObject::Create("Lost");
    lost->AddComponent<Probe>(&rec, "L");
    DontDestroyOnLoad(keptChild);  // keeps its whole root
    Handle<GameObject> hk(kept), hl(lost);

    auto* trigger = GameObject::Create("Trigger")->AddComponent<Probe>(&rec, "T");
    bool lostAliveAfterRequest = false;
    // The trigger belongs to the old scene and goes away with it. The request only notes the new
    // scene, so Lost must still be valid right after it, within the same update.
    trigger->onUpdate = [&](Probe&) {
        if (Time::frameCount() != 0) return;
        GetEngine().Scenes().LoadScene(1);
        lostAliveAfterRequest = hl.IsValid();
    };
    Step();
    EXPECT_TRUE(lostAliveAfterRequest);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene()->Name(), "Other");
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(hl);
    EXPECT_TRUE(hk);
    EXPECT_EQ(rec.Count("L.OnDestroy"), 1u);
    EXPECT_EQ(rec.Count("KC.OnDestroy"), 0u);
    EXPECT_NE(GetEngine().FindObject("Built"), nullptr);
    rec.Clear();
    Step();
    // There is no second Awake or Start: the kept component was carried over, not rebuilt. Nothing
    // from Lost or Trigger is left.
    EXPECT_EQ(rec.calls, (Calls{"KC.Update", "KC.LateUpdate"}));  // the kept object goes on running

    // An unknown scene name is refused at once by the return value, and the log names it.
    EXPECT_FALSE(GetEngine().Scenes().LoadScene("Missing"));
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(LifecycleTest, AppEventsReachActiveComponentsAndQuitRunsOnce) {
    struct Listener : Component {
        int pauses = 0, quits = 0;
        void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
        void OnApplicationQuit() override { ++quits; }
    };
    auto* on = GameObject::Create("On")->AddComponent<Listener>();
    GameObject* offObj = GameObject::Create("Off");
    auto* off = offObj->AddComponent<Listener>();
    offObj->SetActive(false);
    // Both events are delivered inside these calls, so no Step is needed before the counts are
    // checked.
    GetEngine().SendApplicationPause(true);
    GetEngine().Quit();
    GetEngine().Quit();
    EXPECT_EQ(on->pauses, 1);
    EXPECT_EQ(on->quits, 1);
    EXPECT_EQ(off->pauses + off->quits, 0);
    EXPECT_TRUE(GetEngine().QuitRequested());
}

// The app paused as a phone pauses it (a full-screen ad up, the window minimised): the scenes and their
// clocks stand still, only what runs outside the game goes on, and work dispatched meanwhile runs on
// resume, in order, after the events that ended the pause.
TEST_F(LifecycleTest, APausedAppStandsStillAndRunsDispatchedWorkAfterItsResume) {
    struct Outside : Component {
        CallRecorder* rec = nullptr;
        double real = 0;
        // This opts the component into updates during a pause; Counting does not, so it shows what
        // must stand still.
        bool RunsWhileAppPaused() const override { return true; }
        void Update() override { real += Time::realDeltaTime(); }
        void OnApplicationFocus(bool f) override { rec->Add(f ? "focus" : "blur"); }
    };
    struct Counting : Component {
        int frames = 0, routineFrames = 0;
        float tweened = 0;
        void Update() override { ++frames; }
        // The endless loop is fine because each pass suspends at NextFrame, which makes the
        // counter a measure of the frames routines have seen.
        Routine Count() {
            for (;;) {
                co_await NextFrame();
                ++routineFrames;
            }
        }
    };
    auto* outside = GameObject::Create("Outside")->AddComponent<Outside>();
    outside->rec = &rec;
    GameObject* g = GameObject::Create("Game");
    auto* game = g->AddComponent<Counting>();
    game->StartRoutine(game->Count());
    Tween::Float(g, 0.f, 1.f, 1.f, [game](float v) { game->tweened = v; }).SetEase(Ease::Linear);
    // By the check below, 60 frames make one second, so the tween is about a third of the way
    // through. Were it to run on during a 60-frame pause, it would finish and fail the last check.
    Step(20);

    Engine& engine = GetEngine();
    for (bool byWindow : {false, true}) {
        SCOPED_TRACE(byWindow ? "window minimised" : "full-screen ad");
        // Taken afresh in each pass, because the game has moved on since the first pause.
        const int frames = game->frames, routineFrames = game->routineFrames;
        const float tweened = game->tweened;
        const double scaled = Time::time(), unscaled = Time::unscaledTime(), real = outside->real;
        const double sinceStart = Time::realtimeSinceStartup();
        rec.Clear();
        byWindow ? engine.SetWindowHidden(true) : engine.SetCoveredByOverlay(true);
        engine.SendApplicationFocus(false);
        engine.DispatchToMain([this] { rec.Add("first"); });
        // This work dispatches more work while it runs. The third entry must follow the second in
        // the same frame, not wait for another one.
        engine.DispatchToMain([this, &engine] {
            rec.Add("second");
            engine.DispatchToMain([this] { rec.Add("third"); });
        });
        Step(60);
        EXPECT_EQ(game->frames, frames);
        EXPECT_EQ(game->routineFrames, routineFrames);
        EXPECT_EQ(game->tweened, tweened);
        EXPECT_EQ(Time::time(), scaled);
        EXPECT_EQ(Time::unscaledTime(), unscaled);
        EXPECT_NEAR(outside->real - real, 1.0, 1e-6) << "the ad view counts real time";
        EXPECT_NEAR(Time::realtimeSinceStartup() - sinceStart, 1.0, 1e-6) << "real time is real";
        EXPECT_EQ(rec.calls, (Calls{"blur"}));

        engine.SendApplicationFocus(true);
        byWindow ? engine.SetWindowHidden(false) : engine.SetCoveredByOverlay(false);
        EXPECT_EQ(rec.calls, (Calls{"blur", "focus"})) << "nothing runs before the next frame";
        // One frame runs the waiting work and moves the game on by a single frame; the 60 missed
        // frames are not caught up.
        Step();
        EXPECT_EQ(rec.calls, (Calls{"blur", "focus", "first", "second", "third"}));
        EXPECT_EQ(game->frames, frames + 1);
        // With no pause in force, dispatching from here runs the work inside the call, without
        // waiting for a frame.
        engine.DispatchToMain([this] { rec.Add("at once"); });
        EXPECT_EQ(rec.calls.back(), "at once");
    }
    EXPECT_GT(game->tweened, 0.f);
    EXPECT_LT(game->tweened, 1.f) << "the tween resumed where it stood";
}

}  // namespace
}  // namespace pf::testing
