/*
 * Checks how a saved theme id and a saved tile pack index turn into pictures. ThemePool resolves
 * ids and BackgroundController puts the result on a renderer, while TileSpritePackManager picks a
 * pack whose sprites are drawn by id. Both fixtures create a fresh UserData::current, which the
 * code under test reads, and clear it again before the engine is torn down.
 */
#include <gtest/gtest.h>

#include "data/user_data.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/background_controller.h"
#include "presentation/theme_pool.h"
#include "presentation/tile_sprite_pack_manager.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// Each call makes a new white sprite. The tests compare pointers, so two pictures that look alike
// still count as different.
std::shared_ptr<Sprite> Picture(int w, int h) {
    std::vector<uint32_t> px(std::size_t(w * h), 0xFFFFFFFFu);
    return Sprite::Create(Texture::FromPixels(w, h, px.data()));
}

TEST(ThemePool, FirstOfADuplicateIdWinsAndIsLoggedOnce) {
    LogCapture log;
    ThemePool pool;
    auto a = Picture(2, 2), b = Picture(2, 2);
    pool.data = {{a, a, "sea"}, {b, b, "sea"}, {b, b, "sky"}};
    // OnEnable has to run after data is filled, because it prepares the lookup by id.
    pool.OnEnable();
    ASSERT_TRUE(pool.GetThemeInfo("sea"));
    EXPECT_EQ(pool.GetThemeInfo("sea")->sprite, a);
    EXPECT_EQ(pool.GetThemeInfo("missing"), nullptr);
    int lines = 0;
    // A matching line adds 1, so the sum shows that the lookups above did not log the duplicate
    // again.
    for (auto& l : log.Lines()) lines += l.find("Theme pool duplicate ID: sea") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(ThemePool, GamePoolLeadsWithTheDefaultAndDrawsBackgroundsOnDemand) {
    auto pool = ThemePool::Game();
    ASSERT_GE(pool->data.size(), 6u);
    EXPECT_EQ(pool->data.front().id, "theme_11");
    for (auto& info : pool->data) {
        EXPECT_TRUE(info.icon) << info.id;
        EXPECT_FALSE(info.sprite) << "not drawn before it is needed";
    }
    // Looking the theme up is what draws its background; the loop above saw the same entry without
    // one.
    auto* info = pool->GetThemeInfo("theme_13");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->sprite);
}

class BackgroundTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UserData::current = std::make_unique<UserData>();
        pool = std::make_shared<ThemePool>();
        pool->data = {{first, first, "theme_11"}, {second, second, "theme_12"}};
        pool->OnEnable();
    }
    void TearDown() override {
        UserData::current.reset();
        EngineFixture::TearDown();
    }
    // The pool is assigned before the first frame runs, so the controller already has it when it
    // picks its sprite. The caller sets the saved id first and steps afterwards.
    BackgroundController* Make() {
        GameObject* g = GameObject::Create("Background");
        renderer = g->AddComponent<SpriteRenderer>();
        auto* c = g->AddComponent<BackgroundController>();
        c->themePool = pool;
        return c;
    }
    std::shared_ptr<Sprite> first = Picture(4, 8), second = Picture(4, 8);
    std::shared_ptr<ThemePool> pool;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(BackgroundTest, ShowsTheSavedThemeAndFollowsAChange) {
    UserData::current->decorData.currentThemeID = "theme_12";
    auto* c = Make();
    Step(1);
    EXPECT_EQ(BackgroundController::current, c);
    EXPECT_EQ(renderer->sprite, second);
    UserData::current->decorData.currentThemeID = "theme_11";
    // The controller is told about the new id explicitly; the sprite changes at once, with no
    // frame in between.
    BackgroundController::current->UpdateBackGroundSprite();
    EXPECT_EQ(renderer->sprite, first);
    Destroy(c->gameObject());
    // Destruction takes effect during the frame, and the static current must not keep pointing to
    // the dead controller.
    Step(1);
    EXPECT_EQ(BackgroundController::current, nullptr);
}

TEST_F(BackgroundTest, AnUnknownSavedThemeShowsTheFirstTheme) {
    UserData::current->decorData.currentThemeID = "theme_from_an_old_version";
    Make();
    Step(1);
    EXPECT_EQ(renderer->sprite, first);
    EXPECT_TRUE(log.Contains("theme_from_an_old_version"));
}

class TilePackTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UserData::current = std::make_unique<UserData>();
    }
    void TearDown() override {
        UserData::current.reset();
        EngineFixture::TearDown();
    }
};

TEST_F(TilePackTest, PackFollowsTheSavedIndexModuloThePackCount) {
    auto* manager = TileSpritePackManager::Instance();
    ASSERT_GE(manager->tileSpritePacks.size(), 6u) << "made with the game's packs";
    // Four packs keep the expected numbers fixed however many the game ships. Index 9 gives 9 % 4
    // = 1, and -1 has to wrap to 3, where plain C++ % would give -1.
    manager->tileSpritePacks.resize(4);
    const struct { int index, pack; } cases[] = {{0, 0}, {3, 3}, {4, 0}, {9, 1}, {-1, 3}};
    for (auto c : cases) {
        UserData::current->decorData.tilePackIndex = c.index;
        EXPECT_EQ(manager->GetTileSpritePack(), manager->tileSpritePacks[std::size_t(c.pack)].get())
            << c.index;
    }
}

TEST_F(TilePackTest, GamePacksDrawPicturesAndRefuseIdsOutsideThePack) {
    auto packs = TileSpritePack::GamePacks();
    ASSERT_GE(packs.size(), 6u);
    for (auto& pack : packs) EXPECT_GE(pack->Count(), 20);
    // Id 19 is the highest one that a pack of at least 20 is sure to have.
    auto sprite = packs[1]->Get(19);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(packs[1]->Get(19), sprite) << "drawn once";
    EXPECT_NE(packs[0]->Get(19), sprite);
    // Ids run from 0 to Count() - 1, so Count() is the first one past the end. Both bad ids give
    // null and a log line.
    EXPECT_EQ(packs[1]->Get(packs[1]->Count()), nullptr);
    EXPECT_EQ(packs[1]->Get(-1), nullptr);
    EXPECT_TRUE(log.Contains("is not in the pack"));
}

}  // namespace
}  // namespace pf
