#include <gtest/gtest.h>

#include <string>

#include "data/access_options.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/booster_change_picture.h"
#include "presentation/art/game_art.h"
#include "presentation/tile_match_effect.h"
#include "tests/gameplay/play_scene_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// The easier-to-see options in the real play scene.
class AccessPlay : public testing::PlaySceneFixture {
protected:
    void Start(int level) {
        StartAtLevel(level);
        ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
        Step();
    }
    template <typename F>
    void EachTile(F f) {
        GameBoard* board = GameBoard::Current();
        ASSERT_NE(board, nullptr);
        int seen = 0;
        for (const auto& column : board->GetTiles())
            for (TileController* t : column)
                if (t) {
                    f(*t);
                    ++seen;
                }
        ASSERT_GT(seen, 0);
    }
    static std::string PictureName(const TileController& t) {
        return t.pictureRenderer && t.pictureRenderer->sprite ? t.pictureRenderer->sprite->name : "";
    }
};

TEST_F(AccessPlay, CornerMarksShowEachTilesNumberWhileTheOptionIsOn) {
    Start(4);
    EachTile([](TileController& t) { EXPECT_FALSE(t.gameObject()->FindChild("Mark")->ActiveSelf()); });
    // Turned on in the middle of a level, the tiles on the board are marked at once.
    AccessOptions::SetFlag(AccessOptions::kTileMarks, true);
    Step();
    EachTile([](TileController& t) {
        GameObject* mark = t.gameObject()->FindChild("Mark");
        ASSERT_TRUE(mark->ActiveSelf());
        EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->sprite, GameArt::TileMark(t.id));
    });
    // The mark follows the picture id, which a shuffle may change.
    TileController* first = nullptr;
    EachTile([&](TileController& t) {
        if (!first) first = &t;
    });
    first->SetId(first->id + 1);
    Step();
    EXPECT_EQ(first->gameObject()->FindChild("Mark")->GetComponent<SpriteRenderer>()->sprite,
              GameArt::TileMark(first->id));
    AccessOptions::SetFlag(AccessOptions::kTileMarks, false);
    Step();
    EachTile([](TileController& t) { EXPECT_FALSE(t.gameObject()->FindChild("Mark")->ActiveSelf()); });
}

TEST_F(AccessPlay, ColourSafeTilesReplaceThePackTurnsAndSurviveThePictureSwap) {
    Start(4);
    const std::string usual = "tile_" + std::to_string(UserData::current->decorData.tilePackIndex % GameArt::ColourSafePack());
    EachTile([&](TileController& t) { EXPECT_EQ(PictureName(t).rfind(usual + "_", 0), 0u) << PictureName(t); });

    AccessOptions::SetFlag(AccessOptions::kColourSafeTiles, true);
    Start(4);
    const std::string safe = "tile_" + std::to_string(GameArt::ColourSafePack()) + "_";
    EachTile([&](TileController& t) {
        EXPECT_EQ(PictureName(t), safe + std::to_string(t.id));
    });
    // The picture swap still turns every tile over and still counts the pack on, but the pictures it
    // shows stay the colour-safe ones.
    const int index = UserData::current->decorData.tilePackIndex;
    auto* swap = GetEngine().FindObjectOfType<BoosterChangePicture>();
    ASSERT_NE(swap, nullptr);
    swap->OnClick();
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    EXPECT_EQ(UserData::current->decorData.tilePackIndex, index + 1);
    EachTile([&](TileController& t) { EXPECT_EQ(PictureName(t), safe + std::to_string(t.id)); });
}

TEST_F(AccessPlay, LargerTilesLetTheBoardTakeMoreOfTheWindow) {
    Start(12);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float usual = camera->orthographicSize;
    AccessOptions::SetFlag(AccessOptions::kLargerTiles, true);
    Step();
    const float larger = camera->orthographicSize;
    // A smaller view of the same board: every tile drawn larger, by this much.
    EXPECT_LT(larger, usual * 0.97f);
    std::printf("tiles drawn %.0f%% larger with the option\n", double((usual / larger - 1) * 100));
    // The whole board still fits the view.
    const float halfW = larger * camera->Aspect(), halfH = larger;
    const Vec3 c = camera->transform().Position();
    EachTile([&](TileController& t) {
        const Vec3 p = t.transform().Position();
        EXPECT_LE(std::fabs(p.x - c.x) + 0.43f, halfW);
        EXPECT_LE(std::fabs(p.y - c.y) + 0.43f, halfH);
    });
    // A path round the outside ring is still drawn inside the view, clear of the tiles.
    auto* effect = GetEngine().FindObjectOfType<TileMatchEffect>();
    ASSERT_NE(effect, nullptr);
    GameBoard* board = GameBoard::Current();
    Match ring;
    ring.AddLocation(0, 0);
    ring.AddLocation(-1, 0);
    ring.AddLocation(-1, board->GetHeight() - 1);
    ring.AddLocation(0, board->GetHeight() - 1);
    for (SpriteRenderer* piece : effect->CreateMatchLine(ring, true)) {
        const Rect r = piece->WorldBounds();
        EXPECT_GE(r.x, c.x - halfW);
        EXPECT_LE(r.x + r.w, board->GetPosition(0, 0).x) << "left of the first column";
    }
    AccessOptions::SetFlag(AccessOptions::kLargerTiles, false);
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, usual);
}

}  // namespace
}  // namespace pf
