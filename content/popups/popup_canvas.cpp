/*
 * Assembles what a scene needs to show popups: the pool of templates, the popup canvas with its
 * system, and the scene loader with its loading cover. Register fills a table that lasts for the
 * whole run, and StandardPool merges it over the built-in list. BuildPopupCanvas takes that merged
 * pool once, so a template has to be registered before the canvas that should offer it is built.
 * Both canvases are put together inactive and switched on at the end, so their components wake
 * with all references set.
 */
#include <map>

#include "content/popups/popup_templates.h"
#include "content/ui_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "platform/ads/local_ad_view.h"
#include "popups/blocking_image.h"
#include "popups/popup_blur_effect.h"
#include "popups/popup_dark_effect.h"
#include "presentation/art/game_art.h"
#include "settings/scene_loader.h"
#include "shell/back_key.h"

namespace pf {

namespace PopupTemplates {

namespace {
// A static inside a function is made on the first call, so Register works however early it is
// called.
std::map<PopupType, Prefab>& Registered() {
    static std::map<PopupType, Prefab> extra;
    return extra;
}
}  // namespace

void Register(PopupType type, Prefab templ) {
    Registered()[type] = std::move(templ);
}

// Makes a fresh pool on each call; a later Register does not change pools already handed out.
PopupPool StandardPool() {
    PopupPool pool;
    pool.data = {
        {PopupType::GameWin, GameWin()},       {PopupType::AskContinue, AskContinue()},
        {PopupType::GameLose, GameLose()},     {PopupType::GamePause, GamePause()},
        {PopupType::Setting, Setting()},       {PopupType::Reward, Reward()},
        {PopupType::GoldPig, GoldPig()},       {PopupType::Theme, Theme()},
        {PopupType::BuyBooster, BuyBooster()},
        {PopupType::Statistics, Statistics()}, {PopupType::LevelMap, LevelMap()},
        {PopupType::DailyBoard, DailyBoard()}, {PopupType::BoardCode, BoardCode()},
        {PopupType::HowToPlay, HowToPlay()},
    };
    for (auto& [type, templ] : Registered()) {
        bool replaced = false;
        for (auto& entry : pool.data)
            if (entry.type == type) {
                // A registered template takes over the built-in entry in its place. Registering
                // GoldPig leaves the 14 entries at 14, while a type not in the list is appended as
                // the 15th.
                entry.templ = templ;
                replaced = true;
            }
        // Appending only when nothing was replaced keeps one entry per type.
        if (!replaced) pool.data.push_back({type, templ});
    }
    return pool;
}

}  // namespace PopupTemplates

PopupSystem* BuildPopupCanvas(const PopupCanvasOptions& options) {
    // Makes the loader if none is live, so a scene that builds its popups can also count on the
    // loading cover.
    BuildSceneLoader();
    using namespace UiKit;
    GameObject* canvasObject = GameObject::CreateUI("PopupCanvas", nullptr);
    canvasObject->SetActive(false);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    // Keep this below the loader's 1000, or popups would draw over the loading cover.
    canvas->sortingOrder = options.sortingOrder;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    // The background effect draws first, under every popup, and never takes taps.
    GameObject* background = GameObject::CreateUI("PopupBackground", canvasObject);
    background->EnsureRect().StretchToParent();
    auto* backgroundImage = background->AddComponent<RawImage>();
    backgroundImage->raycastTarget = false;
    background->SetActive(false);
    // The effect sits on an object of its own, not on the image, so it can be active while the
    // image is switched off.
    PopupBackgroundEffect* effect = nullptr;
    if (options.blurBackground) {
        auto* blur = GameObject::Create("BlurEffect", canvasObject)->AddComponent<PopupBlurEffect>();
        blur->image = backgroundImage;
        effect = blur;
    } else {
        GameObject* holder = GameObject::Create("DarkEffect", canvasObject);
        auto* dark = holder->AddComponent<PopupDarkEffect>();
        dark->image = backgroundImage;
        // Starts the overlay in the effect's own colour for off, so no other tint shows before the
        // first fade.
        backgroundImage->color = dark->disabledColor;
        effect = dark;
    }

    // Created after the background, so everything under this root draws above it.
    GameObject* root = GameObject::CreateUI("PopupRoot", canvasObject);
    root->EnsureRect().StretchToParent();
    // A full-screen, see-through catcher of taps beside the top popup.
    GameObject* blockerObject = GameObject::CreateUI("BackBlocker", root);
    blockerObject->EnsureRect().StretchToParent();
    // No sprite and a clear colour make it invisible, yet it stays a raycast target, unlike the
    // background image.
    AddImage(blockerObject, nullptr, false, Color::Clear());
    auto* blocker = blockerObject->AddComponent<BlockingImage>();

    auto* system = canvasObject->AddComponent<PopupSystem>();
    system->rootNode = root;
    system->backBlocker = blocker;
    system->bgEffect = effect;
    system->popupPool = PopupTemplates::StandardPool();
    // Dialogs stay clear of the banner strip, so their buttons are never under an ad.
    system->reservedBottom = LocalAdView::kBannerHeight;
    canvasObject->SetActive(true);
    return system;
}

LoadSceneManager* BuildSceneLoader() {
    // Scenes may call this repeatedly; a live loader is returned as it is and no second one is
    // built.
    if (LoadSceneManager* live = Live(LoadSceneManager::Instance())) return live;
    using namespace UiKit;
    GameObject* loaderObject = GameObject::CreateUI("LoadSceneManager", nullptr);
    loaderObject->SetActive(false);
    auto* canvas = loaderObject->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;  // above the popups
    auto* scaler = loaderObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    auto* loader = loaderObject->AddComponent<LoadSceneManager>();

    GameObject* cover = GameObject::CreateUI("LoadingCover", loaderObject);
    cover->EnsureRect().StretchToParent();
    auto* controller = cover->AddComponent<LoadingScreenController>();
    cover->AddComponent<BackTarget>();  // a scene on its way takes no back key
    // The picture is on the cover itself, so the logo and texts added below as children draw over
    // it.
    controller->image = AddImage(cover, GameArt::Background(0));
    Picture(cover, "Logo", GameArt::GoldPig(), {0, 160}, {320, 320});
    Text* title = Label(cover, "Title", "PairFlow", {0, -60}, {800, 140}, 110, Color::White());
    title->outline = true;
    title->outlineColor = {0, 0, 0, 0.3f};
    Label(cover, "Loading", "Loading...", {0, -190}, {600, 80}, 52, Color::White(), false);
    loader->loadingScreenController = controller;
    loaderObject->SetActive(true);
    return loader;
}

}  // namespace pf
