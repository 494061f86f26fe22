/*
 * Checks the shared sprites built from the generated art: repeated requests return the same
 * object, sizes suit the board, stretchable pieces keep a border, and ids or indices out of range
 * have a defined result.
 */
#include "presentation/art/game_art.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(GameArt, SpritesAreMadeOnceAndSizedForTheBoard) {
    // Starts empty, so the first request below has to make the sprite.
    GameArt::ClearCache();
    auto back = GameArt::TileBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(GameArt::TileBack(), back) << "cached";
    EXPECT_NEAR(back->WorldSize().x, 0.86f, 1e-3f) << "fits inside the 0.9 cell spacing";
    EXPECT_NE(GameArt::TileBack(TileBackState::Selected), back);

    auto picture = GameArt::TilePicture(0, 0);
    ASSERT_TRUE(picture);
    EXPECT_LT(picture->WorldSize().x, back->WorldSize().x);
    // Only the pack index wraps. A picture id outside the pack, on either side, gives a null
    // sprite.
    EXPECT_EQ(GameArt::TilePicture(GameArt::TilePackCount(), 0), picture) << "pack index wraps";
    EXPECT_FALSE(GameArt::TilePicture(0, GameArt::TilePackSize(0)));
    EXPECT_FALSE(GameArt::TilePicture(0, -1));
}

TEST(GameArt, SlicedPiecesCarryTheirBorder) {
    for (auto sprite :
         {GameArt::Panel(PanelStyle::Popup), GameArt::Button(ButtonColor::Green), GameArt::BarTrack()}) {
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->border.Any());
        // Twice the left border stands for both sides, which holds while borders are symmetric.
        EXPECT_LT(sprite->border.left * 2, sprite->PixelSize().x) << "a stretchable middle remains";
        EXPECT_LT(sprite->border.top * 2, sprite->PixelSize().y);
    }
    EXPECT_FALSE(GameArt::Star()->border.Any());
}

TEST(GameArt, ThemesByIdWithTheDefaultFirst) {
    // The default theme sits at index 0, and an unknown id gives -1.
    EXPECT_EQ(GameArt::ThemeIndex("theme_11"), 0);
    EXPECT_EQ(GameArt::ThemeIndex("no_such_theme"), -1);
    auto bg = GameArt::Background(0);
    ASSERT_TRUE(bg);
    EXPECT_GT(bg->PixelSize().y, bg->PixelSize().x) << "portrait";
    auto icon = GameArt::ThemeIcon(0);
    ASSERT_TRUE(icon);
    // An icon of 98 by 120 pixels, for example, has a ratio of 0.817 and passes.
    EXPECT_NEAR(icon->PixelSize().x / icon->PixelSize().y, 0.82f, 0.01f);
}

}  // namespace
}  // namespace pf
