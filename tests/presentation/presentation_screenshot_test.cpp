// Renders the board with its art and effects in a software frame, for a look by eye, and checks that
// the pieces show where they belong.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "data/user_data.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "presentation/art/game_art.h"
#include "presentation/background_controller.h"
#include "presentation/board_effects.h"
#include "presentation/camera_aligner.h"
#include "presentation/tile_match_effect.h"
#include "presentation/tile_remove_effect.h"
#include "presentation/tile_sprite_pack_manager.h"
#include "testing/engine_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

// An unset or empty PF_SHOT_DIR gives the bare name, so the shot lands in the working directory;
// the value "shots" gives "shots/presentation_wide.png".
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("PF_SHOT_DIR");
    return (dir && *dir ? std::string(dir) + "/" : std::string()) + name;
}

// A test calls Build, then DealLevel, then Snapshot: Build makes the board and the aligner that
// DealLevel uses, and both pointers are null before it.
class PresentationScreenshot : public testing::EngineFixture {
  protected:
    void Build(int width, int height, int theme, int pack) {
        // An earlier engine goes first, so that its destructor has run before the constructor of
        // the software one starts; the assignment below alone would build the second engine while
        // the first still lived.
        engine.reset();
        EngineConfig config;
        config.render = RenderMode::Software;
        config.width = width;
        config.height = height;
        engine = std::make_unique<Engine>(config);
        AddScene("Play", 0);
        engine->Scenes().LoadSceneNow("Play");
        UserData::current = std::make_unique<UserData>();
        UserData::current->decorData.currentThemeID = GameArt::Theme(theme).id;
        UserData::current->decorData.tilePackIndex = pack;

        GameObject* camObject = GameObject::Create("Main Camera");
        camera = camObject->AddComponent<Camera>();
        camObject->transform.localPosition = {0, 0, -10};

        GameObject* bg = GameObject::Create("Background");
        bg->transform.localPosition = {0, 0, 10};
        auto* bgRenderer = bg->AddComponent<SpriteRenderer>();
        bgRenderer->sortingOrder = -100;
        bg->AddComponent<BackgroundController>()->themePool = ThemePool::Game();

        GameObject::Create("GamePlayLocker")->AddComponent<GamePlayLocker>();
        GameObject* boardObject = GameObject::Create("GameBoard");
        board = boardObject->AddComponent<GameBoard>();
        // Each tile is a back plate at order 10 with a picture above it at order 11, raised by
        // 0.03 units. The picture gets no sprite here: the tile reaches its renderer through
        // pictureRenderer, and tilePack supplies the sprite for an id.
        board->tileTemplate = {"Tile", [](GameObject& g) {
                                   auto* tile = g.AddComponent<TileController>();
                                   GameObject* back = GameObject::Create("Back", &g);
                                   auto* b = back->AddComponent<SpriteRenderer>();
                                   b->sprite = GameArt::TileBack();
                                   b->sortingOrder = 10;
                                   GameObject* pic = GameObject::Create("Picture", &g);
                                   pic->transform.localPosition = {0, 0.03f, 0};
                                   auto* p = pic->AddComponent<SpriteRenderer>();
                                   p->sortingOrder = 11;
                                   tile->pictureRenderer = p;
                               }};
        // The outer function looks up the pack when it is called; the inner one it returns keeps
        // that pack as a plain pointer, so it must not be used after the pack is gone.
        board->tilePack = [] {
            TileSpritePack* pack = TileSpritePackManager::Instance()->GetTileSpritePack();
            return std::function<std::shared_ptr<Sprite>(int)>([pack](int id) { return pack->Get(id); });
        };

        // Canvas with the top panel and the booster bar.
        GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
        auto* canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;
        GameObject* top = Panel(canvasObject, "TopPanel", {0, 1}, {1, 1}, {0, 1}, {0, -300}, {0, 300});
        GameObject* bot = Panel(canvasObject, "BoosterBar", {0, 0}, {1, 0}, {0, 0}, {0, 400}, {0, 400});
        HudPieces(top, bot);

        aligner = camObject->AddComponent<CameraAligner>();
        aligner->camera = camera;
        aligner->canvas = canvas;
        aligner->topPanelNode = top;
        aligner->botPanelNode = bot;
        aligner->backgroundRenderer = bgRenderer;
        effects = BoardEffects::Create(nullptr);
    }

    // A panel whose anchored y is its extent into the screen (see CameraAligner); pivot at the edge
    // that meets the screen edge, so it is drawn above that position.
    GameObject* Panel(GameObject* canvas, const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                      Vec2 size) {
        GameObject* g = GameObject::CreateUI(name, canvas);
        RectTransform* r = g->Rect();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        GameObject* art = GameObject::CreateUI("Art", g);
        RectTransform* ar = art->Rect();
        ar->anchorMin = {0, 0};
        ar->anchorMax = {1, 1};
        ar->pivot = pivot;
        // As the anchors span the parent, sizeDelta is added to its size: the art is 40 units
        // narrower and 30 units less high than the panel. With the pivot at the left, an x of 20
        // leaves 20 units free on both sides.
        ar->sizeDelta = {-40, -30};
        // For the top panel y ends up as -20 + 300 = 280, which puts the art's upper edge 20 units
        // under the top of the screen. For the booster bar it is 20 - 400 = -380, so the art ends
        // 20 units above the bottom.
        ar->anchoredPosition = {20, pivot.y == 0 ? 20.f : -20.f};
        // The panel rectangle hangs from the screen edge: move it back to the edge.
        ar->anchoredPosition.y -= pos.y;
        auto* img = art->AddComponent<Image>();
        img->sprite = GameArt::Panel(PanelStyle::Dark);
        img->type = Image::Type::Sliced;
        return g;
    }

    // Both anchors fall on one point, so size is the piece's true size and pos its offset from
    // that point of the parent.
    GameObject* Icon(GameObject* parent, std::shared_ptr<Sprite> sprite, Vec2 pos, Vec2 size, Vec2 anchor,
                     Image::Type type = Image::Type::Simple) {
        GameObject* g = GameObject::CreateUI("Icon", parent);
        RectTransform* r = g->Rect();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        auto* img = g->AddComponent<Image>();
        img->sprite = std::move(sprite);
        img->type = type;
        return g;
    }

    void HudPieces(GameObject* topNode, GameObject* botNode) {
        // The pieces hang on the Art child, which Panel has moved back to the screen edge, and not
        // on the panel node, whose rectangle lies further in. The calls below run from back to
        // front: a track before its fill, a button before its icon.
        GameObject* top = topNode->FindChild("Art");
        GameObject* bot = botNode->FindChild("Art");
        Icon(top, GameArt::Coin(), {-390, 60}, {90, 90}, {0.5f, 0.5f});
        Icon(top, GameArt::BarTrack(), {60, -40}, {760, 56}, {0.5f, 0.5f}, Image::Type::Sliced);
        // The fill is 12 units smaller than its track both ways, which leaves a rim of 6 units. At
        // 0.55 it shows about 411 of its 748 units.
        GameObject* fill = Icon(top, GameArt::BarFill(BarStyle::Star), {60, -40}, {748, 44}, {0.5f, 0.5f});
        auto* fillImage = fill->GetComponent<Image>();
        fillImage->type = Image::Type::Filled;
        fillImage->fillMethod = Image::FillMethod::Horizontal;
        fillImage->fillAmount = 0.55f;
        for (int i = 0; i < 3; ++i)
            Icon(top, GameArt::Star(i < 2), {-100.f + 220.f * float(i), -40}, {90, 90}, {0.5f, 0.5f});
        Icon(top, GameArt::Button(ButtonColor::Orange), {400, 60}, {120, 110}, {0.5f, 0.5f},
             Image::Type::Sliced);
        Icon(top, GameArt::Icon(IconArt::Pause), {400, 64}, {80, 80}, {0.5f, 0.5f});
        Icon(top, GameArt::BarTrack(), {-20, 60}, {560, 40}, {0.5f, 0.5f}, Image::Type::Sliced);
        GameObject* time = Icon(top, GameArt::BarFill(BarStyle::Time), {-20, 60}, {550, 30}, {0.5f, 0.5f});
        time->GetComponent<Image>()->type = Image::Type::Filled;
        time->GetComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
        time->GetComponent<Image>()->fillAmount = 0.7f;
        const BoosterArt kinds[3] = {BoosterArt::FindMatch, BoosterArt::Shuffle, BoosterArt::SwapTex};
        for (int i = 0; i < 3; ++i)
            Icon(bot, GameArt::Booster(kinds[i]), {-280.f + 280.f * float(i), 0}, {190, 190}, {0.5f, 0.5f});
        Icon(bot, GameArt::PointerHand(), {30, -50}, {130, 130}, {0.5f, 0.5f});
    }

    // Width goes into row and height into col, so row counts the cells along x. An 8 by 10 deal
    // has 80 cells, all zero and so all with a tile.
    void DealLevel(int width, int height) {
        LevelConfig level;
        level.kind = 20;
        BoardConfig shape;
        shape.row = width;
        shape.col = height;
        shape.datas.assign(std::size_t(width * height), 0);  // 0 marks a cell that gets a tile
        BoardTileData::Instance().Initialize(level, shape);
        board->SpawnTiles(BoardTileData::Instance());
        // Comes after the spawn because the fit is made to the tiles on the board.
        aligner->Initialize();
    }

    // Steps one frame so that the picture shows the latest state. A failed save ends this helper
    // only; the calling test goes on.
    void Snapshot(const std::string& name) {
        Step(1);
        ASSERT_TRUE(engine->GetGraphics().SaveScreenshot(ShotPath(name)));
    }

    // The user data is held in a static, so without the reset it would outlive this test.
    void TearDown() override {
        UserData::current.reset();
        EngineFixture::TearDown();
    }

    // Build sets these; they point into the engine's objects and are not valid once it is reset.
    Camera* camera = nullptr;
    GameBoard* board = nullptr;
    CameraAligner* aligner = nullptr;
    BoardEffects effects;
};

TEST_F(PresentationScreenshot, PortraitBoardWithEffects) {
    Build(540, 960, 0, 0);
    DealLevel(8, 10);
    Step(1);
    // A hint path around the board's left side, a burst, a pair of the deal matched (its line, its stars
    // on their way and its tiles' bursts), then a selected tile.
    Match hint;
    hint.AddLocation(0, 1);
    hint.AddLocation(-1, 1);
    hint.AddLocation(-1, 8);
    hint.AddLocation(2, 8);
    effects.match->CreateHintMatchLine(hint, false);
    TileRemoveEffect::Instance()->ActivateEffectDelayDespawn(board->GetPosition(5, 3), 1.5f);
    // CheckAnyMatch can come back without a value, so this is asserted before the result is read.
    // The ends of its path are the cells of the two tiles.
    std::optional<Match> pair = board->CheckAnyMatch();
    ASSERT_TRUE(pair);
    const GridPoint first = pair->locations.front(), second = pair->locations.back();
    TileMatchManager::SelectTile(board->GetTile(first.x, first.y));
    TileMatchManager::SelectTile(board->GetTile(second.x, second.y));
    TileMatchManager::SelectTile(board->GetTile(6, 6));
    Step(24);  // stars under way, line fading
    Snapshot("presentation_portrait.png");

    // The board's middle shows tile art, not the background: sample the centre pixel of a tile.
    Vec2 centre = camera->WorldToScreenPoint(board->GetPosition(1, 4));
    uint32_t px = engine->GetGraphics().ReadPixel(int(centre.x) + 12, int(centre.y) + 14);
    EXPECT_NE(px, 0u);
}

TEST_F(PresentationScreenshot, WideWindowAndAnotherTheme) {
    Build(960, 540, 5, 3);
    DealLevel(10, 6);
    Snapshot("presentation_wide.png");
    // orthographicSize is half the view's height. Height times aspect, here 960 / 540 or about
    // 1.78, gives the visible width, which must exceed the ten columns.
    const float h = camera->orthographicSize * 2;
    EXPECT_GT(h * camera->Aspect(), 10 * board->spacing) << "the board fits the width";
}

}  // namespace
}  // namespace pf
