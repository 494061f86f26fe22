#include "content/play_scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/boot_scene.h"
#include "content/play_features.h"
#include "content/popups/popup_templates.h"
#include "content/ui_kit.h"
#include "data/serialize_event_handler.h"
#include "data/user_data.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/render/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/game_play_controller.h"
#include "gameplay/keyboard_cursor.h"
#include "gameplay/top_panel.h"
#include "platform/ads/local_ad_view.h"
#include "popups/popup_system.h"
#include "presentation/art/game_art.h"
#include "presentation/audio_manager.h"
#include "presentation/background_controller.h"
#include "presentation/board_effects.h"
#include "presentation/camera_aligner.h"
#include "presentation/sound_synth.h"
#include "presentation/theme_pool.h"
#include "presentation/tile_mark_view.h"
#include "presentation/tile_sprite_pack.h"
#include "presentation/tile_sprite_pack_manager.h"
#include "shell/back_key.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/level_data_loader.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

using namespace UiKit;

constexpr float kSpacing = 0.9f;
constexpr float kTileSize = 0.86f;  // world units: a thin gap between neighbours
constexpr float kTopPanelHeight = 330;
constexpr float kBottomBarHeight = 270;

// The top panel's lines: white, unwrapped, with a drop shadow; they keep their size whatever they say.
Text* AddPanelText(GameObject* g, const std::string& text, float size, TextAnchor alignment) {
    Text* t = AddText(g, text, size, Color::White(), true, false);
    t->alignment = alignment;
    t->wrap = false;
    t->shadow = true;
    return t;
}

// A bar: the track, and the fill cut by a horizontal fill amount.
Image* AddBar(GameObject* bar, BarStyle style) {
    AddDecoration(bar, GameArt::BarTrack(), true);
    GameObject* fillNode = Node(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-12, -12});
    Image* fill = AddDecoration(fillNode, GameArt::BarFill(style));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    return fill;
}

// Lifts the star row into the clock's place on a level without a clock, so the panel shows no gap.
class TopPanelRows : public Component {
  public:
    GameObject* timeRow = nullptr;
    GameObject* starRow = nullptr;
    float withClock = 0;
    float withoutClock = 0;
    void LateUpdate() override {
        if (!timeRow || !starRow) return;
        starRow->EnsureRect().anchoredPosition.y = timeRow->ActiveSelf() ? withClock : withoutClock;
    }
};

TopPanelView* BuildTopPanel(GameObject* canvas, const std::vector<float>& milestones) {
    GameObject* panel = Node(canvas, "TopPanel", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopPanelHeight});
    AddDecoration(panel, GameArt::Panel(PanelStyle::Dark), true);
    auto* view = panel->AddComponent<TopPanelView>();

    GameObject* level = Node(panel, "LevelText", {0, 1}, {0, 1}, {0, 1}, {44, -34}, {420, 96});
    view->levelText = AddPanelText(level, "Level 1", 62, TextAnchor::MiddleLeft);

    GameObject* coins = Node(panel, "Coins", {1, 1}, {1, 1}, {1, 1}, {-176, -40}, {300, 84});
    GameObject* coinIcon = Node(coins, "CoinIcon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {84, 84});
    AddDecoration(coinIcon, GameArt::Coin());
    GameObject* coinLabel = Node(coins, "CoinText", {0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-100, 0});
    view->coinText = AddPanelText(coinLabel, "0", 54, TextAnchor::MiddleLeft);

    GameObject* pause = Node(panel, "PauseButton", {1, 1}, {1, 1}, {1, 1}, {-36, -30}, {112, 112});
    Handle<TopPanelView> viewHandle(view);
    MakeButton(pause, AddDecoration(pause, GameArt::Icon(IconArt::Pause)), [viewHandle] {
        if (TopPanelView* v = viewHandle.Get()) v->PauseButtonPress();
    });
    view->pauseButton = pause;

    // Time: the bar with the minutes and seconds on it.
    GameObject* time = Node(panel, "Time", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -160}, {760, 58});
    view->timeObject = time;
    view->timeProgressImage = AddBar(time, BarStyle::Time);
    view->timeProgressImage->fillAmount = 1;
    GameObject* timeLabel = Node(time, "TimeText", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    view->timeText = AddPanelText(timeLabel, "00:00", 42, TextAnchor::MiddleCenter);
    view->timeText->outline = true;

    // Stars: the bar, a dim star at each milestone and the lit one over it.
    GameObject* stars = Node(panel, "Stars", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -250}, {760, 44});
    view->starProgressImage = AddBar(stars, BarStyle::Star);
    auto* rows = panel->AddComponent<TopPanelRows>();
    rows->timeRow = time;
    rows->starRow = stars;
    rows->withClock = -250;
    rows->withoutClock = -190;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const float x = (milestones[i] - 0.5f) * 760;
        GameObject* slot = Node(stars, "StarSlot" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {x, 0}, {84, 84});
        AddDecoration(slot, GameArt::Star(false));
        GameObject* lit = Node(slot, "Star", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        AddDecoration(lit, GameArt::Star(true));
        lit->SetActive(false);
        view->starObjects.push_back(lit);
    }
    return view;
}

// In a wide window the boosters stand in a column beside the board instead of in a row under it, so the
// board gets the whole height between the top panel and the banner; in a narrower window they go back
// under the board. The camera fit learns where the panels went.
class BoosterBarLayout : public Component {
  public:
    static constexpr float kSideAspect = 1.25f;  // canvas width / height from which the column is used
    static constexpr float kColumnWidth = 260;
    static constexpr float kColumnMargin = 40;
    static constexpr float kButtonStep = 300;

    Canvas* canvas = nullptr;
    GameObject* bar = nullptr;
    GameObject* bottomEdge = nullptr;  // the camera fit's bottom panel edge
    GameObject* sideEdge = nullptr;    // and its side panel edge
    CameraAligner* aligner = nullptr;
    std::vector<GameObject*> buttons;  // left to right in the row, top to bottom in the column

    void LateUpdate() override {
        if (!canvas || !bar) return;
        const Vec2 size = canvas->Size();
        const bool column = size.y > 0 && size.x >= kSideAspect * size.y;
        if (laidOut && column == inColumn) return;
        laidOut = true;
        inColumn = column;
        const float banner = LocalAdView::kBannerHeight;
        // Field by field: the layout's own bookkeeping on the rect stays as it is.
        RectTransform& r = bar->EnsureRect();
        auto place = [&r](Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
            r.anchorMin = anchorMin;
            r.anchorMax = anchorMax;
            r.pivot = pivot;
            r.anchoredPosition = position;
            r.sizeDelta = sizeDelta;
        };
        if (column)
            place({1, 0}, {1, 1}, {1, 0.5f}, {-kColumnMargin, (banner - kTopPanelHeight) * 0.5f},
                  {kColumnWidth, -(kTopPanelHeight + banner)});
        else
            place({0, 0}, {1, 0}, {0.5f, 0}, {0, banner}, {0, kBottomBarHeight});
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const float k = static_cast<float>(i) - (static_cast<float>(buttons.size()) - 1) * 0.5f;
            buttons[i]->EnsureRect().anchoredPosition = column ? Vec2{0, -k * kButtonStep} : Vec2{k * kButtonStep, 10};
        }
        if (bottomEdge) bottomEdge->EnsureRect().anchoredPosition.y = column ? banner : kBottomBarHeight + banner;
        if (sideEdge) sideEdge->EnsureRect().anchoredPosition.x = column ? -(kColumnWidth + kColumnMargin) : 0;
        if (aligner) aligner->Refit();
    }

  private:
    bool laidOut = false;
    bool inColumn = false;
};

// The keyboard cursor's frame: a bright rounded square a little larger than a tile, with a dark rim so it
// shows on light and dark tiles alike.
std::shared_ptr<Sprite> CursorFrame() {
    constexpr int n = 128;
    constexpr float radius = 24, thick = 10, rim = 3;
    std::vector<uint32_t> px(std::size_t(n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance outside the rounded square inset by `radius` (negative inside).
            const float cx = std::max(std::fabs(x + 0.5f - n * 0.5f) - (n * 0.5f - radius), 0.f);
            const float cy = std::max(std::fabs(y + 0.5f - n * 0.5f) - (n * 0.5f - radius), 0.f);
            const float d = std::sqrt(cx * cx + cy * cy) - radius;  // 0 at the outer edge
            const float a = Clamp01(-d + 0.5f) * Clamp01(d + thick + 0.5f);
            if (a <= 0) continue;
            const bool edge = d > -rim || d < -thick + rim;
            const uint32_t rgb = edge ? 0x5A2A00u : 0xFFC628u;
            px[std::size_t(y) * n + std::size_t(x)] = (uint32_t(a * 255.f) << 24) | rgb;
        }
    return Sprite::Create(Texture::FromPixels(n, n, px.data()), n / (kSpacing * 1.08f));
}

KeyboardCursor* BuildKeyboardCursor() {
    GameObject* cursorObject = GameObject::Create("KeyboardCursor");
    auto* cursor = cursorObject->AddComponent<KeyboardCursor>();
    GameObject* markerObject = GameObject::Create("Marker", cursorObject);
    auto* marker = markerObject->AddComponent<SpriteRenderer>();
    marker->sprite = CursorFrame();
    marker->sortingOrder = 30;  // above the tiles and their selection, under the effects
    markerObject->SetActive(false);
    cursor->marker = marker;
    return cursor;
}

}  // namespace

Prefab TileTemplate() {
    return Prefab{"Tile", [](GameObject& tile) {
                      auto* collider = tile.AddComponent<BoxCollider2D>();
                      collider->size = {kTileSize, kTileSize};
                      GameObject* back = GameObject::Create("Back", &tile);
                      auto* backRenderer = back->AddComponent<SpriteRenderer>();
                      backRenderer->sprite = GameArt::TileBack();
                      backRenderer->sortingOrder = 10;
                      GameObject* picture = GameObject::Create("Picture", &tile);
                      picture->transform.localPosition = {0, 0.02f, 0};
                      auto* pictureRenderer = picture->AddComponent<SpriteRenderer>();
                      pictureRenderer->sortingOrder = 11;
                      auto* view = tile.AddComponent<TileController>();
                      view->pictureRenderer = pictureRenderer;
                      // Bottom-left: the one corner no bomb, countdown badge or hammer takes.
                      GameObject* mark = GameObject::Create("Mark", &tile);
                      mark->transform.localPosition = {-0.27f, -0.27f, 0};
                      auto* markRenderer = mark->AddComponent<SpriteRenderer>();
                      markRenderer->sortingOrder = 12;
                      mark->SetActive(false);
                      tile.AddComponent<TileMarkView>()->markRenderer = markRenderer;
                  }};
}

void BuildPlayScene(Scene&) {
    EnsureBootServices();
    // The saver normally comes with the first scene of the run; a run that opens here brings its own.
    if (!Engine::Current().FindObjectOfType<SerializeEventHandler>(true))
        GameObject::Create("SerializeEventHandler")->AddComponent<SerializeEventHandler>();
    UserData::Load(false);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 9;
    camera->backgroundColor = Color::Rgb(64, 98, 160);

    if (!AudioManager::Instance()) AudioManager::Create(GameSounds::Table(), nullptr);

    GameObject* background = GameObject::Create("Background");
    auto* backgroundRenderer = background->AddComponent<SpriteRenderer>();
    backgroundRenderer->sortingOrder = -100;
    auto* backgroundController = background->AddComponent<BackgroundController>();
    backgroundController->themePool = ThemePool::Game();
    // The sprite is in place at once so the first camera fit can measure it.
    backgroundController->UpdateBackGroundSprite();

    GameObject* systems = GameObject::Create("GamePlaySystems");
    systems->AddComponent<GamePlayLocker>();
    systems->AddComponent<LevelDataLoader>();

    GameObject* boardObject = GameObject::Create("GameBoard");
    auto* board = boardObject->AddComponent<GameBoard>();
    board->spacing = kSpacing;
    board->tileTemplate = TileTemplate();
    board->tilePack = [] {
        TileSpritePack* pack = TileSpritePackManager::Instance()->GetTileSpritePack();
        return std::function<std::shared_ptr<Sprite>(int)>(
            [pack](int id) { return pack ? pack->Get(id) : std::shared_ptr<Sprite>(); });
    };

    GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // A screen narrower than the portrait reference keeps the reference width, a wider one (a desktop
    // window, a tablet on its side) the reference height, so the panels never crowd the board out; the
    // scaler decides again at every layout, so a resized window keeps the rule.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    // The controller is authored inactive and woken once every reference is in place.
    GameObject* controllerObject = GameObject::Create("GamePlayController");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GamePlayController>();
    controller->topPanelView = BuildTopPanel(canvasObject, controller->starProgressMilestone);
    controller->boosterView = Node(canvasObject, "BoosterBar", {0, 0}, {1, 0}, {0.5f, 0},
                                   {0, LocalAdView::kBannerHeight}, {0, kBottomBarHeight});
    // Where the board's free band ends, as the camera fit reads them.
    GameObject* topEdge =
        Node(canvasObject, "TopPanelEdge", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -kTopPanelHeight}, {0, 0});
    GameObject* bottomEdge = Node(canvasObject, "BottomBarEdge", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                  {0, kBottomBarHeight + LocalAdView::kBannerHeight}, {0, 0});
    GameObject* sideEdge =
        Node(canvasObject, "SidePanelEdge", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* alignerObject = GameObject::Create("CameraAligner");
    auto* aligner = alignerObject->AddComponent<CameraAligner>();
    aligner->camera = camera;
    aligner->canvas = canvas;
    aligner->topPanelNode = topEdge;
    aligner->botPanelNode = bottomEdge;
    aligner->sidePanelNode = sideEdge;
    aligner->backgroundRenderer = backgroundRenderer;
    controller->cameraAligner = aligner;

    auto* boosterLayout = alignerObject->AddComponent<BoosterBarLayout>();
    boosterLayout->canvas = canvas;
    boosterLayout->bar = controller->boosterView;
    boosterLayout->bottomEdge = bottomEdge;
    boosterLayout->sideEdge = sideEdge;
    boosterLayout->aligner = aligner;

    BoardEffects effects = BoardEffects::Create(controller->topPanelView);
    controller->tileMatchEffect = effects.match;
    controller->tileSpawnEffect = effects.spawn;

    PlayFeatureRefs refs;
    refs.tileMatchEffect = effects.match;
    refs.canvas = canvasObject;
    refs.boosterBar = controller->boosterView;
    refs.timeDisplay = controller->topPanelView->timeObject;
    refs.controller = controller;
    PlayFeatures features = BuildPlayFeatures(refs);
    controller->featureSpawner = features.featureSpawner;
    controller->tileSlideEffect = features.tileSlideEffect;
    controller->tileShuffleEffect = features.tileShuffleEffect;
    controller->tutorialController = features.tutorialController;
    for (const char* name : {"BoosterSwapTex", "BoosterShuffle", "BoosterFindMatch"})
        if (GameObject* button = controller->boosterView->FindChild(name)) boosterLayout->buttons.push_back(button);

    // The game's popups with their back blocker and the dark overlay behind them.
    BuildPopupCanvas();

    KeyboardCursor* cursor = BuildKeyboardCursor();
    // The buttons take the keys whenever the board does not (a popup, a cover, a tutorial overlay).
    // Tab takes the keys to the screen's buttons (the tutorial's Skip, the pause button, the boosters)
    // until it has gone round them.
    Handle<KeyboardCursor> cursorHandle(cursor);
    auto* navigator = GameObject::Create("FocusNavigator")->AddComponent<FocusNavigator>();
    navigator->yield = [cursorHandle] {
        KeyboardCursor* c = cursorHandle.Get();
        return c && c->TakesKeys();
    };
    Handle<FocusNavigator> navigatorHandle(navigator);
    cursor->keysElsewhere = [navigatorHandle] {
        FocusNavigator* n = navigatorHandle.Get();
        return n && n->Holding();
    };

    // Esc answers the top layer, or taps the pause button (nothing where the screen shows none).
    auto* backKey = GameObject::Create("BackKey")->AddComponent<BackKey>();
    Handle<TopPanelView> topPanel(controller->topPanelView);
    backKey->onBack = [topPanel] {
        if (TopPanelView* view = topPanel.Get()) view->TapPauseButton();
    };
    backKey->onPause = backKey->onBack;

    controllerObject->SetActive(true);
}

}  // namespace pf
