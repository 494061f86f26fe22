#include "content/play_features.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/bomb_countdown_label.h"
#include "gameplay/booster_change_picture.h"
#include "gameplay/booster_find_match.h"
#include "gameplay/booster_shuffle.h"
#include "gameplay/booster_view_manager.h"
#include "gameplay/explosion_effect.h"
#include "gameplay/feature_intro.h"
#include "gameplay/feature_spawner.h"
#include "gameplay/hammer_beat_animator.h"
#include "gameplay/hammer_controller.h"
#include "gameplay/hand_controller.h"
#include "gameplay/tutorial_controller.h"
#include "gameplay/tutorial_level1.h"
#include "gameplay/tutorial_level3.h"
#include "gameplay/tile_shuffle_effect.h"
#include "gameplay/tile_slider_effect.h"
#include "gameplay/tile_swap_texture_effect.h"
#include "presentation/art/art_generator.h"
#include "presentation/art/game_art.h"
#include "presentation/art/pixel_canvas.h"
#include "shell/back_key.h"

namespace pf {
namespace {

// Drawing order above the tiles (which sit at 0 to 10) and below the popups.
constexpr int kPieceOrder = 40;
constexpr int kHeadOrder = 80;

std::shared_ptr<Sprite> ToSprite(const ArgbImage& image, float worldSize) {
    if (image.Empty()) return nullptr;
    auto texture = Texture::FromPixels(image.width, image.height, image.pixels.data());
    return Sprite::Create(texture, static_cast<float>(image.width) / worldSize);
}

// A thick ring, full alpha, for the countdown: the radial fill cuts it to the time left.
ArgbImage RingImage(int size, uint32_t rgb) {
    ArgbImage img(size, size);
    const float c = (size - 1) * 0.5f, outer = size * 0.5f - 1, inner = outer - size * 0.12f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            float a = std::min(Clamp01(outer - d + 0.5f), Clamp01(d - inner + 0.5f));
            img.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                (uint32_t(a * 255.f) << 24) | (rgb & 0xFFFFFF);
        }
    return img;
}

// A shock ring for the blast: bright rim fading inwards.
ArgbImage BlastImage(int size) {
    ArgbImage img(size, size);
    const float c = (size - 1) * 0.5f, r = size * 0.5f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / r;
            float a = d > 1 ? 0 : d * d * d;
            img.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                (uint32_t(Clamp01(a) * 255.f) << 24) | 0xFFF3C0;
        }
    return img;
}

// A round badge for the bomb's seconds: a dark red disc with a light rim.
ArgbImage BadgeImage(int size) {
    PixelCanvas canvas(size, size);
    const Vec2 c{size * 0.5f, size * 0.5f};
    const float r = size * 0.5f - 2;
    canvas.Fill(canvas.All(), [&](Vec2 p) { return sdf::Circle(p, c, r); }, Hex(0xFFF4E0));
    canvas.Fill(canvas.All(), [&](Vec2 p) { return sdf::Circle(p, c, r - size * 0.09f); },
                VerticalGradient{Hex(0xE0453A), Hex(0xA3201A), 0, float(size)});
    return canvas.ToImage();
}

// The digits 0 to 9 in bold white with a dark outline, as sprites `height` world units high.
std::vector<std::shared_ptr<Sprite>> DigitSprites(float height) {
    std::vector<std::shared_ptr<Sprite>> digits;
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return digits;
    constexpr int kPixels = 64;
    for (int n = 0; n <= 9; ++n) {
        TextCache::Key key{std::to_string(n), kPixels, true, 3, 0, 1};
        std::shared_ptr<Texture> texture = graphics->Texts().Get(key, graphics->FrameIndex());
        if (!texture) return {};
        digits.push_back(Sprite::Create(texture, static_cast<float>(texture->Height()) / height));
    }
    return digits;
}

struct PieceArt {
    std::shared_ptr<Sprite> bomb, ring, hammer, blast, badge;
    std::vector<std::shared_ptr<Sprite>> digits;
};

const PieceArt& Art() {
    static PieceArt art = [] {
        PieceArt a;
        a.bomb = GameArt::Bomb();
        // Inside the tile face (0.86 units with its rim and shadow), so it never runs onto the next tile.
        a.ring = ToSprite(RingImage(128, 0xFF4A3D), 0.72f);
        a.hammer = GameArt::Hammer();
        a.blast = ToSprite(BlastImage(128), 1.f);
        a.badge = ToSprite(BadgeImage(96), 0.36f);
        a.digits = DigitSprites(0.34f);
        return a;
    }();
    return art;
}

SpriteRenderer* AddSprite(GameObject* parent, const char* name, std::shared_ptr<Sprite> sprite, int order) {
    GameObject* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->sortingOrder = order;
    return r;
}

void BuildHead(GameObject* hammer, const char* name, GameObject*& node, HammerBeatAnimator*& animator,
               ExplosionEffect*& blast) {
    node = GameObject::Create(name, hammer);
    node->transform.localScale = {1.5f, 1.5f};
    SpriteRenderer* head = AddSprite(node, "Animation", Art().hammer, kHeadOrder);
    // A head swings about its handle's end, a little above the tile it hits.
    head->transform().localPosition = {0.1f, 0.25f, 0};
    animator = head->gameObject()->AddComponent<HammerBeatAnimator>();
    head->gameObject()->SetActive(false);

    GameObject* blastObject = GameObject::Create("Blast", node);
    auto* ring = blastObject->AddComponent<SpriteRenderer>();
    ring->SetSprite(Art().blast);
    blast = blastObject->AddComponent<ExplosionEffect>();
    blast->explosionRenderer = ring;
    ring->sortingOrder = blast->sortingOrder;
    blastObject->AddComponent<ExplosionAnimation>()->effect = blast;
    blastObject->SetActive(false);
}

}  // namespace

Prefab BombTemplate() {
    return Prefab{"Bomb", [](GameObject& root) {
                      auto* bomb = root.AddComponent<BombController>();
                      // The ring runs round the whole tile; the bomb sits in its corner, so the
                      // tile's picture stays readable.
                      bomb->bombPictureRenderer = AddSprite(&root, "Picture", Art().bomb, kPieceOrder + 1);
                      bomb->bombPictureRenderer->transform().localPosition = {-0.25f, 0.25f, 0};
                      bomb->bombPictureRenderer->transform().localScale = {0.75f, 0.75f};
                      bomb->radialFillRenderer = AddSprite(&root, "Ring", Art().ring, kPieceOrder);
                      bomb->radialFillRenderer->SetArc(360);
                      // A race, not a wall: a player tapping every 2.8 s needs 5.6 s for the
                      // bomb's pair once its partner is free and has two pairs more to free it;
                      // one tapping every 1.2 s has six pairs.
                      bomb->duration = 15;
                      // The seconds left on a badge in the opposite corner. It sits under the bomb's
                      // picture node so that it shows and hides with it.
                      GameObject* picture = bomb->bombPictureRenderer->gameObject();
                      SpriteRenderer* badge = AddSprite(picture, "Seconds", Art().badge, kPieceOrder + 2);
                      // The picture node is scaled 0.75 and sits at (-0.25, 0.25): undo both.
                      badge->transform().localPosition = {0.5f / 0.75f * 0.96f, -0.5f / 0.75f * 0.96f, 0};
                      badge->transform().localScale = {1 / 0.75f, 1 / 0.75f};
                      auto* label = badge->gameObject()->AddComponent<BombCountdownLabel>();
                      label->bomb = bomb;
                      label->digits = Art().digits;
                      label->digitRenderer = AddSprite(badge->gameObject(), "Digit", nullptr, kPieceOrder + 3);
                      label->digitRenderer->transform().localPosition = {0, 0.01f, 0};
                      label->tensRenderer = AddSprite(badge->gameObject(), "Tens", nullptr, kPieceOrder + 3);
                      label->tensRenderer->transform().localPosition = {0, 0.01f, 0};
                  }};
}

Prefab HammerTemplate() {
    return Prefab{"Hammer", [](GameObject& root) {
                      auto* hammer = root.AddComponent<HammerController>();
                      hammer->idlePictureRenderer = AddSprite(&root, "Idle", Art().hammer, kPieceOrder);
                      // Big enough to read on a small board: half a tile, on its top-right corner.
                      hammer->idlePictureRenderer->transform().localScale = {1.05f, 1.05f};
                      hammer->idlePictureRenderer->transform().localPosition = {0.27f, 0.27f, 0};
                      BuildHead(&root, "Head1", hammer->hammerEffectNode1, hammer->hammerEffectAnimator1,
                                hammer->explosionEffect1);
                      BuildHead(&root, "Head2", hammer->hammerEffectNode2, hammer->hammerEffectAnimator2,
                                hammer->explosionEffect2);
                  }};
}

namespace {

GameObject* UiNode(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    return GameObject::CreateUI(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

Image* AddImage(GameObject* g, std::shared_ptr<Sprite> sprite) {
    auto* image = g->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->raycastTarget = false;
    return image;
}

Text* AddLabel(GameObject* parent, const char* name, const std::string& line, float size, Vec2 position, Vec2 box);

// One booster button: the booster picture, the count in its corner, and a "+" badge in the same place
// when the player owns none.
template <typename View>
View* BuildBoosterButton(GameObject* bar, const char* name, float x, BoosterArt art, const char* caption) {
    constexpr float kSize = 200;
    GameObject* root = UiNode(name, bar, {0.5f, 0.5f}, {x, 28}, {kSize, kSize});
    Image* icon = AddImage(root, GameArt::Booster(art));
    icon->raycastTarget = true;  // the whole picture takes the tap
    auto* button = root->AddComponent<Button>();
    button->targetGraphic = icon;
    auto* view = root->AddComponent<View>();
    view->iconImage = icon;
    view->button = button;

    GameObject* count = UiNode("Count", root, {1, 1}, {-28, -28}, {110, 84});
    auto* text = count->AddComponent<Text>();
    text->fontSize = 52;
    text->bold = true;
    text->outline = true;
    text->outlineWidth = 4;
    view->countText = text;

    GameObject* badge = UiNode("Free", root, {1, 1}, {-24, -24}, {84, 84});
    AddImage(badge, GameArt::Icon(IconArt::Plus));
    badge->SetActive(false);
    view->freeImage = badge;

    // What it does, in a word, on a pill under the picture. A child of the button, so it goes wherever
    // the bar's layout puts the button (a row under the board, a column beside it). Only a label: a tap
    // on it is no press of the booster.
    GameObject* pill = UiNode("Caption", root, {0.5f, 0.5f}, {0, -110}, {220, 52});
    Image* pillBack = AddImage(pill, GameArt::Panel(PanelStyle::Dark));
    pillBack->type = Image::Type::Sliced;
    pillBack->pixelsPerUnitMultiplier = 2.5f;
    pillBack->raycastTarget = false;
    Text* label = AddLabel(pill, "Text", caption, 34, {0, 0}, {210, 48});
    label->color = Color::White();
    label->raycastTarget = false;
    return view;
}

GameObject* Stretch(const char* name, GameObject* parent) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->EnsureRect().StretchToParent();
    return g;
}

Text* AddLabel(GameObject* parent, const char* name, const std::string& line, float size, Vec2 position, Vec2 box) {
    GameObject* g = UiNode(name, parent, {0.5f, 0.5f}, position, box);
    auto* text = g->AddComponent<Text>();
    text->SetText(line);
    text->fontSize = size;
    text->bold = true;
    text->color = Color::Rgb(70, 52, 40);
    return text;
}

// A guide card shown for a moment after a failed try of the first tutorial.
GameObject* BuildGuide(GameObject* canvas, const char* name, const std::string& title, const std::string& line) {
    GameObject* card = UiNode(name, canvas, {0.5f, 0.5f}, {0, -560}, {900, 300});
    auto* panel = AddImage(card, GameArt::Panel(PanelStyle::Popup));
    panel->type = Image::Type::Sliced;
    AddLabel(card, "Title", title, 58, {0, 70}, {840, 90})->color = Color::Rgb(214, 70, 60);
    AddLabel(card, "Text", line, 42, {0, -40}, {840, 140});
    card->SetActive(false);
    return card;
}

TutorialController* BuildTutorials(const PlayFeatureRefs& refs) {
    // Its own layer above the board, the panels and the popups; the clock is lifted above it.
    GameObject* canvasObject = GameObject::CreateUI("TutorialCanvas", nullptr);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = 500;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    GameObject* controllerObject = GameObject::Create("TutorialController", refs.worldRoot);
    auto* controller = controllerObject->AddComponent<TutorialController>();

    // Level 1: the hand and its ring live in the world, over the tiles.
    GameObject* level1Object = GameObject::Create("TutorialLevel1", refs.worldRoot);
    auto* level1 = level1Object->AddComponent<TutorialLevel1>();
    auto* hand = level1Object->AddComponent<HandController>();
    GameObject* ring = GameObject::Create("Ring", level1Object);
    hand->ringPictureRenderer = ring->AddComponent<SpriteRenderer>();
    hand->ringPictureRenderer->SetSprite(ToSprite(RingImage(128, 0xFFFFFF), 1.f));
    hand->ringPictureRenderer->sortingOrder = 94;
    hand->ringPictureRenderer->SetColor({1, 1, 1, 0});
    hand->handNode = GameObject::Create("Hand", level1Object);
    // The finger tip sits on the node, the hand hangs below and to the right of it.
    SpriteRenderer* handPicture = AddSprite(hand->handNode, "Picture", GameArt::PointerHand(), 95);
    handPicture->transform().localPosition = {0.22f, -0.3f, 0};
    hand->handNode->SetActive(false);
    level1->handController = hand;
    level1->failGuilde1 = BuildGuide(canvasObject, "FailGuide1", "Not yet!",
                                     N_("The path may turn twice at most. Clear the tiles in the way first."));
    level1->failGuilde2 = BuildGuide(canvasObject, "FailGuide2", "Blocked!",
                                     N_("Tiles between them block the path. Free one side first."));
    GameObject* skip = UiNode("SkipTutorial", canvasObject, {1, 1}, {-150, -260}, {240, 110});
    Image* skipBack = AddImage(skip, GameArt::Button(ButtonColor::Orange));
    skipBack->type = Image::Type::Sliced;
    skipBack->raycastTarget = true;
    auto* skipButton = skip->AddComponent<Button>();
    skipButton->targetGraphic = skipBack;
    Text* skipText = AddLabel(skip, "Text", "Skip", 48, {0, 4}, {220, 100});
    skipText->color = Color::White();
    skipText->outline = true;
    Handle<TutorialLevel1> level1Handle(level1);
    skipButton->onClick.AddListener([level1Handle] {
        if (TutorialLevel1* t = level1Handle.Get()) t->SkipTutorial();
    });
    skip->SetActive(false);
    level1->skipButton = skip;
    level1Object->SetActive(false);
    controller->tutorialLevel1 = level1;

    // Level 3: a dim overlay over everything but the clock, with a hand bobbing under it.
    GameObject* level3Object = Stretch("TutorialLevel3", canvasObject);
    auto* level3 = level3Object->AddComponent<TutorialLevel3>();
    level3->overlayGroup = level3Object->AddComponent<UIGroup>();
    GameObject* dim = Stretch("Dim", level3Object);
    Image* dimImage = AddImage(dim, GameArt::White());
    dimImage->SetColor({0.05f, 0.07f, 0.15f, 0.72f});
    dimImage->raycastTarget = true;
    auto* tapAnywhere = dim->AddComponent<Button>();
    tapAnywhere->pressedScale = 1;
    Handle<TutorialLevel3> level3Handle(level3);
    tapAnywhere->onClick.AddListener([level3Handle] {
        if (TutorialLevel3* t = level3Handle.Get()) t->Continue();
    });
    level3Object->AddComponent<BackTarget>()->button = dim;
    GameObject* pointer = UiNode("Hand", level3Object, {0.5f, 1}, {60, -380}, {190, 190});
    AddImage(pointer, GameArt::PointerHand())->preserveAspect = true;
    level3->handNode = pointer;
    level3->handMoveCurve = [](float t) { return std::sin(t * kPi); };  // up and back down in one bob
    // A backing under the three lines: on a light theme white text over the dimmed board is hard to read.
    GameObject* backing = UiNode("Backing", level3Object, {0.5f, 0.5f}, {0, -15}, {1000, 440});
    Image* backingImage = AddImage(backing, GameArt::Panel(PanelStyle::Dark));
    backingImage->type = Image::Type::Sliced;
    backingImage->raycastTarget = false;  // a tap on it is a tap on the overlay
    Text* title = AddLabel(level3Object, "Title", "Beat the clock!", 84, {0, 120}, {960, 130});
    title->color = Color::White();
    title->outline = true;
    Text* line = AddLabel(level3Object, "Text", "Clear the board before the time runs out.", 52, {0, 0}, {900, 150});
    line->color = Color::White();
    Text* tap = AddLabel(level3Object, "Tap", "Tap to continue", 44, {0, -160}, {900, 80});
    tap->color = Color::Rgb(255, 230, 140);
    if (refs.timeDisplay) {
        // The clock draws as its own layer so it can be lifted above the overlay.
        auto* timeCanvas = refs.timeDisplay->GetComponent<Canvas>();
        if (!timeCanvas) {
            timeCanvas = refs.timeDisplay->AddComponent<Canvas>();
            timeCanvas->overrideSorting = true;
        }
        level3->timeCanvas = timeCanvas;
    }
    level3Object->SetActive(false);
    controller->tutorialLevel3 = level3;
    return controller;
}

// The card that explains a feature the first time a level brings it: a dimmed screen (a tap anywhere
// goes on), a dialog with the feature's picture, a title, two lines and a button.
FeatureIntro* BuildFeatureIntro(GamePlayController* controller) {
    GameObject* canvasObject = GameObject::CreateUI("FeatureIntroCanvas", nullptr);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = 550;  // above the tutorials and the popups
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    auto* intro = canvasObject->AddComponent<FeatureIntro>();
    intro->controller = controller;
    Handle<FeatureIntro> self(intro);
    auto dismiss = [self] {
        if (FeatureIntro* i = self.Get()) i->Dismiss();
    };

    GameObject* card = Stretch("FeatureIntroCard", canvasObject);
    GameObject* dim = Stretch("Dim", card);
    Image* dimImage = AddImage(dim, GameArt::White());
    dimImage->SetColor({0.05f, 0.07f, 0.15f, 0.6f});
    dimImage->raycastTarget = true;
    auto* anywhere = dim->AddComponent<Button>();
    anywhere->pressedScale = 1;
    anywhere->onClick.AddListener(dismiss);

    GameObject* panel = UiNode("Panel", card, {0.5f, 0.5f}, {0, 40}, {900, 820});
    Image* back = AddImage(panel, GameArt::Panel(PanelStyle::Popup));
    back->type = Image::Type::Sliced;
    back->raycastTarget = true;  // a tap on the card itself is no "go on"
    GameObject* pictureNode = UiNode("Picture", panel, {0.5f, 0.5f}, {0, 230}, {230, 230});
    intro->picture = AddImage(pictureNode, nullptr);
    intro->picture->preserveAspect = true;
    intro->titleText = AddLabel(panel, "Title", "", 70, {0, 60}, {840, 100});
    intro->titleText->color = Color::Rgb(214, 70, 60);
    intro->bodyText = AddLabel(panel, "Text", "", 44, {0, -100}, {800, 200});
    intro->bodyText->bold = false;

    GameObject* ok = UiNode("GotItButton", panel, {0.5f, 0.5f}, {0, -300}, {440, 150});
    Image* okBack = AddImage(ok, GameArt::Button(ButtonColor::Green));
    okBack->type = Image::Type::Sliced;
    okBack->raycastTarget = true;
    auto* okButton = ok->AddComponent<Button>();
    okButton->targetGraphic = okBack;
    okButton->onClick.AddListener(dismiss);
    card->AddComponent<BackTarget>()->button = ok;
    Text* okText = AddLabel(ok, "Text", "Got it!", 60, {0, 6}, {400, 120});
    okText->color = Color::White();
    okText->outline = true;

    // In the order of FeatureIntro::Feature.
    intro->pictures = {GameArt::Bomb(), GameArt::Hammer(), EmojiArt::RenderSprite("\u2194\ufe0f", 160),
                       GameArt::Booster(BoosterArt::SwapTex)};
    intro->card = card;
    card->SetActive(false);
    return intro;
}

}  // namespace

PlayFeatures BuildPlayFeatures(const PlayFeatureRefs& refs) {
    GameObject* worldRoot = refs.worldRoot;
    PlayFeatures f;
    GameObject* spawnerObject = GameObject::Create("FeatureSpawner", worldRoot);
    f.featureSpawner = spawnerObject->AddComponent<FeatureSpawner>();
    f.featureSpawner->bombTemplate = BombTemplate();
    f.featureSpawner->hammerTemplate = HammerTemplate();
    f.tileSlideEffect = GameObject::Create("TileSlideEffect", worldRoot)->AddComponent<TileSliderEffect>();
    f.tileShuffleEffect = GameObject::Create("TileShuffleEffect", worldRoot)->AddComponent<TileShuffleEffect>();
    f.tileSwapEffect = GameObject::Create("TileSwapTextureEffect", worldRoot)->AddComponent<TileSwapTextureEffect>();

    if (refs.boosterBar) {
        auto* manager = refs.boosterBar->AddComponent<BoosterViewManager>();
        auto* swap = BuildBoosterButton<BoosterChangePicture>(refs.boosterBar, "BoosterSwapTex", -300,
                                                              BoosterArt::SwapTex, N_("Swap"));
        swap->tileSwapEffect = f.tileSwapEffect;
        auto* shuffle = BuildBoosterButton<BoosterShuffle>(refs.boosterBar, "BoosterShuffle", 0, BoosterArt::Shuffle,
                                                          N_("Shuffle"));
        shuffle->tileShuffleEffect = f.tileShuffleEffect;
        auto* hint = BuildBoosterButton<BoosterFindMatch>(refs.boosterBar, "BoosterFindMatch", 300,
                                                           BoosterArt::FindMatch, N_("Hint"));
        hint->tileMatchEffect = refs.tileMatchEffect;
        manager->boosterTileTexture = swap;
        manager->boosterShuffle = shuffle;
        manager->boosterFindMatch = hint;
        f.boosterView = manager;
    }
    f.tutorialController = BuildTutorials(refs);
    if (refs.controller) f.featureIntro = BuildFeatureIntro(refs.controller);
    return f;
}

}  // namespace pf
