/*
 * Runs a failed pair, a match, the board's entrance and a dialog with the reduced motion flag set,
 * and checks frame by frame that things stay where they are while they fade. The fixture lays out
 * a small fixed board, creates the effects and sets the flag last; a test then selects tiles or
 * plays an effect, steps the engine and compares positions with the ones expected at rest. The
 * star test also clears the flag halfway, to show that the flight comes back.
 */
#include <gtest/gtest.h>

#include "data/access_options.h"
#include "data/user_data.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_group.h"
#include "popups/popup_utility.h"
#include "presentation/audio_manager.h"
#include "presentation/board_effects.h"
#include "presentation/sound_synth.h"
#include "presentation/spawn_tile_effect.h"
#include "presentation/tile_match_effect.h"
#include "tests/tiles/board_view_fixture.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

// With reduced motion nothing on the board flies, shakes or bounces; the same things still happen
// (the path line, the stars credited and shown, the tiles revealed, the dialogs opened) in the same
// time, as fades in place.
class ReducedMotion : public testing::BoardViewFixture {
  protected:
    void SetUp() override {
        BoardViewFixture::SetUp();
        UserData::current = std::make_unique<UserData>();
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        // A rest position away from the origin, so that a camera put back to zero would fail the
        // comparison as well.
        cam->transform.localPosition = {0.5f, -0.4f, -10};
        AudioManager::Create(GameSounds::Table());
        SpawnFixed({"0123", "4567", "89ab"});
        effects = BoardEffects::Create(nullptr);
        // Set once the effects exist, so the tests hold only if an effect looks at the flag when
        // it plays.
        AccessOptions::SetFlag(AccessOptions::kReducedMotion, true);
    }
    void TearDown() override {
        UserData::current.reset();
        BoardViewFixture::TearDown();
    }
    // Finished stars stay in the pool as inactive objects, so only active ones count as on screen.
    std::vector<GameObject*> Stars() const {
        std::vector<GameObject*> out;
        for (const auto& h : effects.match->starObjectPool.objects)
            if (GameObject* g = h.Get(); g && g->ActiveSelf()) out.push_back(g);
        return out;
    }

    Camera* camera = nullptr;
    BoardEffects effects;
};

TEST_F(ReducedMotion, AMissLeavesTheCameraStill) {
    // The two 2s are walled apart by the middle row.
    SpawnFixed({"1213",
                "4444",
                "5216"});
    TileMatchManager::SelectTile(At(1, 2));
    TileMatchManager::SelectTile(At(1, 0));
    // The first comparison comes before any step, so a jump made by the click itself would show
    // too.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(camera->transform().localPosition, (Vec3{0.5f, -0.4f, -10}));
        Step();
    }
    EXPECT_FALSE(effects.match->cameraShakeRoutine);
}

TEST_F(ReducedMotion, StarsFadeOnTheirCellsAndThePathStays) {
    // Two pairs, each joined straight up its column over an empty cell: three stars a match.
    SpawnFixed({"1ab2",
                ".56.",
                "1892"});
    TileMatchManager::SelectTile(At(0, 0));
    TileMatchManager::SelectTile(At(0, 2));
    // Read before the first step: the credit comes with the click and does not wait for the stars
    // to fade.
    EXPECT_EQ(UserData::current->userStatus.starCount, 3) << "credited as before";
    EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 1u) << "the path line is drawn";
    auto stars = Stars();
    ASSERT_EQ(stars.size(), 3u);
    std::vector<Vec3> cells;
    for (GameObject* s : stars) cells.push_back(s->transform.Position());
    float lastAlpha = 1.f;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            // A star that has faded is switched off and waits for reuse, so its place no longer
            // matters.
            if (!stars[i]->ActiveSelf()) continue;
            EXPECT_EQ(stars[i]->transform.Position(), cells[i]) << "frame " << frame;
            EXPECT_FLOAT_EQ(stars[i]->transform.localRotation, 0.f);
        }
        if (stars[0]->ActiveSelf()) {
            const float a = stars[0]->GetComponent<SpriteRenderer>()->color.a;
            EXPECT_LE(a, lastAlpha);
            lastAlpha = a;
        }
    }
    EXPECT_LT(lastAlpha, 1.f) << "fading";
    Step(30);
    EXPECT_TRUE(Stars().empty()) << "gone once faded";
    // Turned off again, the next star flies to the bar as it always did.
    AccessOptions::SetFlag(AccessOptions::kReducedMotion, false);
    // A target off the stars' own cells, so a flight has to change their position.
    effects.match->starCollectPosition = {5, 5, 0};
    TileMatchManager::SelectTile(At(3, 0));
    TileMatchManager::SelectTile(At(3, 2));
    GameObject* star = Stars().front();
    const Vec3 start = star->transform.Position();
    EXPECT_FLOAT_EQ(star->GetComponent<SpriteRenderer>()->color.a, 1.f) << "a reused star is whole again";
    Step(30);
    EXPECT_NE(star->transform.Position(), start);
}

TEST_F(ReducedMotion, TilesAppearOnTheirCellsWithTheInputLockedAsLong) {
    // Noted before Play, so that it is the tile's place untouched by the effect.
    const Vec3 rest = At(3, 2)->transform().Position();
    effects.spawn->Play();
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    EXPECT_FALSE(At(3, 2)->gameObject()->ActiveSelf());
    for (int frame = 0; frame < 46; ++frame) {
        Step();
        EXPECT_NEAR(At(3, 2)->transform().Position().x, rest.x, 1e-4f);
        EXPECT_NEAR(At(3, 2)->transform().Position().y, rest.y, 1e-4f);
    }
    EXPECT_TRUE(At(3, 2)->gameObject()->ActiveSelf());
    EXPECT_TRUE(GamePlayLocker::IsLocked()) << "locked for duration + 0.3 s, as with the flight";
    // After 46 frames the lock still holds and after 49 it is gone, which pins its end to within
    // three frames.
    Step(3);
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    for (auto& child : At(3, 2)->gameObject()->Children())
        if (auto* r = child->GetComponent<SpriteRenderer>(); r && child->ActiveSelf()) {
            EXPECT_FLOAT_EQ(r->color.a, 1.f) << child->name << " fully shown";
        }
}

TEST_F(ReducedMotion, DialogsFadeInAndOutWhereTheyStand) {
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    GameObject* panel = GameObject::CreateUI("Panel", canvas);
    // Not zero, so that an animation which starts from or ends at the origin is noticed.
    panel->EnsureRect().anchoredPosition = {10, 20};
    auto* group = panel->AddComponent<UIGroup>();
    bool opened = false;
    PopupUtility::PlayBaseOpenAnimation(panel, group).OnComplete([&] { opened = true; });
    // Already transparent before any step, so the panel does not flash at full strength before it
    // fades in.
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    for (int frame = 0; frame < 12 && !opened; ++frame) {
        Step();
        EXPECT_EQ(panel->Rect()->anchoredPosition, (Vec2{10, 20}));
    }
    EXPECT_TRUE(opened) << "within the short fade";
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    bool closed = false;
    PopupUtility::PlayBaseCloseAnimation(panel, group).OnComplete([&] { closed = true; });
    Step(12);
    EXPECT_TRUE(closed);
    EXPECT_EQ(panel->Rect()->anchoredPosition, (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

}  // namespace
}  // namespace pf
