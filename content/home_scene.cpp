/*
 * Builds the home screen entirely in code: camera and fitted background, a main canvas with the
 * top bar and the middle column, the tab bar on a second canvas, then the popups and the back key.
 * BuildHomeScene makes one inactive GameStartController and hands it to the top bar and middle
 * builders, which fill its references and point their buttons at it; it is woken at the very end.
 * Buttons call into components through handles, so a callback that outlives its target does
 * nothing. Sizes are in units of the 1080 by 1920 reference.
 */
#include "content/home_scene.h"

#include <algorithm>
#include <string>

#include "content/boot_scene.h"
#include "content/home_scene_popups.h"
#include "content/options_menu.h"
#include "content/popups/popup_templates.h"
#include "content/ui_kit.h"
#include "data/access_options.h"
#include "data/serialize_event_handler.h"
#include "data/user_data.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads/local_ad_view.h"
#include "popups/popup_system.h"
#include "presentation/art/game_art.h"
#include "presentation/audio_manager.h"
#include "presentation/background_controller.h"
#include "presentation/sound_synth.h"
#include "presentation/theme_pool.h"
#include "settings/scene_loader.h"
#include "shell/back_key.h"
#include "shell/button_free_coin.h"
#include "shell/button_gold_pig.h"
#include "shell/coin_ui_view.h"
#include "shell/game_start_controller.h"
#include "shell/home_level_label.h"
#include "shell/home_tab_highlight.h"
#include "shell/start_bottom_ui_view.h"

namespace pf {

using namespace UiKit;

namespace {

constexpr Vec2 kReference{1080, 1920};
// Both bar heights also shape other parts: the middle column is cut by their sum, and the tab
// bar's height goes into the space that tab popups keep free. Changing one here moves all of them
// together.
constexpr float kTopBarHeight = 190;
constexpr float kTabBarHeight = 230;
constexpr const char* kMinigameScene = "MinigameScene";

// Both home canvases go through here, so they scale alike and the tab bar keeps its proportions to
// the column above it. They differ only in sorting order.
Canvas* MakeCanvas(GameObject* g, int sortingOrder) {
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = kReference;
    // As in play: a screen narrower than the portrait reference keeps its width, a wider one its
    // height, so the column of buttons always fits between the top bar and the tabs, also after a resize.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    return canvas;
}

template <typename T, typename F>
std::function<void()> Call(T* target, F f) {
    // The callback stores a handle and not the raw pointer, since a button may fire after its
    // target has been destroyed; h.Get() then gives null and the press is dropped.
    Handle<T> h(target);
    return [h, f] {
        if (T* t = h.Get()) (t->*f)();
    };
}

// The objects that live for the whole run, made by the first scene that finds them missing.
void EnsureRunServices() {
    Engine& engine = Engine::Current();
    // A handler left by an earlier scene is reused, so a second visit to the home screen adds no
    // duplicate; in that case the player's record is loaded right here instead.
    if (!engine.FindObjectOfType<SerializeEventHandler>(true))
        GameObject::Create("SerializeEventHandler")->AddComponent<SerializeEventHandler>();
    else
        UserData::Load(false);
    if (!AudioManager::Instance()) AudioManager::Create(GameSounds::Table());
    // The audio settings are applied on each build of the scene, not just when the manager is
    // created. A missing key reads as 1, so sound and music start switched on; any stored value
    // other than 1 switches them off.
    AudioManager::SetSFXEnable(PlayerPrefs::GetInt("sfx", 1) == 1);
    AudioManager::SetBGMEnable(PlayerPrefs::GetInt("bgm", 1) == 1);
    AudioManager::SetSFXVolume(AccessOptions::EffectsGain());
    AudioManager::SetBGMVolume(AccessOptions::MusicGain());
}

// Keeps the home background covering the window, whatever its shape, also after a resize.
class HomeBackgroundFit : public Component {
  public:
    // Both must be set before Fit can work. While one is missing, Fit returns before it records
    // the screen size, so LateUpdate tries again on the next frame.
    Camera* camera = nullptr;
    SpriteRenderer* renderer = nullptr;

    void Fit() {
        Graphics* graphics = Graphics::Instance();
        if (!camera || !renderer || !renderer->sprite || !graphics) return;
        // Recorded ahead of the size checks, so a window of zero height or a sprite without size
        // is not tried again each frame but waits for the next change of screen size.
        fitted = graphics->ScreenSize();
        const Vec2 size = renderer->sprite->WorldSize();
        const Vec2 screen = graphics->ScreenSizeF();
        if (size.x <= 0 || size.y <= 0 || screen.y <= 0) return;
        // orthographicSize is half the view's height. The larger of the two ratios wins, so the
        // picture covers both directions: a 10 by 10 sprite on a 1080 by 1920 screen with size 9.6
        // needs 19.2 / 10 = 1.92 in height and 10.8 / 10 = 1.08 in width, giving 1.92 * 1.25 =
        // 2.4.
        const float viewHeight = 2 * camera->orthographicSize;
        const float aspect = screen.x / screen.y;
        // A little larger than the view, so the soft shapes near the edges are cut by the window.
        const float scale = std::max(viewHeight / size.y, viewHeight * aspect / size.x) * 1.25f;
        transform().localScale = {scale, scale};
    }
    void LateUpdate() override {
        // Costs one comparison per frame; the scale is worked out again only when the screen size
        // differs from the one last fitted.
        if (Graphics* graphics = Graphics::Instance(); graphics && !(graphics->ScreenSize() == fitted)) Fit();
    }

  private:
    Size2 fitted{};
};

void BuildBackground() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    // Gives a view 19.2 units high, so 100 reference pixels make one world unit (1920 / 19.2).
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::Rgb(64, 98, 160);

    GameObject* background = GameObject::Create("Background");
    auto* renderer = background->AddComponent<SpriteRenderer>();
    renderer->sortingOrder = -100;
    auto* controller = background->AddComponent<BackgroundController>();
    controller->themePool = ThemePool::Game();
    // The theme's sprite has to be chosen before Fit runs below, because Fit gives up on a
    // renderer that has no sprite.
    controller->UpdateBackGroundSprite();
    auto* fit = background->AddComponent<HomeBackgroundFit>();
    fit->camera = camera;
    fit->renderer = renderer;
    fit->Fit();
}

// A tall round-cornered side button: an icon with a caption under it.
Button* SideButton(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> icon,
                   const std::string& caption, Vec2 position, std::function<void()> onClick) {
    // The children's names matter: BuildMiddle looks up "Icon" and "Caption" on the returned
    // button to lay them out again for its smaller row.
    GameObject* g = Centered(parent, name, position, {200, 220});
    Image* back = AddDecoration(g, GameArt::Panel(PanelStyle::Dark), true);
    Button* button = MakeButton(g, back, std::move(onClick));
    AddPicture(Centered(g, "Icon", {0, 22}, {140, 140}), std::move(icon));
    LineLabel(g, "Caption", caption, {0, -78}, {190, 50}, 36);
    return button;
}

// The plates are placed to meet without overlapping at the reference width: the player's ends at
// 30 + 480 = 510, and the coin plate starts at 1080 - 190 - 360 = 530 with its icon sticking out
// 20 to the left, also at 510.
void BuildTopBar(GameObject* canvas, GameStartController* controller) {
    GameObject* bar = Node(canvas, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight});
    AddDecoration(bar, GameArt::Panel(PanelStyle::Dark), true);

    // The player: avatar and name; a tap opens the profile.
    GameObject* player = Node(bar, "ProfileButton", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, -6}, {480, 140});
    Image* playerBack = AddDecoration(player, GameArt::Panel(PanelStyle::Inset), true);
    playerBack->color = Color{1, 1, 1, 0.35f};
    MakeButton(player, playerBack, Call(controller, &GameStartController::ProfileButtonPress));
    AddPicture(Node(player, "Avatar", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {120, 120}),
               EmojiSprite("🦊"));
    // Stretched over the plate but starting at 140 and 160 narrower, so the name runs from 140 to
    // 460 and clears the avatar, which ends at 130.
    controller->textName = AddLine(Node(player, "TextName", {0, 0}, {1, 1}, {0, 0.5f}, {140, 0}, {-160, 0}),
                                   "", 52, TextAnchor::MiddleLeft);
    controller->textName->translate = false;  // the name the player chose

    // Coins, with the free-coin button beside them.
    GameObject* coins = Node(bar, "Coins", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-190, -6}, {360, 120});
    AddDecoration(coins, GameArt::Panel(PanelStyle::Inset), true)->color = Color{1, 1, 1, 0.35f};
    AddPicture(Node(coins, "CoinIcon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {-20, 0}, {120, 120}),
               GameArt::Coin());
    auto* coinView = coins->AddComponent<CoinUIView>();
    // The number has the room from 110 to 280 on the plate, between the coin icon ending at 100
    // and the plus button starting at 290.
    coinView->textCoin = AddLine(Node(coins, "TextCoin", {0, 0}, {1, 1}, {0, 0.5f}, {110, 0}, {-190, 0}), "0",
                                 54, TextAnchor::MiddleLeft);
    GameObject* plus =
        Node(coins, "ButtonFreeCoin", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {100, 100});
    // The component is added before the button because the callback needs its address. The plus
    // picture itself is the button's target graphic.
    auto* freeCoin = plus->AddComponent<ButtonFreeCoin>();
    MakeButton(plus, AddPicture(plus, GameArt::Icon(IconArt::Plus)),
               Call(freeCoin, &ButtonFreeCoin::ButtonPressed));

    // The helper places its button by the centre, so the whole rect is replaced afterwards to tie
    // it to the bar's right edge. It then covers 30 to 160 from that edge, just touching the plus
    // button, which begins at 160.
    BareIconButton(bar, "SettingButton", IconArt::Settings, {0, 0}, 130,
                   Call(controller, &GameStartController::SettingButtonPress))
        ->gameObject()
        ->EnsureRect() = RectTransform{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, -6}, {130, 130}};
}

void BuildMiddle(GameObject* canvas, GameStartController* controller) {
    // Fills what the two bar heights leave over: at 1920 high it is 1500 tall, and the shift of
    // 20, half the difference between the bars, puts it from 230 to 1730 above the bottom edge.
    GameObject* middle =
        Node(canvas, "Middle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {0, -kTopBarHeight - kTabBarHeight});

    // Title with a few tiles, as on the board.
    Text* title = LineLabel(middle, "Title", "PairFlow", {0, 590}, {900, 210}, 160);
    title->outline = true;
    title->outlineColor = Color::Rgb(120, 60, 20);
    title->outlineWidth = 6;
    const int pictures[] = {0, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        // Five tiles of 140 at steps of 160, so they run from -320 to 320 with gaps of 20 and stay
        // centred under the title.
        GameObject* tile =
            Centered(middle, "Tile" + std::to_string(i), {-320.f + 160.f * i, 400}, {140, 140});
        AddPicture(tile, GameArt::TileBack());
        AddPicture(Centered(tile, "Picture", {0, 4}, {92, 92}), GameArt::TilePicture(0, pictures[i]));
    }

    // The gold pig: the jar, its fill bar and amount; a tap opens the gold pig popup.
    GameObject* pig = Centered(middle, "ButtonGoldPig", {0, 80}, {540, 400});
    Image* pigBack = AddDecoration(pig, GameArt::Panel(PanelStyle::Dark), true);
    pigBack->color = Color{1, 1, 1, 0.6f};
    auto* goldPig = pig->AddComponent<ButtonGoldPig>();
    MakeButton(pig, pigBack, Call(goldPig, &ButtonGoldPig::ButtonPresss));
    AddPicture(Centered(pig, "Pig", {0, 45}, {270, 270}), GameArt::GoldPig());
    GameObject* bar = Centered(pig, "Bar", {0, -130}, {440, 68});
    AddDecoration(bar, GameArt::BarTrack(), true);
    // Stretched over the track and 14 smaller each way, which leaves a rim of 7 on every side.
    GameObject* fillNode = Node(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-14, -14});
    Image* fill = AddDecoration(fillNode, GameArt::BarFill(BarStyle::Progress));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    goldPig->image = fill;
    goldPig->amountText = LineLabel(bar, "AmountText", "0/2400", {0, 0}, {400, 60}, 40);
    // The controller gets the finished pig, with its fill and amount text already set, while it is
    // still inactive.
    controller->buttonGoldPig = goldPig;

    // Play: the next level on the button.
    Button* play = TextButton(middle, "PlayButton", ButtonColor::Green, "Level 1", {0, -450}, {700, 220},
                              Call(controller, &GameStartController::PlayButtonPress), 86);
    auto* levelLabel = play->gameObject()->AddComponent<HomeLevelLabel>();
    // Relies on TextButton naming its text child "Label"; the result of the lookup is used
    // directly, so the two names must change together.
    levelLabel->text = play->gameObject()->FindChild("Label")->GetComponent<Text>();

    // Over the play button, what brings the player back: the board of the day, the levels won, the
    // record, and a board someone shared by its code.
    struct Record {
        const char* name;
        const char* emoji;
        const char* caption;
        PopupType popup;
    };
    const Record records[] = {
        {"DailyBoardButton", "\U0001F4C5", N_("Today"), PopupType::DailyBoard},
        {"LevelMapButton", "\U0001F5FA\uFE0F", N_("Map"), PopupType::LevelMap},
        {"StatisticsButton", "\U0001F4CA", N_("Stats"), PopupType::Statistics},
        {"BoardCodeButton", "\U0001F522", N_("Code"), PopupType::BoardCode},
    };
    for (int i = 0; i < 4; ++i) {
        // Copied into a local and captured by value, since the records array is gone by the time
        // the button is pressed.
        const PopupType type = records[i].popup;
        Button* button = SideButton(
            middle, records[i].name, EmojiSprite(records[i].emoji), records[i].caption,
            {-375.f + 250.f * static_cast<float>(i), -230}, [type] {
                PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
            });
        // Shrunk from the usual 200 by 220. At y -230 a height of 220 would reach from -340 to
        // -120 and touch both the play button's top and the pig's bottom; 170 leaves 25 free on
        // either side. The width of 220 at steps of 250 leaves gaps of 30.
        button->gameObject()->EnsureRect().sizeDelta = {220, 170};
        button->gameObject()->FindChild("Icon")->EnsureRect() =
            RectTransform{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {100, 100}};
        button->gameObject()->FindChild("Caption")->EnsureRect().anchoredPosition = {0, -56};
    }

    // The daily bonus and the themes are the tab bar's: here only what the bar does not offer.
    SideButton(middle, "MinigameButton", EmojiSprite("🧩"), "Puzzle", {415, 80},
               [] { LoadSceneUtility::LoadScene(kMinigameScene); });
    auto* freeCoins =
        SideButton(middle, "FreeCoinButton", GameArt::Icon(IconArt::Video), "Free", {-415, 80}, {});
    auto* freeCoin = freeCoins->gameObject()->AddComponent<ButtonFreeCoin>();
    freeCoins->onClick.AddListener(Call(freeCoin, &ButtonFreeCoin::ButtonPressed));
}

void BuildTabBar() {
    GameObject* barCanvas = GameObject::CreateUI("BottomCanvas", nullptr);
    MakeCanvas(barCanvas, StartBottomUIView::kSortingUnderPopup);
    auto* view = barCanvas->AddComponent<StartBottomUIView>();
    // Raised from the bottom edge by the banner's height, so an ad banner shown there does not
    // cover the tabs.
    GameObject* bar = Node(barCanvas, "BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, LocalAdView::kBannerHeight},
                           {0, kTabBarHeight});
    Image* back = AddDecoration(bar, GameArt::Panel(PanelStyle::Dark), true);
    back->raycastTarget = true;  // taps on the bar never reach a popup beneath it
    struct Tab {
        const char* name;
        IconArt icon;
        const char* caption;
        // A pointer to the view's member function, so each row of the table names its own handler
        // and the loop below needs no case per tab.
        void (StartBottomUIView::*press)();
    };
    const Tab tabs[] = {
        {"TabDailyBonus", IconArt::Gift, N_("Daily"), &StartBottomUIView::ButtonDailyBonusPress},
        {"TabHome", IconArt::Home, N_("Home"), &StartBottomUIView::ButtonHomePress},
        {"TabTheme", IconArt::Theme, N_("Themes"), &StartBottomUIView::ButtonThemePress},
    };
    auto* highlight = barCanvas->AddComponent<HomeTabHighlight>();
    for (int i = 0; i < 3; ++i) {
        // Anchored at fractions of the bar's width (1/6, 1/2 and 5/6), so the tabs stay evenly
        // spread on wider screens. At 1080 their centres are 360 apart, with 60 between
        // neighbours.
        GameObject* tab = Node(bar, tabs[i].name, {(i + 0.5f) / 3.f, 0.5f}, {(i + 0.5f) / 3.f, 0.5f},
                               {0.5f, 0.5f}, {0, 6}, {300, 200});
        // Created before the icon and caption so that it lies behind them. It starts hidden and
        // takes no taps, leaving those to the tab itself.
        GameObject* lit = Centered(tab, "Selected", {0, 0}, {260, 190});
        Image* backing = AddDecoration(lit, GameArt::Panel(PanelStyle::Inset), true);
        backing->color = Color{1, 1, 1, 0.3f};
        backing->raycastTarget = false;
        lit->SetActive(false);
        Image* icon = AddPicture(Centered(tab, "Icon", {0, 24}, {130, 130}), GameArt::Icon(tabs[i].icon));
        // Backings, icons and the view's images are filled in the same pass, so one index means
        // the same tab in all three lists. A new tab must be added to each of them in the same
        // order.
        highlight->backings.push_back(backing);
        highlight->icons.push_back(icon);
        // A fully transparent picture on the tab's own node makes its whole 300 by 200 area react
        // to taps, not just the icon.
        Image* hit = AddPicture(tab, GameArt::White());
        hit->color = Color::Clear();
        MakeButton(tab, hit, Call(view, tabs[i].press));
        LineLabel(tab, "Caption", tabs[i].caption, {0, -70}, {280, 50}, 38);
        view->images.push_back(icon);
    }
}

}  // namespace

void BuildHomeScene(Scene&) {
    // Comes first so that a loaded save store is there before EnsureRunServices loads the player's
    // record and reads the sound settings, also when the scene was started without the boot.
    EnsureBootServices();
    EnsureRunServices();
    BuildBackground();

    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    MakeCanvas(canvas, 0);
    // Authored inactive and woken once every reference is in place: it starts the music when created.
    GameObject* controllerObject = GameObject::Create("GameStartController");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GameStartController>();
    BuildTopBar(canvas, controller);
    BuildMiddle(canvas, controller);
    BuildTabBar();
    // Must come before BuildPopupCanvas: the registered templates reach only popup canvases made
    // afterwards.
    RegisterHomePopupTemplates();
    PopupSystem* popups = BuildPopupCanvas();
    // The daily bonus and the themes are the tab bar's views: they sit above the bar, which stays usable.
    for (PopupType tabView : {PopupType::DailyBonus, PopupType::Theme})
        popups->reservedBottomFor[tabView] = LocalAdView::kBannerHeight + kTabBarHeight;
    // Esc closes the top popup; the home screen itself has nothing to go back to.
    GameObject::Create("BackKey")->AddComponent<BackKey>();
    GameObject::Create("FocusNavigator")->AddComponent<FocusNavigator>();
    BuildOptionsMenu();
    controllerObject->SetActive(true);
}

}  // namespace pf
