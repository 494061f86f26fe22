#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../shell/home_scene_fixture.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "gameplay/top_panel.h"
#include "platform/ads/local_ad_view.h"
#include "popups/popup_system.h"
#include "tiles/game_board.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"

namespace pf::testing {
namespace {

// Every scene, brought up in the phone's shape and then resized live to each size of the table (both
// orientations, from a small window to a large desktop): nothing a player needs overlaps, leaves the
// screen or hides under the banner strip.
const Size2 kSizes[] = {{480, 640}, {540, 960}, {768, 1024}, {1280, 720}, {1920, 1080}, {1080, 2400}, {1000, 1000}};

// Screen rectangles: x, y of the top-left corner, y down.
struct Box {
    std::string name;
    Rect r;
};

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 1;  // shared edges are fine
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

class SceneLayoutTest : public HomeSceneFixture {
  protected:
    Size2 Screen() const { return engine->GetGraphics().ScreenSize(); }
    void Resize(Size2 size) {
        engine->GetGraphics().SetScreenSize(size.w, size.h);
        Step(2);  // the fits run in the frame after the change
    }
    Box On(const std::string& name) const { return On(name, Find(name)); }
    Box On(const std::string& name, GameObject* g) const {
        EXPECT_NE(g, nullptr) << name;
        Vec2 c[4];
        if (!g || !UILayout::ScreenCorners(g, c)) {
            ADD_FAILURE() << name << " is not laid out";
            return {name, {}};
        }
        const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        return {name, {x0, y0, x1 - x0, y1 - y0}};
    }
    // The strip at the bottom of the screen where the banner shows (game canvases share one scale).
    Box BannerStrip(const std::string& canvasName) const {
        GameObject* g = Find(canvasName);
        EXPECT_NE(g, nullptr) << canvasName;
        const float scale = g ? g->GetComponent<Canvas>()->ScaleFactor() : 1;
        const float h = LocalAdView::kBannerHeight * scale;
        return {"banner", {0, float(Screen().h) - h, float(Screen().w), h}};
    }
    void ExpectOnScreen(const Box& b) const {
        const Size2 s = Screen();
        EXPECT_GE(b.r.x, -1) << b.name;
        EXPECT_GE(b.r.y, -1) << b.name;
        EXPECT_LE(b.r.x + b.r.w, float(s.w) + 1) << b.name;
        EXPECT_LE(b.r.y + b.r.h, float(s.h) + 1) << b.name;
    }
    // The theme's picture covers the whole view without distortion, and a landscape window gets the
    // theme's wide picture (the portrait one would be a magnified band).
    void ExpectBackgroundCovers() const {
        GameObject* g = Find("Background");
        ASSERT_NE(g, nullptr);
        auto* background = g->GetComponent<SpriteRenderer>();
        Camera* camera = Camera::Main();
        ASSERT_TRUE(background && background->sprite && camera);
        const Vec2 scale = background->transform().LossyScale();
        EXPECT_NEAR(scale.x, scale.y, 1e-4f * std::fabs(scale.y)) << "aspect kept";
        const Size2 s = Screen();
        const Vec2 art = background->sprite->WorldSize();
        EXPECT_EQ(art.x > art.y, s.w > s.h) << "the picture drawn for the window's shape";
        const Vec2 a = camera->WorldToScreenPoint(background->transform().Position() +
                                                  Vec3{-art.x * scale.x / 2, art.y * scale.y / 2, 0});
        const Vec2 b = camera->WorldToScreenPoint(background->transform().Position() +
                                                  Vec3{art.x * scale.x / 2, -art.y * scale.y / 2, 0});
        EXPECT_LE(std::min(a.x, b.x), 1.f);
        EXPECT_LE(std::min(a.y, b.y), 1.f);
        EXPECT_GE(std::max(a.x, b.x), float(s.w) - 1);
        EXPECT_GE(std::max(a.y, b.y), float(s.h) - 1);
    }
    void ExpectApart(const std::vector<Box>& boxes) const {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i].r, boxes[j].r)) << boxes[i].name << " overlaps " << boxes[j].name;
    }
};

std::string Name(Size2 s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

TEST_F(SceneLayoutTest, HomeStaysWholeAfterEveryResizeAndItsTabViewsSitAboveTheBar) {
    LoadHome();
    for (Size2 size : kSizes) {
        SCOPED_TRACE(Name(size));
        Resize(size);
        std::vector<Box> boxes;
        for (const char* name :
             {"TopBar", "Title", "ButtonGoldPig", "PlayButton", "MinigameButton", "FreeCoinButton", "BottomBar"})
            boxes.push_back(On(name));
        for (const Box& b : boxes) ExpectOnScreen(b);
        boxes.push_back(BannerStrip("Canvas"));
        ExpectApart(boxes);
        ExpectBackgroundCovers();
    }
    // The daily bonus and the themes, opened from the tabs and resized while up: whole, between the
    // top of the screen and the tab bar, with the bar's tabs still uncovered.
    for (const char* tab : {"TabDailyBonus", "TabTheme"}) {
        Resize({540, 960});
        Tap(tab);
        Step(60);
        for (Size2 size : kSizes) {
            SCOPED_TRACE(std::string(tab) + " " + Name(size));
            Resize(size);
            PopupBase* popup = PopupSystem::Instance()->GetCurrenPopup();
            ASSERT_NE(popup, nullptr);
            GameObject* panel = popup->gameObject()->FindChild("Main");
            if (!panel) panel = popup->gameObject()->FindChild("Panel");
            ASSERT_NE(panel, nullptr);
            Vec2 c[4];
            ASSERT_TRUE(UILayout::ScreenCorners(panel, c));
            const Box dialog{"dialog", {c[1].x, c[1].y, c[3].x - c[1].x, c[3].y - c[1].y}};
            ExpectOnScreen(dialog);
            ExpectApart({dialog, On("BottomBar")});
        }
        Tap("TabHome");
        Step(60);
    }
}

TEST_F(SceneLayoutTest, PlayKeepsTheBoardBetweenThePanelsAfterEveryResize) {
    LoadHome();
    // Level 59: small clusters on a large grid with an empty column.
    Data().userStatus.level = 59;
    GamePlayState::Pause();
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("GamePlayScene"));
    StepSeconds(3);  // the tiles fly in
    for (Size2 size : kSizes) {
        SCOPED_TRACE(Name(size));
        Resize(size);
        ExpectBackgroundCovers();
        const Box top = On("TopPanel");
        std::vector<Box> bottom;
        // Each caption stays under its own button, in a row under the board as in a column beside it.
        for (const char* name : {"BoosterSwapTex", "BoosterShuffle", "BoosterFindMatch"}) {
            const Box button = On(name);
            GameObject* g = Find(name);
            const Box caption = On(std::string(name) + " caption", g ? g->FindChild("Caption") : nullptr);
            EXPECT_NEAR(caption.r.x + caption.r.w / 2, button.r.x + button.r.w / 2, 2) << name;
            const float captionMiddle = caption.r.y + caption.r.h / 2, buttonBottom = button.r.y + button.r.h;
            EXPECT_GT(captionMiddle, buttonBottom - button.r.h / 4) << name << ": on the button's lower edge";
            EXPECT_LT(captionMiddle, buttonBottom + button.r.h / 4) << name;
            // The two as one: clear of the other boosters, the board, the banner and the top panel.
            const float x0 = std::min(button.r.x, caption.r.x), y0 = std::min(button.r.y, caption.r.y);
            const float x1 = std::max(button.r.x + button.r.w, caption.r.x + caption.r.w);
            const float y1 = std::max(buttonBottom, caption.r.y + caption.r.h);
            bottom.push_back({name, {x0, y0, x1 - x0, y1 - y0}});
        }
        for (const Box& b : bottom) ExpectOnScreen(b);
        ExpectOnScreen(top);
        bottom.push_back(BannerStrip("Canvas"));
        bottom.push_back(top);
        ExpectApart(bottom);

        // Every tile clear of both panels and inside the window; the board centred across it.
        GameBoard* board = GameBoard::Current();
        Camera* camera = Camera::Main();
        ASSERT_TRUE(board && camera);
        float left = 1e9f, right = -1e9f;
        int tiles = 0;
        const float half = board->spacing * 0.45f;
        for (const auto& column : board->GetTiles())
            for (TileController* t : column) {
                if (!t) continue;
                ++tiles;
                const Vec3 p = t->transform().Position();
                const Vec2 a = camera->WorldToScreenPoint({p.x - half, p.y + half, 0});
                const Vec2 b = camera->WorldToScreenPoint({p.x + half, p.y - half, 0});
                const Box tile{"tile", {a.x, a.y, b.x - a.x, b.y - a.y}};
                ExpectOnScreen(tile);
                for (const Box& panel : bottom) ASSERT_FALSE(Overlap(tile.r, panel.r)) << "tile under " << panel.name;
                left = std::min(left, a.x);
                right = std::max(right, b.x);
            }
        ASSERT_GT(tiles, 0);
        EXPECT_NEAR(left, float(Screen().w) - right, 2 + 0.02f * float(Screen().w)) << "off centre";
    }
}

// Stars fly to the star bar's left end (plus the share collected): after a resize, to where the bar is
// now, not where it was when the first star flew.
TEST_F(SceneLayoutTest, StarsFlyToTheStarBarWhereItIsAfterAResize) {
    LoadHome();
    Data().userStatus.level = 12;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("GamePlayScene"));
    StepSeconds(3);
    auto* panel = engine->FindObjectOfType<TopPanelView>();
    ASSERT_NE(panel, nullptr);
    auto barLeft = [&] {
        Vec3 c[4];
        EXPECT_TRUE(UILayout::WorldCorners(panel->starProgressImage->gameObject(), c));
        return (c[0] + c[1]) * 0.5f;
    };
    panel->collectedStarAmount = 0;
    for (Size2 size : {Size2{540, 960}, Size2{1280, 720}, Size2{480, 640}}) {
        SCOPED_TRACE(Name(size));
        Resize(size);
        const Vec3 target = panel->GetCollectStarPosition(), bar = barLeft();
        EXPECT_NEAR(target.x, bar.x, 1e-3f);
        EXPECT_NEAR(target.y, bar.y, 1e-3f);
    }
}

TEST_F(SceneLayoutTest, PuzzleChoiceAndBoardStayWholeAfterEveryResize) {
    LoadHome();
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("MinigameScene"));
    Step(10);
    for (Size2 size : kSizes) {
        SCOPED_TRACE(Name(size));
        Resize(size);
        const Box panel = On("ChooserPanel");
        const Box hard = On("ChooseHard");
        for (const Box& b : {panel, hard, On("Title"), On("BackButton"), On("RestartButton")}) ExpectOnScreen(b);
        EXPECT_TRUE(hard.r.y >= panel.r.y && hard.r.y + hard.r.h <= panel.r.y + panel.r.h) << "Hard outside its panel";
        ExpectApart({panel, On("Title"), On("BackButton"), On("RestartButton"), BannerStrip("Canvas")});
        // The tray the pieces slide on, in the world: inside the window, narrow ones too.
        GameObject* tray = Find("Tray");
        ASSERT_TRUE(tray && Camera::Main());
        const Rect w = tray->GetComponent<SpriteRenderer>()->WorldBounds();
        const Vec2 a = Camera::Main()->WorldToScreenPoint({w.x, w.y + w.h, 0});
        const Vec2 b = Camera::Main()->WorldToScreenPoint({w.x + w.w, w.y, 0});
        ExpectOnScreen({"tray", {a.x, a.y, b.x - a.x, b.y - a.y}});
    }
}

}  // namespace
}  // namespace pf::testing
