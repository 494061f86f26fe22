/*
 * Exercises SingletonComponent through two small managers, one kept across scene loads and one
 * bound to its scene. The tests obtain the instance through Instance() or AddComponent, then end
 * it through Destroy, a duplicate or a scene load. Afterwards they ask IsInstanceExisting and
 * IsInstanceDestroyed what the class still believes. Destruction and requested loads complete in a
 * frame step, so StepFrames(1) separates what holds at once from what holds after the sweep.
 */
#include "core/singleton_component.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"

namespace pf {
namespace {

class KeptManager : public SingletonComponent<KeptManager> {
public:
    int awakeCount = 0;
    void Awake() override {
        // This override replaces the base Awake, so the base version must be called by hand or its
        // work on the singleton would be skipped.
        SingletonComponent::Awake();
        ++awakeCount;
    }
};

class SceneBoundManager : public SingletonComponent<SceneBoundManager> {
public:
    // Passing false turns off keeping the object across scene loads, which KeptManager leaves at
    // its default.
    SceneBoundManager() : SingletonComponent(false) {}
};

// Asks for the singleton from its own Awake, before the singleton's object woke.
class EarlyAsker : public Component {
public:
    void Awake() override { seen = SceneBoundManager::Instance(); }
    SceneBoundManager* seen = nullptr;
};

struct SingletonComponentTest : ::testing::Test {
    Engine engine;
    SingletonComponentTest() {
        engine.Scenes().Register("A", 0, [](Scene&) {});
        engine.Scenes().Register("B", 1, [](Scene&) {});
        engine.Scenes().LoadSceneNow("A");
    }
};

TEST_F(SingletonComponentTest, InstanceCreatesAnObjectNamedAfterTheTypeAndKeepsItAcrossLoads) {
    KeptManager* m = KeptManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name, "KeptManager");
    // Instance() returns a component that has already woken, and woken just once.
    EXPECT_EQ(m->awakeCount, 1);
    EXPECT_TRUE(KeptManager::IsInstanceExisting());
    EXPECT_FALSE(KeptManager::IsInstanceDestroyed());
    EXPECT_EQ(KeptManager::Instance(), m);

    engine.Scenes().LoadScene("B");
    engine.StepFrames(1);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "B");
    EXPECT_EQ(KeptManager::Instance(), m);
    // The object survives the load because it lives in the persistent scene rather than in the
    // active one.
    EXPECT_EQ(m->gameObject()->GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(SingletonComponentTest, ASecondCopyDestroysItsObjectAndLeavesTheFirstRegistered) {
    GameObject* first = GameObject::Create("first");
    auto* a = first->AddComponent<KeptManager>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<KeptManager>();
    // The duplicate is marked for destruction as soon as it is added, while its object stays
    // around until the next frame step.
    EXPECT_TRUE(second->IsDestroying());
    engine.StepFrames(1);
    EXPECT_EQ(KeptManager::Instance(), a);
    // The duplicate's end does not make the live one look gone.
    EXPECT_TRUE(KeptManager::IsInstanceExisting());
    EXPECT_FALSE(KeptManager::IsInstanceDestroyed());
    EXPECT_EQ(engine.FindObject("second"), nullptr);
}

TEST_F(SingletonComponentTest, InstanceFindsAnExistingComponentInsteadOfCreatingOne) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    auto* m = holder->AddComponent<KeptManager>();  // not awake yet: its object is inactive
    holder->SetActive(true);
    EXPECT_EQ(KeptManager::Instance(), m);
    // Had Instance() created its own object, that object would carry the type's name, so its
    // absence confirms that the holder's component was used.
    EXPECT_EQ(engine.FindObject("KeptManager"), nullptr);
}

TEST_F(SingletonComponentTest, ADestroyedInstanceCountsAsAbsentAndIsReplaced) {
    KeptManager* m = KeptManager::Instance();
    Destroy(m->gameObject());
    engine.StepFrames(1);
    // Both flags are checked because they answer different questions: one says that an instance
    // was lost, the other that one is present now.
    EXPECT_TRUE(KeptManager::IsInstanceDestroyed());
    EXPECT_FALSE(KeptManager::IsInstanceExisting());

    KeptManager* again = KeptManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(KeptManager::IsInstanceDestroyed());
    EXPECT_TRUE(KeptManager::IsInstanceExisting());
}

TEST_F(SingletonComponentTest, ACopyMadeWhileTheOldOneAwaitsTheSweepIsNotADuplicate) {
    KeptManager* old = KeptManager::Instance();
    Destroy(old->gameObject());
    // The old object is marked but not yet swept here. Instance() must pass over it, and the new
    // copy must not take it for a live rival and destroy itself.
    KeptManager* fresh = KeptManager::Instance();
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->gameObject()->IsDestroying());
    engine.StepFrames(1);
    // The sweep of the old object must not clear the registration that now belongs to the new one.
    EXPECT_EQ(KeptManager::Instance(), fresh);
    EXPECT_TRUE(KeptManager::IsInstanceExisting());
}

TEST_F(SingletonComponentTest, WithoutKeepAcrossScenesTheInstanceEndsWithItsScene) {
    SceneBoundManager* m = SceneBoundManager::Instance();
    // The object is created in the active scene, so loading "B" ends it along with scene "A".
    EXPECT_EQ(m->gameObject()->GetScene(), engine.Scenes().ActiveScene());
    engine.Scenes().LoadScene("B");
    engine.StepFrames(1);
    EXPECT_TRUE(SceneBoundManager::IsInstanceDestroyed());
    SceneBoundManager* next = SceneBoundManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject()->GetScene()->Name(), "B");
}

TEST_F(SingletonComponentTest, AComponentFoundBeforeItWokeRegistersOnce) {
    GameObject* g = GameObject::Create("pair");
    g->SetActive(false);
    auto* asker = g->AddComponent<EarlyAsker>();
    auto* m = g->AddComponent<SceneBoundManager>();
    g->SetActive(true);  // EarlyAsker wakes first and finds m
    EXPECT_EQ(asker->seen, m);
    // `m` is registered through the early lookup and then runs its own Awake. If that Awake
    // mistook the existing registration for another copy, it would destroy the object both
    // components share.
    EXPECT_FALSE(g->IsDestroying());
    EXPECT_EQ(SceneBoundManager::Instance(), m);
}

TEST(TypeNameTest, NamesAreReadableAndUnqualified) {
    EXPECT_EQ(TypeNameOf<KeptManager>(), "KeptManager");
    EXPECT_EQ(TypeNameOf<Engine>(), "Engine");
    EXPECT_EQ(TypeNameOf<int>(), "int");
}

}  // namespace
}  // namespace pf
