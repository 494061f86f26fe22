/*
 * Draws the local ad network's banner and full-screen ad, and also drives that network. Each
 * Update polls it, builds the widgets on the first pass, copies the network's state into them,
 * then handles the back key and automatic closing. The network owns the ad state; the view reads
 * it and sends back only Click and Close. Listeners may drop the network during such calls, so the
 * pointer is tested again after them.
 */
#include "platform/ads/local_ad_view.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/i18n.h"
#include "engine/input.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "platform/ads/local_ad_network.h"

namespace pf {

namespace {


GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size) {
    return GameObject::CreateUI(name, parent, anchorMin, anchorMax, pivot, position, size);
}

// Best fit may shrink long text to half the requested size, so the 96 title can go down to 48.
Text* AddText(GameObject* g, const std::string& text, float size, Color color, bool bold) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->bestFit = true;
    t->minFontSize = size * 0.5f;
    return t;
}

// Packs alpha into the top byte, then red, green and blue. Clamping keeps an out-of-range channel
// from spilling into its neighbour. Opaque (1, 0.5, 0) gives 0xFFFF8000, as 127.5 rounds to 128.
uint32_t Argb(Color c) {
    auto ch = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
    return ch(c.a) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Makes a strip two equal pixels wide and 64 rows high. Dividing by h - 1 lets row 63 reach
// exactly the bottom colour, while row 0 is exactly the top one.
std::shared_ptr<Texture> Gradient(Color top, Color bottom) {
    const int h = 64;
    std::vector<uint32_t> px(2 * h);
    for (int y = 0; y < h; ++y) px[2 * y] = px[2 * y + 1] = Argb(Lerp(top, bottom, y / float(h - 1)));
    return Texture::FromPixels(2, h, px.data());
}

// Our own creatives when the network was given none.
HouseAdCreative Fallback() {
    return {"🐷",
            "Fill the Gold Pig!",
            "Every win saves coins for you",
            Color::Rgb(255, 176, 59),
            Color::Rgb(214, 92, 38),
            Color::Rgb(255, 214, 64)};
}

}  // namespace

// Runs once, while canvasObject is still null. Both the banner and the full-screen layer start
// inactive, and Refresh decides from then on which one is visible.
void LocalAdView::Build() {
    canvasObject = GameObject::CreateUI("LocalAdCanvas", gameObject());
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = LocalAdView::kBannerSortingOrder;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    banner =
        Node(canvasObject, "AdBanner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, LocalAdView::kBannerHeight});
    bannerImage = banner->AddComponent<Image>();
    GameObject* badge = Node(banner, "AdBadge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {90, 60});
    badge->AddComponent<Image>()->color = Color::Rgb(255, 196, 40);
    AddText(Node(badge, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "Ad", 36, Color::Rgb(60, 40, 10),
            true);
    bannerText = AddText(Node(banner, "BannerText", {0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-160, -30}),
                         "PairFlow - new background themes inside!", 46, Color::Rgb(50, 50, 70), true);
    banner->SetActive(false);

    fullScreen = Node(canvasObject, "HouseAd", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // A nested canvas with its own sorting order lets the full-screen ad be layered independently
    // of the banner's canvas.
    auto* layer = fullScreen->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = LocalAdView::kFullScreenSortingOrder;
    backdrop = fullScreen->AddComponent<RawImage>();
    // A tap on the creative itself is a click on the ad.
    Handle<LocalAdView> self(this);
    // The listener keeps a handle instead of a raw pointer, so a tap after the view is gone does
    // nothing. The network is tested too, as it can go away before the view does.
    fullScreen->AddComponent<Button>()->onClick.AddListener([self] {
        if (LocalAdView* v = self.Get(); v && v->network) v->network->Click();
    });
    // A pressed scale of 1 keeps the whole screen-sized creative from shrinking under the finger.
    fullScreen->GetComponent<Button>()->pressedScale = 1;
    GameObject* tag = Node(fullScreen, "AdTag", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {150, 70});
    tag->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    AddText(Node(tag, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "Ad", 40, Color::White(), true);
    GameObject* pictureNode =
        Node(fullScreen, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {520, 520});
    picture = pictureNode->AddComponent<Image>();
    picture->preserveAspect = true;
    // The picture takes no taps itself, leaving them to the full-screen button behind it.
    picture->raycastTarget = false;
    title =
        AddText(Node(fullScreen, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {960, 150}),
                "", 96, Color::White(), true);
    title->shadow = true;
    subtitle =
        AddText(Node(fullScreen, "Subtitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {900, 100}),
                "", 54, Color{1, 1, 1, 0.9f}, false);
    countdown = AddText(Node(fullScreen, "Countdown", {1, 1}, {1, 1}, {1, 1}, {-200, -44}, {420, 70}), "", 42,
                        Color::White(), true);
    countdown->alignment = TextAnchor::MiddleRight;
    GameObject* track = Node(fullScreen, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {-160, 24});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->color = {1, 1, 1, 0.25f};
    trackImage->raycastTarget = false;
    GameObject* fill = Node(track, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    progress = fill->AddComponent<Image>();
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    progress->raycastTarget = false;
    GameObject* close = Node(fullScreen, "AdCloseButton", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {120, 120});
    close->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
    AddText(Node(close, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "X", 60, Color::White(), true);
    closeButton = close->AddComponent<Button>();
    closeButton->onClick.AddListener([self] {
        if (LocalAdView* v = self.Get(); v && v->network) v->network->Close();
    });
    fullScreen->SetActive(false);
}

// Needs an ad on screen, since Showing() is dereferenced without a test; Refresh checks that
// first. An empty title means there is no creative to use, and the fallback then replaces all of
// it, colours included.
void LocalAdView::ShowCreative() {
    const auto& ad = *network->Showing();
    HouseAdCreative c = ad.creative.title.empty() ? Fallback() : ad.creative;
    gradient = Gradient(c.top, c.bottom);
    backdrop->SetTexture(gradient);
    // A creative without an emoji clears the sprite, so the previous ad's picture does not stay.
    picture->SetSprite(c.emoji.empty() ? nullptr : EmojiArt::RenderSprite(c.emoji));
    title->SetText(c.title);
    subtitle->SetText(c.subtitle);
    progress->color = c.accent;
}

void LocalAdView::Refresh() {
    std::string bannerId;
    const LocalAdNetwork::BannerState* state = network->VisibleBanner(&bannerId);
    // VisibleBanner returns null when no banner is loaded and shown, so the null test must come
    // before the position is read.
    banner->SetActive(state != nullptr && state->position == BannerPosition::BottomCenter);
    if (state) bannerImage->color = state->background;

    const auto& showing = network->Showing();
    fullScreen->SetActive(showing.has_value());
    if (!showing) {
        shownKey.clear();
        return;
    }
    // An empty shownKey means the creative is not set up yet. The gradient and picture are
    // therefore made once, not every frame, and a frame without an ad clears the key for the next
    // one.
    if (shownKey.empty()) {
        ShowCreative();
        shownKey = showing->adUnitId;
    }
    // An ad with zero length counts as finished and fills the bar, which avoids dividing by zero.
    // At 2.5 of 10 seconds the bar is a quarter full.
    progress->SetFillAmount(showing->length > 0 ? static_cast<float>(showing->elapsed / showing->length) : 1);
    // Rounding up shows 5 for 4.2 seconds left, and 0 only once the countdown has really ended.
    int left = static_cast<int>(std::ceil(showing->Remaining()));
    bool rewarded = showing->format == AdFormat::Rewarded;
    // The reward countdown takes precedence over the close text. At 4 of 10 seconds it reads 6,
    // even if the ad can already be closed early.
    if (rewarded && !showing->rewardEarned)
        countdown->SetFormat("Reward in {0} s", {std::to_string(left)});
    else if (!network->CanClose())
        countdown->SetFormat("Close in {0} s", {std::to_string(left)});
    else
        countdown->SetText(rewarded ? N_("Reward earned") : "");
    closeButton->gameObject()->SetActive(network->CanClose());
}

void LocalAdView::Update() {
    if (!network) return;
    // Real time is used because the game's clock stands still behind a full-screen ad, which must
    // keep counting down.
    network->Poll(Time::realDeltaTime());
    if (!network) return;  // the network went away while delivering its events
    if (!canvasObject) Build();
    Refresh();
    // This reference points into the network, so it must not be read once the network is gone.
    // Being a reference, it also reflects what a tap below changes.
    const auto& showing = network->Showing();
    // The back key (a controller's B) closes the ad as its close control does, once that shows; the
    // scenes stand still behind the ad, so their own back key does not run meanwhile.
    if (showing && Input::GetActionDown(InputAction::Back) && closeButton &&
        closeButton->gameObject()->ActiveInHierarchy()) {
        // Tapping the button object runs the same listener as a player's tap, so both ways of
        // closing share one path.
        Input::TapObject(closeButton->gameObject());
        if (!network) return;
    }
    // Ads close by themselves when closeFinishedAds is set or the scene holds an object named
    // AutoPlayer. A rewarded ad must also have earned its reward: with the default times it stays
    // for the full 10 seconds, not just the 3 after which it could be skipped unpaid.
    bool driver = closeFinishedAds || Engine::Current().FindObject("AutoPlayer") != nullptr;
    if (driver && showing && network->CanClose() &&
        (showing->format != AdFormat::Rewarded || showing->rewardEarned))
        network->Close();
}

}  // namespace pf
