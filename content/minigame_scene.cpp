#include "content/minigame_scene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/boot_scene.h"
#include "content/minigame_scene_art.h"
#include "content/minigame_scene_picker.h"
#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/input.h"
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
#include "minigame/image_controller.h"
#include "minigame/load_scene.h"
#include "minigame/minigame_keys.h"
#include "minigame/minigame_manager.h"
#include "minigame/starting_layout.h"
#include "minigame/step_by_step.h"
#include "minigame/time_countdown.h"
#include "platform/ads/local_ad_view.h"
#include "presentation/art/game_art.h"
#include "presentation/background_controller.h"
#include "presentation/theme_pool.h"
#include "shell/back_key.h"

namespace pf {
namespace {

constexpr int kHomeSceneIndex = 1;      // "GameStartScene"
constexpr int kMinigameSceneIndex = 3;  // this scene, for the restart and play-again buttons

// The picture, in pixels, and its place in the world: a square board of kBoardSide units.
constexpr int kPicturePixels = 600;
constexpr float kBoardSide = 5.0f;
constexpr float kPicturePixelsPerUnit = kPicturePixels / kBoardSide;
const Vec3 kBoardCentre{0, -0.35f, 0};
// The pictures to choose from: a motif (an emoji) on a gradient of its own.
struct PuzzlePicture {
    const char* motif;
    PuzzlePalette palette;
};
const PuzzlePicture kPictures[] = {
    {"\xF0\x9F\xA6\x8A", {0xFFDE73, 0xFF85A8, 0x7385FF}},  // fox face at sunset
    {"\xF0\x9F\x90\xBC", {0xC8F7C5, 0x5ED0B8, 0x3B7DD8}},  // panda among bamboo greens
    {"\xF0\x9F\x90\xB8", {0xFFF27A, 0x9BE36D, 0x2AA889}},  // frog in the sun
    {"\xF0\x9F\x90\x99", {0xFFD1A6, 0xFF8FB1, 0x9A6BFF}},  // octopus in a coral sea
    {"\xF0\x9F\xA6\x89", {0xFFE0B0, 0xE39B5B, 0x6B4FA8}},  // owl at dusk
};
constexpr int kPictureCount = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);
constexpr int kThumbnailPixels = 160;

// Colours of the scene: the game's own (dark ink on its light dialogs, white with an outline on the
// sky of the player's theme, the deep blue of its panels behind the pieces).
const Color kInk = Color::Rgb(92, 58, 36);        // titles and labels on light panels
const Color kSoftInk = Color::Rgb(140, 104, 78);  // secondary text on light panels
const Color kTray = Color::Rgb(33, 70, 128);      // behind the pieces
const Color kHard = Color::Rgb(226, 72, 62);
const Color kOutline = Color::Rgb(24, 52, 104);   // around white text on the sky

// The generated art, made once per run (drawing it costs far more than building the scene). Without a
// renderer nothing is drawn, so plain stand-ins of the same sizes keep layout and hit tests the same.
struct Art {
    PixelImage slot;       // rounded white face without shadow (frames)
    PixelImage tray;       // the board's tray at its drawn size (world sprites are drawn whole, not sliced)
    PixelImage holes[3];   // the blank's hole, one cell of each grid
};

// The rounded frame of the picture previews (a nine-slice).
constexpr int kPanelPixels = 96;
constexpr int kPanelRadius = 30;

// The tray under the pieces: a little larger than the board, drawn at 100 pixels a unit with its shadow.
constexpr float kTrayPixelsPerUnit = 100;
constexpr int kTrayShadow = 14;
constexpr int kTrayWidth = static_cast<int>((kBoardSide + 0.4f) * kTrayPixelsPerUnit) + 2 * kTrayShadow;
constexpr int kTrayHeight = static_cast<int>((kBoardSide + 0.4f) * kTrayPixelsPerUnit) + 2 * kTrayShadow;
constexpr float kHoleFraction = 0.965f;  // of a cell

int HolePixels(int size) {
    return static_cast<int>(kPicturePixels / size * kHoleFraction);
}

const Art& DrawnArt() {
    static const Art art = [] {
        Art a;
        a.slot = DrawRoundedPanel(kPanelPixels, kPanelPixels, kPanelRadius, 0xFFFFFFFF, 0);
        a.tray = DrawRoundedPanel(kTrayWidth, kTrayHeight, 36, 0xFFFFFFFF, kTrayShadow);
        for (int i = 0; i < 3; ++i) {
            int px = HolePixels(i + 3);
            a.holes[i] = DrawRoundedPanel(px, px, static_cast<int>(px * 0.12f), 0xFFFFFFFF, 0);
        }
        return a;
    }();
    return art;
}

struct Textures {
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Texture> pieces[3];
    std::shared_ptr<Sprite> slot;  // nine-slice, no shadow
    std::shared_ptr<Sprite> tray;
    std::shared_ptr<Sprite> holes[3];
};

std::shared_ptr<Texture> ToTexture(const PixelImage& img) {
    return Texture::FromPixels(img.width, img.height, img.argb.data());
}

bool Draws() {
    Graphics* g = Graphics::Instance();
    return g && g->Draws();
}

// Each picture, whole and cut for the three grids, drawn the first time it is asked for and kept for
// the run. Without a renderer, plain stand-ins of the same sizes.
int PictureIndex(int index) { return index < 0 ? 0 : index >= kPictureCount ? kPictureCount - 1 : index; }

struct PictureTextures {
    std::shared_ptr<Texture> whole, thumbnail;
    std::shared_ptr<Texture> pieces[3];
};
PictureTextures& PictureArt(int index) {
    // Stand-ins apart: a run may build the scene without a renderer first and with one later.
    static PictureTextures drawn[kPictureCount], standIns[kPictureCount];
    return (Draws() ? drawn : standIns)[PictureIndex(index)];
}
std::shared_ptr<Texture> PictureWhole(int index) {
    PictureTextures& t = PictureArt(index);
    if (t.whole) return t.whole;
    const PuzzlePicture& p = kPictures[PictureIndex(index)];
    PixelImage picture;
    if (Draws()) picture = DrawPuzzlePicture(kPicturePixels, RenderEmoji(p.motif), p.palette);
    t.whole = picture.Empty() ? std::make_shared<Texture>(kPicturePixels, kPicturePixels) : ToTexture(picture);
    if (!picture.Empty())
        for (int i = 0; i < 3; ++i) t.pieces[i] = ToTexture(CutIntoPieces(picture, i + 3));
    return t.whole;
}
std::shared_ptr<Texture> PicturePieces(int index, int size) {
    PictureWhole(index);
    PictureTextures& t = PictureArt(index);
    std::shared_ptr<Texture>& cut = t.pieces[size <= 3 ? 0 : size >= 5 ? 2 : size - 3];
    if (!cut) cut = t.whole;  // the stand-in: nothing is drawn anyway
    return cut;
}
std::shared_ptr<Texture> PictureThumbnail(int index) {
    PictureTextures& t = PictureArt(index);
    if (t.thumbnail) return t.thumbnail;
    const PuzzlePicture& p = kPictures[PictureIndex(index)];
    PixelImage small;
    if (Draws()) small = DrawPuzzlePicture(kThumbnailPixels, RenderEmoji(p.motif), p.palette);
    t.thumbnail = small.Empty() ? std::make_shared<Texture>(kThumbnailPixels, kThumbnailPixels) : ToTexture(small);
    return t.thumbnail;
}

Textures MakeTextures() {
    Textures t;
    Graphics* g = Graphics::Instance();
    const Sprite::Border nine{kPanelRadius, kPanelRadius, kPanelRadius, kPanelRadius};
    t.picture = PictureWhole(0);
    for (int i = 0; i < 3; ++i) t.pieces[i] = PicturePieces(0, i + 3);
    if (g && g->Draws()) {
        const Art& art = DrawnArt();
        t.slot = Sprite::CreateSliced(ToTexture(art.slot), nine);
        t.tray = Sprite::Create(ToTexture(art.tray), kTrayPixelsPerUnit);
        for (int i = 0; i < 3; ++i)
            t.holes[i] = Sprite::Create(ToTexture(art.holes[i]), kPicturePixelsPerUnit);
    } else {
        t.slot = Sprite::CreateSliced(std::make_shared<Texture>(kPanelPixels, kPanelPixels), nine);
        t.tray = Sprite::Create(std::make_shared<Texture>(kTrayWidth, kTrayHeight), kTrayPixelsPerUnit);
        for (int i = 0; i < 3; ++i) {
            int px = HolePixels(i + 3);
            t.holes[i] = Sprite::Create(std::make_shared<Texture>(px, px), kPicturePixelsPerUnit);
        }
    }
    return t;
}

// ---- UI helpers (canvas units of a 1080 x 1920 reference screen, y up) ----

struct Place {
    Vec2 anchor{0.5f, 0.5f};  // in the parent, also the pivot
    Vec2 position{};          // from the anchor
    Vec2 size{100, 100};
};

GameObject* UIObject(const std::string& name, GameObject* parent, const Place& p) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform& r = *g->Rect();
    r.anchorMin = r.anchorMax = r.pivot = p.anchor;
    r.anchoredPosition = p.position;
    r.sizeDelta = p.size;
    return g;
}

Image* Panel(GameObject* g, const std::shared_ptr<Sprite>& sprite, Color color) {
    auto* image = g->AddComponent<Image>();
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
            bool bold, const Place& p) {
    GameObject* g = UIObject(name, parent, p);
    auto* label = g->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->bestFit = true;
    label->minFontSize = fontSize * 0.5f;
    return label;
}

Text* FillLabel(GameObject* parent, const std::string& text, float fontSize, Color color) {
    Text* label = Label(parent->name + "Text", parent, text, fontSize, color, true, {});
    label->gameObject()->Rect()->StretchToParent();
    return label;
}

GameObject* MakeButton(const std::string& name, GameObject* parent, const std::string& text, ButtonColor face,
                       Color ink, const Place& p, std::function<void()> onClick, float fontSize = 56) {
    GameObject* g = UIObject(name, parent, p);
    Image* image = Panel(g, GameArt::Button(face), Color::White());
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = image;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    FillLabel(g, text, fontSize, ink);
    return g;
}

// A button that loads a scene by build index through LoadScene.
GameObject* SceneButton(const std::string& name, GameObject* parent, const std::string& text,
                        ButtonColor face, Color ink, const Place& p, int sceneIndex, float fontSize = 56) {
    GameObject* g = MakeButton(name, parent, text, face, ink, p, {}, fontSize);
    auto* loader = g->AddComponent<LoadScene>();
    loader->scenenumber = sceneIndex;
    Handle<LoadScene> handle(loader);
    g->GetComponent<Button>()->onClick.AddListener([handle] {
        if (LoadScene* l = handle.Get()) l->loadScenemini();
    });
    return g;
}

// A full-screen dimmer that takes every tap, with a centred panel on it.
GameObject* Overlay(const std::string& name, GameObject* canvas, Vec2 panelSize, GameObject*& panel) {
    GameObject* dim = UIObject(name, canvas, {});
    dim->Rect()->StretchToParent();
    auto* shade = dim->AddComponent<Image>();
    shade->color = Color{0.05f, 0.07f, 0.15f, 0.55f};  // the game's popup dim
    panel = UIObject(name + "Panel", dim, {{0.5f, 0.5f}, {0, 0}, panelSize});
    Panel(panel, GameArt::Panel(PanelStyle::Popup), Color::White());
    return dim;
}

GameObject* PicturePreview(const std::string& name, GameObject* parent, const Textures& tex, const Place& p,
                           std::vector<Handle<Image>>* previews = nullptr) {
    GameObject* g = UIObject(name, parent, p);
    auto* frame = g->AddComponent<Image>();
    frame->sprite = tex.slot;
    frame->type = Image::Type::Sliced;
    frame->color = kTray;
    frame->raycastTarget = false;
    const float inset = std::max(8.f, p.size.x * 0.05f);
    GameObject* inner =
        UIObject(name + "Picture", g, {{0.5f, 0.5f}, {0, 0}, {p.size.x - inset, p.size.y - inset}});
    auto* picture = inner->AddComponent<Image>();
    picture->sprite = Sprite::Create(tex.picture);
    picture->raycastTarget = false;
    if (previews) previews->push_back(Handle<Image>(picture));
    return g;
}

// White text with the game's dark outline, for labels on the sky.
Text* SkyLabel(const std::string& name, GameObject* parent, const std::string& text, float fontSize, const Place& p) {
    Text* label = Label(name, parent, text, fontSize, Color::White(), true, p);
    label->outline = true;
    label->outlineColor = kOutline;
    label->outlineWidth = 4;
    return label;
}

// ---- the boards ----

Vec3 CellPosition(int size, int r, int c) {
    const float cell = kBoardSide / size;
    return {-kBoardSide / 2 + (c + 0.5f) * cell, kBoardSide / 2 - (r + 0.5f) * cell, 0};
}

MinigameDifficultyPicker::Board BuildBoard(int level, int size, const std::string& title,
                                           const Textures& tex) {
    MinigameDifficultyPicker::Board board;
    board.level = level;
    board.size = size;
    board.duration = MinigameDurationFor(level);
    board.title = title;

    GameObject* root = GameObject::Create("Board" + std::to_string(size) + "x" + std::to_string(size));
    root->transform.localPosition = kBoardCentre;
    board.root = root;

    const float cell = kBoardSide / size;
    const int cellPixels = kPicturePixels / size;
    const std::shared_ptr<Texture>& cut = tex.pieces[size - 3];
    StartingLayout layout = StartingLayoutFor(level);

    // One anchor per cell, row by row: their positions are the cell positions.
    GameObject* anchors = GameObject::Create("Anchors", root);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            GameObject* a =
                GameObject::Create("Anchor " + std::to_string(r) + "," + std::to_string(c), anchors);
            a->transform.localPosition = CellPosition(size, r, c);
            board.anchors.push_back(a);
        }

    // Piece k is the part of the picture at row k / size, column k % size; piece 0 is the blank.
    GameObject* pieces = GameObject::Create("Pieces", root);
    for (int k = 0; k < size * size; ++k) {
        GameObject* piece = GameObject::Create(k == 0 ? "blank" : "Piece " + std::to_string(k), pieces);
        auto* renderer = piece->AddComponent<SpriteRenderer>();
        if (k == 0) {
            // The blank shows as a hole in the tray.
            renderer->sprite = tex.holes[size - 3];
            renderer->color = Color{0.12f, 0.06f, 0.25f, 0.25f};
        } else {
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = cut;
            sprite->rect =
                Rect{static_cast<float>((k % size) * cellPixels), static_cast<float>((k / size) * cellPixels),
                     static_cast<float>(cellPixels), static_cast<float>(cellPixels)};
            sprite->pixelsPerUnit = kPicturePixelsPerUnit;
            sprite->name = piece->name;
            renderer->sprite = sprite;
        }
        renderer->sortingOrder = 1;
        piece->AddComponent<ImageController>();
        board.pieces.push_back(piece);
    }
    // The pieces sit where the starting layout puts them; the manager does not move them at start-up.
    if (layout.size == size)
        for (int i = 0; i < size * size; ++i)
            if (GameObject* piece = board.pieces[layout.pieces[i]].Get())
                piece->transform.localPosition = CellPosition(size, i / size, i % size);

    // The tap areas, one per cell; closed until the clock starts.
    GameObject* areas = GameObject::Create("TapAreas", root);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            GameObject* area =
                GameObject::Create("Cell " + std::to_string(r) + "," + std::to_string(c), areas);
            area->transform.localPosition = CellPosition(size, r, c);
            auto* collider = area->AddComponent<BoxCollider2D>();
            collider->size = {cell, cell};
            auto* tap = area->AddComponent<StepByStep>();
            tap->row = r;
            tap->column = c;
        }
    areas->SetActive(false);
    board.tapAreas = areas;

    root->SetActive(false);
    return board;
}

// Keeps the board's tray whole in any window: the view is the authored one, widened (zoomed out) for
// windows narrower than the tray, and the backdrop grows with it. Redone when the window changes size.
class MinigameViewFit : public Component {
  public:
    static constexpr float kViewHalfHeight = 5;  // the authored view
    static constexpr float kHalfWidthNeeded = (kBoardSide + 0.4f) * 0.5f + 0.45f;
    Camera* camera = nullptr;
    SpriteRenderer* backdrop = nullptr;

    void Fit() {
        Graphics* graphics = Graphics::Instance();
        if (!camera || !graphics) return;
        fitted = graphics->ScreenSize();
        const float aspect = camera->Aspect();
        if (!(aspect > 0)) return;
        const float size = std::max(kViewHalfHeight, kHalfWidthNeeded / aspect);
        camera->orthographicSize = size;
        // The player's theme covers the whole view, whatever the window's shape.
        fittedSprite = backdrop ? backdrop->sprite.get() : nullptr;
        if (fittedSprite) {
            const Vec2 art = fittedSprite->WorldSize();
            const float viewH = 2 * size, viewW = viewH * aspect;
            if (art.x > 0 && art.y > 0) {
                const float k = std::max(viewW / art.x, viewH / art.y);
                backdrop->gameObject()->transform.localScale = {k, k};
            }
        }
    }
    void LateUpdate() override {
        Graphics* graphics = Graphics::Instance();
        if (!graphics) return;
        if (!(graphics->ScreenSize() == fitted) || (backdrop && backdrop->sprite.get() != fittedSprite)) Fit();
    }

  private:
    Size2 fitted{};
    const Sprite* fittedSprite = nullptr;
};

}  // namespace

int MinigameDurationFor(int level) {
    switch (level) {
        case 1:
            return 75;
        case 2:
            return 150;
        case 3:
            return 240;
        default:
            return 0;
    }
}

void BuildMinigameScene(Scene&) {
    EnsureBootServices();
    const Textures tex = MakeTextures();

    // ---- world: camera, backdrop, the tray the pieces sit on ----
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Rgb(64, 98, 160);
    camera->SetMain();

    // The player's background theme, as on the home screen, covering the view.
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* back = backdrop->AddComponent<SpriteRenderer>();
    back->sortingOrder = -10;
    auto* theme = backdrop->AddComponent<BackgroundController>();
    theme->themePool = ThemePool::Game();
    theme->UpdateBackGroundSprite();
    auto* viewFit = cameraObject->AddComponent<MinigameViewFit>();
    viewFit->camera = camera;
    viewFit->backdrop = back;
    viewFit->Fit();

    GameObject* tray = GameObject::Create("Tray");
    // The panel's face sits half its shadow above the picture's centre (the shadow falls downwards).
    tray->transform.localPosition = kBoardCentre - Vec3{0, kTrayShadow * 0.5f / kTrayPixelsPerUnit, 0};
    auto* trayRenderer = tray->AddComponent<SpriteRenderer>();
    trayRenderer->sprite = tex.tray;
    trayRenderer->color = kTray;
    trayRenderer->sortingOrder = -5;

    // ---- the three boards ----
    MinigameDifficultyPicker::Board boards[3] = {
        BuildBoard(1, 3, "Easy \xC2\xB7 3 \xC3\x97 3", tex),
        BuildBoard(2, 4, "Normal \xC2\xB7 4 \xC3\x97 4", tex),
        BuildBoard(3, 5, "Hard \xC2\xB7 5 \xC3\x97 5", tex),
    };

    // ---- UI ----
    GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    const Vec2 top{0.5f, 1};

    // The clock display: hidden until a difficulty is chosen, and again when the puzzle ends.
    GameObject* clock = UIObject("TimeCountdown", canvasObject, {top, {0, -196}, {380, 140}});
    Panel(clock, GameArt::Panel(PanelStyle::Popup), Color::White())->raycastTarget = false;
    Text* clockText = Label("CountdownText", clock, "00:00", 76, kInk, true, {});
    clockText->gameObject()->Rect()->StretchToParent();
    auto* timer = clock->AddComponent<TimeCountdown>();
    timer->countDownText = clockText;
    // The finished picture beside the clock, for the player to work towards.
    std::vector<Handle<Image>> previews;
    PicturePreview("GoalPicture", clock, tex, {{0.5f, 0.5f}, {345, 0}, {170, 170}}, &previews);
    clock->SetActive(false);

    Text* difficulty = SkyLabel("DifficultyText", canvasObject, "", 46, {top, {0, -345}, {700, 70}});
    Text* hint = SkyLabel("HintText", canvasObject, "Tap a piece next to the gap to slide it", 36,
                          {top, {0, -415}, {980, 60}});
    hint->bold = false;
    hint->outlineWidth = 3;

    // Start: below the board, clear of the ad banner under it.
    GameObject* start = MakeButton("StartButton", canvasObject, "Start", ButtonColor::Green, Color::White(),
                                   {{0.5f, 0}, {0, LocalAdView::kBannerHeight + 95}, {520, 130}}, {});
    start->SetActive(false);

    // ---- the puzzle manager, inactive until a difficulty is chosen ----
    GameObject* managerObject = GameObject::Create("MinigameManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<MinigameManager>();
    manager->timer = timer;
    manager->timeCountdown = clock;

    // ---- results ----
    GameObject* winPanel = nullptr;
    GameObject* win = Overlay("Win", canvasObject, {860, 1160}, winPanel);
    Label("WinTitle", winPanel, "Picture complete!", 72, kInk, true, {top, {0, -70}, {760, 110}});
    PicturePreview("WinPicture", winPanel, tex, {top, {0, -200}, {520, 520}}, &previews);
    SceneButton("PlayAgainButton", winPanel, "Play again", ButtonColor::Green, Color::White(),
                {top, {0, -770}, {600, 150}}, kMinigameSceneIndex);
    SceneButton("WinHomeButton", winPanel, "Home", ButtonColor::Blue, Color::White(),
                {top, {0, -950}, {600, 150}}, kHomeSceneIndex);
    win->SetActive(false);

    GameObject* losePanel = nullptr;
    GameObject* lose = Overlay("Lose", canvasObject, {860, 780}, losePanel);
    Label("LoseTitle", losePanel, "Time's up!", 80, kHard, true, {top, {0, -80}, {760, 120}});
    Label("LoseText", losePanel, "The clock ran out before\nthe picture was done.", 42, kSoftInk, false,
          {top, {0, -220}, {740, 120}});
    SceneButton("TryAgainButton", losePanel, "Try again", ButtonColor::Orange, Color::White(),
                {top, {0, -390}, {600, 150}}, kMinigameSceneIndex);
    SceneButton("LoseHomeButton", losePanel, "Home", ButtonColor::Blue, Color::White(),
                {top, {0, -570}, {600, 150}}, kHomeSceneIndex);
    lose->SetActive(false);

    manager->win = win;
    manager->lose = lose;

    // ---- the difficulty choice ----
    GameObject* chooserPanel = nullptr;
    GameObject* chooser = Overlay("Chooser", canvasObject, {900, 1240}, chooserPanel);
    Label("ChooserTitle", chooserPanel, "Choose a puzzle", 68, kInk, true, {top, {0, -60}, {760, 110}});
    PicturePreview("ChooserPicture", chooserPanel, tex, {top, {0, -170}, {320, 320}}, &previews);

    GameObject* pickerObject = GameObject::Create("DifficultyPicker");
    auto* picker = pickerObject->AddComponent<MinigameDifficultyPicker>();
    Handle<MinigameDifficultyPicker> pickerHandle(picker);
    for (int i = 0; i < 3; ++i) picker->boards[i] = boards[i];
    picker->manager = manager;
    picker->chooser = chooser;
    picker->startButton = start;
    picker->clockDisplay = clock;
    picker->clockText = clockText;
    picker->difficultyText = difficulty;

    struct Choice {
        const char* name;
        const char* text;
        ButtonColor face;
        int level;
    };
    const Choice choices[] = {{"ChooseEasy", N_("Easy \xC2\xB7 3 \xC3\x97 3"), ButtonColor::Green, 1},
                              {"ChooseNormal", N_("Normal \xC2\xB7 4 \xC3\x97 4"), ButtonColor::Orange, 2},
                              {"ChooseHard", N_("Hard \xC2\xB7 5 \xC3\x97 5"), ButtonColor::Red, 3}};
    // The pictures, as a row of thumbnails under the chosen one.
    GameObject* chooserObject = GameObject::Create("PictureChooser");
    auto* pictures = chooserObject->AddComponent<MinigamePictureChooser>();
    Handle<MinigamePictureChooser> picturesHandle(pictures);
    pictures->count = kPictureCount;
    pictures->picture = PictureWhole;
    pictures->pieces = PicturePieces;
    pictures->previews = previews;
    pictures->difficulty = pickerHandle;
    for (const MinigameDifficultyPicker::Board& b : picker->boards) {
        MinigamePictureChooser::BoardPieces pieces;
        pieces.size = b.size;
        for (std::size_t k = 1; k < b.pieces.size(); ++k)
            if (GameObject* piece = b.pieces[k].Get())
                pieces.renderers.push_back(Handle<SpriteRenderer>(piece->GetComponent<SpriteRenderer>()));
        pictures->boards.push_back(std::move(pieces));
    }
    constexpr float kThumb = 140, kThumbStep = 160;
    for (int i = 0; i < kPictureCount; ++i) {
        const float x = (static_cast<float>(i) - (kPictureCount - 1) / 2.f) * kThumbStep;
        GameObject* cell = UIObject("Picture" + std::to_string(i + 1), chooserPanel, {top, {x, -520}, {kThumb, kThumb}});
        GameObject* frame = UIObject("Selected", cell, {{0.5f, 0.5f}, {0, 0}, {kThumb + 22, kThumb + 22}});
        Panel(frame, GameArt::Panel(PanelStyle::Frame), Color::White())->raycastTarget = false;
        frame->SetActive(i == 0);
        pictures->selectionFrames.push_back(Handle<GameObject>(frame));
        GameObject* face = UIObject("Face", cell, {{0.5f, 0.5f}, {0, 0}, {kThumb, kThumb}});
        auto* thumb = face->AddComponent<Image>();
        thumb->sprite = Sprite::Create(PictureThumbnail(i));
        auto* button = face->AddComponent<Button>();
        button->targetGraphic = thumb;
        button->onClick.AddListener([picturesHandle, i] {
            if (MinigamePictureChooser* c = picturesHandle.Get()) c->Choose(i);
        });
    }
    pictures->Choose(0);

    float y = -680;
    for (const Choice& choice : choices) {
        int level = choice.level;
        MakeButton(choice.name, chooserPanel, choice.text, choice.face, Color::White(),
                   {top, {0, y}, {640, 135}}, [pickerHandle, level] {
                       if (MinigameDifficultyPicker* p = pickerHandle.Get()) p->Choose(level);
                   });
        y -= 165;
    }
    start->GetComponent<Button>()->onClick.AddListener([pickerHandle] {
        if (MinigameDifficultyPicker* p = pickerHandle.Get()) p->StartPuzzle();
    });

    // The top bar comes last so it stays above the choice and the result displays: home and restart
    // are always at hand.
    GameObject* homeButton = SceneButton("BackButton", canvasObject, "Home", ButtonColor::Blue, Color::White(),
                                   {{0, 1}, {36, -44}, {230, 112}}, kHomeSceneIndex, 44);
    // Esc taps the Home button; the arrows slide the pieces while a puzzle runs, else move the focus.
    auto* backKey = GameObject::Create("BackKey")->AddComponent<BackKey>();
    Handle<GameObject> home(homeButton);
    backKey->onBack = [home] {
        if (GameObject* h = home.Get()) Input::TapObject(h);
    };
    GameObject* keys = GameObject::Create("Keys");
    keys->AddComponent<MinigameKeys>();
    keys->AddComponent<FocusNavigator>()->arrowsYield = [] { return MinigameKeys::TakesArrows(); };
    SceneButton("RestartButton", canvasObject, "Restart", ButtonColor::Orange, Color::White(),
                {{1, 1}, {-36, -44}, {230, 112}}, kMinigameSceneIndex, 44);
    SkyLabel("Title", canvasObject, "Picture Slide", 62, {top, {0, -52}, {440, 110}});
}

}  // namespace pf
