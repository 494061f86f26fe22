#include "content/play_features.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/booster_change_picture.h"
#include "gameplay/booster_find_match.h"
#include "gameplay/booster_shuffle.h"
#include "gameplay/booster_view_manager.h"
#include "gameplay/explosion_effect.h"
#include "gameplay/feature_spawner.h"
#include "gameplay/hammer_beat_animator.h"
#include "gameplay/hammer_controller.h"
#include "gameplay/tile_shuffle_effect.h"
#include "gameplay/tile_slider_effect.h"
#include "gameplay/tile_swap_texture_effect.h"
#include "presentation/art/art_generator.h"
#include "presentation/art/game_art.h"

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

struct PieceArt {
    std::shared_ptr<Sprite> bomb, ring, hammer, blast;
};

const PieceArt& Art() {
    static PieceArt art = [] {
        PieceArt a;
        a.bomb = GameArt::Bomb();
        a.ring = ToSprite(RingImage(128, 0xFF4A3D), 0.8f);
        a.hammer = GameArt::Hammer();
        a.blast = ToSprite(BlastImage(128), 1.f);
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
    SpriteRenderer* head = AddSprite(node, "Animation", Art().hammer, kHeadOrder);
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
                      bomb->bombPictureRenderer = AddSprite(&root, "Picture", Art().bomb, kPieceOrder);
                      bomb->radialFillRenderer = AddSprite(&root, "Ring", Art().ring, kPieceOrder + 1);
                      bomb->radialFillRenderer->SetArc(360);
                      bomb->duration = 5;
                  }};
}

Prefab HammerTemplate() {
    return Prefab{"Hammer", [](GameObject& root) {
                      auto* hammer = root.AddComponent<HammerController>();
                      hammer->idlePictureRenderer = AddSprite(&root, "Idle", Art().hammer, kPieceOrder);
                      hammer->idlePictureRenderer->transform().localScale = {0.7f, 0.7f};
                      hammer->idlePictureRenderer->transform().localPosition = {0.22f, 0.22f, 0};
                      BuildHead(&root, "Head1", hammer->hammerEffectNode1, hammer->hammerEffectAnimator1,
                                hammer->explosionEffect1);
                      BuildHead(&root, "Head2", hammer->hammerEffectNode2, hammer->hammerEffectAnimator2,
                                hammer->explosionEffect2);
                  }};
}

namespace {

GameObject* UiNode(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform& r = g->EnsureRect();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return g;
}

Image* AddImage(GameObject* g, std::shared_ptr<Sprite> sprite) {
    auto* image = g->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->raycastTarget = false;
    return image;
}

// One booster button: the booster picture, the count in its corner, and a "+" badge in the same place
// when the player owns none.
template <typename View>
View* BuildBoosterButton(GameObject* bar, const char* name, float x, BoosterArt art) {
    constexpr float kSize = 210;
    GameObject* root = UiNode(name, bar, {0.5f, 0.5f}, {x, 10}, {kSize, kSize});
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
    return view;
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
        auto* swap = BuildBoosterButton<BoosterChangePicture>(refs.boosterBar, "BoosterSwapTex", -300, BoosterArt::SwapTex);
        swap->tileSwapEffect = f.tileSwapEffect;
        auto* shuffle = BuildBoosterButton<BoosterShuffle>(refs.boosterBar, "BoosterShuffle", 0, BoosterArt::Shuffle);
        shuffle->tileShuffleEffect = f.tileShuffleEffect;
        auto* hint = BuildBoosterButton<BoosterFindMatch>(refs.boosterBar, "BoosterFindMatch", 300, BoosterArt::FindMatch);
        hint->tileMatchEffect = refs.tileMatchEffect;
        manager->boosterTileTexture = swap;
        manager->boosterShuffle = shuffle;
        manager->boosterFindMatch = hint;
        f.boosterView = manager;
    }
    return f;
}

}  // namespace pf
