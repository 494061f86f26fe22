/*
 * Drives ObjectPool against a live Engine with scene "A" loaded and scene "B" ready to replace it.
 * Template() makes prefabs whose build function counts its calls in `builds`, so a test can tell a
 * newly built object from a reused one. Tests then spawn, despawn and spawn again, and compare
 * pointers, `builds` and the queue length that the pool reports under the template's name.
 */
#include "core/object_pool.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"

namespace pf {
namespace {

struct Marker : Component {};

struct ObjectPoolTest : ::testing::Test {
    Engine engine;
    int builds = 0;
    ObjectPoolTest() {
        engine.Scenes().Register("A", 0, [](Scene&) {});
        engine.Scenes().Register("B", 1, [](Scene&) {});
        engine.Scenes().LoadSceneNow("A");
    }
    // The pool lives for the whole run, so each test uses its own template names.
    Prefab Template(const std::string& name) {
        return Prefab{name, [this](GameObject& g) {
                          ++builds;
                          // Build leaves a wrong name on purpose: finding "Star1" after Spawn
                          // shows that the template name is applied after the build function has
                          // run.
                          g.name = "renamed by build";
                          g.AddComponent<Marker>();
                      }};
    }
};

TEST_F(ObjectPoolTest, SpawnClonesUnderTheTemplateNameAndReusesDespawnedObjectsFirstInFirstOut) {
    Prefab t = Template("Star1");
    GameObject* a = ObjectPool::Spawn(t);
    GameObject* b = ObjectPool::Spawn(t);
    EXPECT_EQ(a->name, "Star1");
    EXPECT_NE(a->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(builds, 2);

    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    a->SetParent(parent);
    // Under the parent at x = 10, world x = 12 means local x = 2. Reading 12 after Despawn has
    // detached the object proves that the world position survives, not the local one.
    a->transform.SetPosition({12, 3, 0});
    ObjectPool::Despawn(a);
    ObjectPool::Despawn(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_FLOAT_EQ(a->transform.Position().x, 12);
    EXPECT_EQ(ObjectPool::QueuedCount("Star1"), 2);

    GameObject* again = ObjectPool::Spawn(t);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(again->transform.Position().x, 12);
    EXPECT_EQ(ObjectPool::Spawn(t), b);
    EXPECT_EQ(builds, 2);
}

TEST_F(ObjectPoolTest, SpawnPlacesUnderAParentOrAtAPositionAndRotation) {
    Prefab t = Template("Star2");
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {5, 5, 0};
    GameObject* a = ObjectPool::Spawn(t);
    a->transform.localPosition = {1, 2, 0};
    ObjectPool::Despawn(a);
    GameObject* under = ObjectPool::Spawn(t, parent);
    EXPECT_EQ(under->Parent(), parent);
    EXPECT_FLOAT_EQ(under->transform.Position().x, 1);  // world position kept
    // The world position stays at 1 while the parent sits at 5, so the local x becomes 1 - 5 = -4.
    EXPECT_FLOAT_EQ(under->transform.localPosition.x, -4);

    GameObject* placed = ObjectPool::Spawn(t, Vec3{7, 8, 0}, 90.0f);
    EXPECT_FLOAT_EQ(placed->transform.Position().y, 8);
    EXPECT_FLOAT_EQ(placed->transform.Rotation(), 90);
}

TEST_F(ObjectPoolTest, PrespawnFillsOnlyAPoolThatDoesNotExistYet) {
    Prefab fresh = Template("Line1");
    ObjectPool::Prespawn(fresh, 5);
    EXPECT_EQ(builds, 5);
    EXPECT_EQ(ObjectPool::QueuedCount("Line1"), 5);
    GameObject* g = ObjectPool::Spawn(fresh);
    EXPECT_EQ(g->name, "Line1");
    EXPECT_EQ(builds, 5);
    ObjectPool::Prespawn(fresh, 5);  // no top-up
    EXPECT_EQ(ObjectPool::QueuedCount("Line1"), 4);

    Prefab used = Template("Line2");
    ObjectPool::Spawn(used);
    ObjectPool::Prespawn(used, 5);
    // Five builds for Line1 plus one for the Line2 spawn. That spawn already created the pool, so
    // Prespawn adds nothing even though the queue is empty.
    EXPECT_EQ(builds, 6);
    EXPECT_EQ(ObjectPool::QueuedCount("Line2"), 0);
}

TEST_F(ObjectPoolTest, PooledObjectsLostToASceneLoadAreNotHandedOut) {
    Prefab t = Template("Fx1");
    ObjectPool::Prespawn(t, 2);
    engine.Scenes().LoadScene("B");
    // The requested load is carried out during the frame step, and the two objects pooled in scene
    // "A" go with their scene.
    engine.StepFrames(1);
    EXPECT_EQ(ObjectPool::QueuedCount("Fx1"), 0);
    GameObject* g = ObjectPool::Spawn(t);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetScene()->Name(), "B");
    // Two prespawned builds plus one new build, because neither lost object could be reused.
    EXPECT_EQ(builds, 3);
}

TEST_F(ObjectPoolTest, DespawningTwiceQueuesOnceAndForeignObjectsFileUnderTheirName) {
    Prefab t = Template("Fx2");
    GameObject* a = ObjectPool::Spawn(t);
    ObjectPool::Despawn(a);
    ObjectPool::Despawn(a);
    EXPECT_EQ(ObjectPool::QueuedCount("Fx2"), 1);
    EXPECT_EQ(ObjectPool::Spawn(t), a);
    // With a second queue entry, `a` would be handed to two users at once.
    EXPECT_NE(ObjectPool::Spawn(t), a);

    GameObject* stray = GameObject::Create("Stray1");
    ObjectPool::Despawn(stray);
    EXPECT_TRUE(ObjectPool::HasPool("Stray1"));
    // This prefab has no build function, so the object has to come from the queue filed under
    // "Stray1".
    EXPECT_EQ(ObjectPool::Spawn(Prefab{"Stray1", nullptr}), stray);
}

}  // namespace
}  // namespace pf
