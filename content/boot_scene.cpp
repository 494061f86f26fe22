/*
 * Builds the objects and services that must exist before the game's other scenes can run, along
 * with the covers and dialogs drawn above them. BuildBootScene lays everything out and leaves the
 * start-up sequence to the Loader, while EnsureBootServices serves a start on another scene: it
 * adds what is absent and initialises the services itself. Both go through the same builders, so
 * the two starts share one set of objects. BuildConsentDialogLook is handed to the desktop consent
 * service as a callback that dresses its dialog. ResetBootState clears the static state these
 * paths leave behind.
 */
#include "content/boot_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/options_menu.h"
#include "content/popups/partner_popups.h"
#include "content/service_menus.h"
#include "content/ui_kit.h"
#include "data/manager_save.h"
#include "engine/audio_clip.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/i18n.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads/local_ad_network.h"
#include "platform/consent/desktop_consent.h"
#include "popups/popup_fit.h"
#include "presentation/art/game_art.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_synth.h"
#include "services/embedded_partner_service.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_quenta.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"
#include "services/partner_endpoint.h"
#include "settings/settings.h"
#include "shell/back_key.h"
#include "shell/dont_destroy.h"
#include "shell/loader.h"
#include "shell/plugin_initializer.h"
#include "shell/ui_cookie.h"
#include "shell/ui_menu.h"
#include "shell/ui_options.h"

namespace pf {

using namespace UiKit;

namespace {

// Portrait design size handed to the canvas scaler. The positions, sizes and font sizes in the
// builders below are written in these units, so changing it rescales all of them.
constexpr Vec2 kReference{1080, 1920};
constexpr int kLoaderSortingOrder = 1200;         // above the scene loader's cover (1000)
constexpr int kConsentDialogSortingOrder = 2000;  // above everything of the game; the ads draw above it
// The app-resume cover greets the player over whatever was left open (a popup, a dialog), so nothing
// beneath shows through or takes a tap; only a full-screen ad draws above it.
constexpr int kAppResumeSortingOrder = 4000;
constexpr const char* kConsentFile = "consent.json";
constexpr const char* kConsentRuleset = "1";

// Gives a root object its own sorting layer and scaling. The 0.5 weighs the window's width and
// height equally when scaling from the reference size. The app-resume cover doesn't come through
// here: it sits inside the Loader's canvas and adds only a Canvas.
void MakeCanvas(GameObject* g, int sortingOrder) {
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 0.5f;
}

// Turns a component's method into a click callback. The callback holds a Handle rather than the
// raw pointer and looks it up on each call, so a click that arrives after the component is gone
// does nothing.
template <typename T, typename F>
std::function<void()> Call(T* target, F f) {
    Handle<T> h(target);
    return [h, f] {
        if (T* t = h.Get()) (t->*f)();
    };
}

// Our own creatives: the game promotes its themes, the gold pig and its boosters.
std::vector<HouseAdCreative> HouseAds() {
    return {
        {"🐷", N_("Fill the Gold Pig!"), N_("Every win saves coins - smash it at 1800"), Color::Rgb(255, 190, 70),
         Color::Rgb(222, 98, 40), Color::Rgb(255, 224, 90)},
        {"🌌", N_("New Night Sky theme"), N_("Pick a background in the pause menu"), Color::Rgb(46, 40, 110),
         Color::Rgb(14, 12, 40), Color::Rgb(140, 120, 255)},
        {"🔀", N_("Stuck? Shuffle!"), N_("Boosters deal the board again"), Color::Rgb(70, 170, 255),
         Color::Rgb(30, 80, 200), Color::Rgb(120, 230, 255)},
        {"🌸", N_("Spring Blossom theme"), N_("Soft colours for calm matching"), Color::Rgb(255, 170, 200),
         Color::Rgb(200, 80, 140), Color::Rgb(255, 230, 240)},
    };
}

// The desktop's outside services, unless a test has plugged in its own.
void WireDesktopServices() {
    // Only the placeholder network is replaced, so a second call leaves an installed network
    // alone. The partner link is set in the same branch, so a network plugged in from outside
    // keeps its own partner too.
    if (dynamic_cast<NullAdNetwork*>(&ManagerAds::Network())) {
        LocalAdNetworkConfig config;
        config.creatives = HouseAds();
        ManagerAds::SetNetwork(std::make_unique<LocalAdNetwork>(std::move(config)));
        ManagerAds::SetPartner(ManagerQuenta::MakeAdPartnerLink());
    }
    if (dynamic_cast<NullConsentSdk*>(&ConsentSdk::Current())) {
        DesktopConsentOptions o;
        // The ids are the Loader's constants, and ServiceDescription compares against the same
        // ones. A service added here without a case there shows an empty description in the
        // dialog.
        o.services = {{Loader::kAdsTemplateId, N_("Ads"), false}, {Loader::kAnalyticsTemplateId, N_("Analytics"), false}};
        o.configuredRegion = Settings::ConsentRegion();
        o.file = DataDir::File(kConsentFile);
        o.rulesetVersion = kConsentRuleset;
        // The consent service gets the look as a function, so it can create and own the dialog
        // while the widgets stay in this file.
        o.buildDialog = BuildConsentDialogLook;
        ConsentSdk::Set(std::make_unique<DesktopConsent>(std::move(o)));
    }
}

// The small sound player of the app shell's menus, heard while the options menu's sound is on.
void BuildManagerAudio() {
    GameObject* g = GameObject::Create("ManagerAudio");
    g->AddComponent<DontDestroy>();
    auto* player = g->AddComponent<ManagerAudio>();
    const std::vector<int16_t> click = SoundSynth::Effect(SFXId::Button);
    // The clip is stored under UI_Options::kSwitchSound, the key by which the player's entry is
    // known. The 1 is the channel count: the synthesised samples are mono, and a different count
    // would play them at the wrong speed.
    player->soundData.push_back(
        {UI_Options::kSwitchSound, AudioClip::FromSamples(click, SoundSynth::kSampleRate, 1, UI_Options::kSwitchSound)});
}

// The object's name matters: EnsureBootServices looks for Settings::kObjectName to decide whether
// to build it, so another name here would lead to a second Settings object.
void BuildSettingsObject() {
    GameObject* g = GameObject::Create(Settings::kObjectName);
    g->AddComponent<DontDestroy>();
    g->AddComponent<Settings>();
}

GameObject* BuildLoadingCover(GameObject* canvas, Loader* loader) {
    GameObject* cover = Stretched(canvas, "MenuLoading");
    Image* back = AddImage(cover, GameArt::Background(0));
    back->raycastTarget = true;  // nothing beneath takes taps while the game starts
    cover->AddComponent<BackTarget>();  // nor the back key
    Picture(cover, "Logo", GameArt::GoldPig(), {0, 160}, {320, 320});
    Text* title = Label(cover, "Title", "PairFlow", {0, -60}, {800, 140}, 110, Color::White());
    title->outline = true;
    title->outlineColor = {0, 0, 0, 0.3f};
    Label(cover, "Loading", "Loading...", {0, -190}, {600, 80}, 52, Color::White(), false);
    Text* status = Label(cover, "DebugText", "", {0, -820}, {1000, 60}, 34, Color{1, 1, 1, 0.75f}, false);
    // The loader keeps a pointer to this label as its status line. The text starts empty, so the
    // line is invisible until something is written to it.
    loader->debugText = status;
    return cover;
}

GameObject* BuildCookieNotice(GameObject* canvas) {
    GameObject* menu = Stretched(canvas, "MenuCookie");
    // Starts hidden, unlike the loading cover, which is meant to be seen from the first frame.
    menu->SetActive(false);
    Image* dim = AddImage(menu, nullptr, false, Color{0, 0, 0, 0.45f});
    dim->raycastTarget = true;
    auto* notice = menu->AddComponent<UI_Cookie>();
    menu->AddComponent<BackTarget>();  // the notice waits for its answer; Esc is none
    GameObject* panel = Panel(menu, {960, 700}, N_("COOKIES"), ButtonColor::Orange, {0, -520});
    Text* body = Label(panel, "Body",
                       "PairFlow keeps a few small files on this device to remember your progress and "
                       "settings, and our ad partner may use data to show ads. Read how in our privacy policy.",
                       {0, 70}, {820, 300}, 40, kInk, false);
    body->wrap = true;
    CaptionButton(panel, "PrivacyButton", ButtonColor::Blue, "Privacy policy", {-215, -200}, {390, 130},
                  Call(notice, &UI_Cookie::OnClickPP));
    CaptionButton(panel, "AcceptButton", ButtonColor::Green, "Accept", {215, -200}, {390, 130},
                  Call(notice, &UI_Cookie::OnClickAccept));
    // Continue takes exactly the place and size of Accept, so the two must not show together. It
    // is handed to the notice as buttonContinue and hidden here, which leaves Accept as the one in
    // view at first.
    Button* next = CaptionButton(panel, "ContinueButton", ButtonColor::Green, "Continue", {215, -200}, {390, 130},
                                 Call(notice, &UI_Cookie::OnClickContinue));
    notice->buttonContinue = next->gameObject();
    next->gameObject()->SetActive(false);
    return menu;
}

GameObject* BuildAppResumeCover(GameObject* canvas, Loader* loader) {
    GameObject* cover = Stretched(canvas, "MenuAppResume");
    auto* layer = cover->AddComponent<Canvas>();
    // The cover is a child of the Loader's canvas, whose order is 1200. Without the override it
    // would sort with that canvas and end up beneath the consent dialog at 2000, instead of above
    // it at 4000.
    layer->overrideSorting = true;
    layer->sortingOrder = kAppResumeSortingOrder;
    Image* dim = AddImage(cover, nullptr, false, Color{0.08f, 0.06f, 0.18f, 1});
    dim->raycastTarget = true;
    // A tap anywhere closes it.
    auto* close = cover->AddComponent<Button>();
    // A scale of 1 keeps the cover at full size while pressed. Any smaller value would shrink the
    // whole screen-wide cover under the finger and uncover the game at its edges.
    close->pressedScale = 1;
    close->onClick.AddListener(Call(loader, &Loader::CloseAppResume));
    // Naming the cover as the button makes the back key act like a tap on it. The loading cover
    // and the cookie notice leave this unset, so there the key is only swallowed.
    cover->AddComponent<BackTarget>()->button = cover;
    Picture(cover, "Logo", GameArt::GoldPig(), {0, 220}, {300, 300});
    Text* title = Label(cover, "Title", "Welcome back!", {0, 0}, {900, 140}, 96, Color::White());
    title->outline = true;
    title->outlineColor = {0, 0, 0, 0.3f};
    Label(cover, "Hint", "Tap to continue", {0, -140}, {800, 80}, 52, Color{1, 1, 1, 0.8f}, false);
    return cover;
}

// The Loader's canvas: the loading cover with the status line, the cookie notice, the app-resume cover.
void BuildLoaderObject(bool runBoot) {
    GameObject* canvas = GameObject::CreateUI("Loader", nullptr);
    // Inactive while it is put together, and activated again as the last step, so the Loader goes
    // live with runBoot and its three menus already set.
    canvas->SetActive(false);
    MakeCanvas(canvas, kLoaderSortingOrder);
    canvas->AddComponent<DontDestroy>();
    auto* loader = canvas->AddComponent<Loader>();
    // True when BuildBootScene builds the loader, false from EnsureBootServices, which starts the
    // services directly and must not have the boot sequence run as well.
    loader->runBoot = runBoot;
    loader->menuLoading = BuildLoadingCover(canvas, loader);
    loader->menuCookie = BuildCookieNotice(canvas);
    loader->menuAppResume = BuildAppResumeCover(canvas, loader);
    canvas->SetActive(true);
}

// Brings the switches and buttons in line with the dialog's state. Position i in knobs must be
// service i in the dialog, as the row loop in BuildConsentDialogLook fills them. The dialog, knobs
// and buttons come as handles and are checked one by one, so a call during or after teardown is
// harmless.
void RefreshConsentLook(Handle<ConsentDialog> handle, std::vector<Handle<GameObject>> knobs,
                        std::vector<Handle<Button>> buttons) {
    ConsentDialog* d = handle.Get();
    if (!d) return;
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        GameObject* knob = knobs[i].Get();
        if (!knob) continue;
        const bool on = d->IsOn(i);
        knob->EnsureRect().anchoredPosition.x = on ? UI_Options::kOnX : UI_Options::kOffX;
        if (Image* image = knob->GetComponent<Image>())
            image->color = on ? Color::Rgb(98, 200, 90) : Color::Rgb(170, 170, 180);
    }
    // Once an answer is in, the three answer buttons go dead together, so a second press can't
    // send a different one.
    for (const Handle<Button>& b : buttons)
        if (Button* button = b.Get()) button->interactable = !d->Answered();
}

// The dialog's own wording for the ids set in WireDesktopServices. An unknown id gives an empty
// text, and its row still shows its name and switch.
std::string ServiceDescription(const std::string& templateId) {
    if (templateId == Loader::kAdsTemplateId) return N_("Ads from our partner, made for you");
    if (templateId == Loader::kAnalyticsTemplateId) return N_("Statistics on how the game is played");
    return "";
}

}  // namespace

// Fills the empty dialog object with its widgets, then leaves a refresh function in it for later
// state changes. The services must be in the dialog beforehand, since they set the panel's height
// and the number of rows; a service added afterwards gets neither row nor switch.
void BuildConsentDialogLook(ConsentDialog& dialog) {
    GameObject* root = dialog.gameObject();
    root->EnsureRect().StretchToParent();
    MakeCanvas(root, kConsentDialogSortingOrder);
    Image* dim = AddImage(Stretched(root, "Dim"), nullptr, false, Color{0, 0, 0, 0.6f});
    dim->raycastTarget = true;  // the game waits beneath until the user answers
    root->AddComponent<BackTarget>();  // and so does the back key: nothing beneath may take it

    // The panel grows by 170 per service, the same step the row loop takes. With two services the
    // height is 880 + 340 = 1220, and y runs 340 for the body, 190 for the region, 80 and -90 for
    // the rows, -290 for Deny and Accept, -460 for Save. That leaves Save's centre 150 above the
    // bottom edge at -610, whatever the number of services. Change one step and the 880 must
    // follow.
    const float rowsHeight = 170.f * static_cast<float>(dialog.services.size());
    const float height = 880 + rowsHeight;
    GameObject* panel = Panel(root, {960, height}, N_("YOUR PRIVACY"), ButtonColor::Purple);
    float y = height / 2 - 270;
    Text* body = Label(panel, "Body",
                       "We and our partners would like to use data on this device to show ads and to learn "
                       "how the game is played. Choose what you allow. You can change it at any time in "
                       "Settings > Privacy choices.",
                       {0, y}, {840, 230}, 38, kInk, false);
    body->wrap = true;
    y -= 150;
    Text* region = Label(panel, "Region", N_("Region: unknown"), {0, y},
          {840, 50}, 30, kSoftInk, false);
    // Without a region the label keeps its "unknown" text from the line above.
    if (!dialog.region.empty()) region->SetFormat("Region: {0}", {dialog.region});
    y -= 110;

    // The callbacks below are stored in the dialog's own children and in the dialog itself, so
    // they capture this handle instead of the reference, which would dangle if one ran after the
    // dialog was destroyed.
    Handle<ConsentDialog> self(&dialog);
    std::vector<Handle<GameObject>> knobs;
    for (std::size_t i = 0; i < dialog.services.size(); ++i) {
        const ServiceConsent& s = dialog.services[i];
        GameObject* row = Node(panel, "Service_" + s.templateId, {0.5f, 0.5f}, {0, y}, {860, 150});
        Image* back = AddImage(row, GameArt::Panel(PanelStyle::Inset), true);
        back->raycastTarget = false;
        Text* name = Label(row, "Name", s.name, {-120, 26}, {560, 60}, 46, kInk);
        name->alignment = TextAnchor::MiddleLeft;
        Text* about = Label(row, "About", ServiceDescription(s.templateId), {-120, -34}, {560, 50}, 28, kSoftInk, false);
        about->alignment = TextAnchor::MiddleLeft;
        // The switch only reports the tap, with its index captured by value. Toggle changes the
        // choice in the dialog, and the knob's look comes from RefreshConsentLook reading it back.
        // One entry is added per service, which keeps the indexes aligned.
        knobs.emplace_back(SwitchControl(row, "Switch_" + s.templateId, {300, 0}, [self, i] {
            if (ConsentDialog* d = self.Get()) d->Toggle(i);
        }));
        y -= 170;
    }

    y -= 30;
    std::vector<Handle<Button>> buttons;
    // Refusing is as easy as accepting: the same size, side by side.
    buttons.emplace_back(CaptionButton(panel, "DenyAllButton", ButtonColor::Grey, "Deny all", {-215, y}, {400, 140},
                                       [self] {
                                           if (ConsentDialog* d = self.Get()) d->DenyAll();
                                       }));
    buttons.emplace_back(CaptionButton(panel, "AcceptAllButton", ButtonColor::Green, "Accept all", {215, y},
                                       {400, 140}, [self] {
                                           if (ConsentDialog* d = self.Get()) d->AcceptAll();
                                       }));
    y -= 170;
    buttons.emplace_back(CaptionButton(panel, "SaveChoicesButton", ButtonColor::Blue, "Save my choices", {0, y},
                                       {620, 130}, [self] {
                                           if (ConsentDialog* d = self.Get()) d->SaveChoices();
                                       }));

    // The lambda keeps its own copies of both handle lists, since the local vectors end with this
    // function.
    dialog.refresh = [self, knobs, buttons] { RefreshConsentLook(self, knobs, buttons); };
    // Run once by hand so the knobs show the dialog's current choices from the start, before any
    // tap.
    dialog.refresh();
    // Whole in a short landscape window too: the dialog shrinks to the screen like the popups do.
    root->AddComponent<PopupFit>()->Fit();
}

// The order counts: the settings object comes before WireDesktopServices, which reads the consent
// region from Settings, and the loader comes after the services, because it is built with runBoot
// on and goes live as soon as it is complete.
void BuildBootScene(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::Rgb(64, 98, 160);

    BuildSettingsObject();
    GameObject* plugins = GameObject::Create("PluginInitializer");
    plugins->AddComponent<PluginInitializer>();
    WireDesktopServices();
    BuildManagerQuenta();
    BuildManagerReview();
    BuildManagerWifi();
    BuildManagerAudio();
    BuildLoaderObject(true);
    // The consent dialog and the cookie notice answer the keyboard and a controller too.
    GameObject::Create("FocusNavigator")->AddComponent<FocusNavigator>();
}

// Takes the static state back to what a new process would have, so another boot can follow in the
// same one. The ad network and the consent service are owned through unique pointers, so passing
// null also lets go of the ones WireDesktopServices installed.
void ResetBootState() {
    ManagerSave::Reset();
    Loader::ResetState();
    ManagerAds::ResetState();
    ManagerAds::SetNetwork(nullptr);
    ManagerAds::SetPartner(nullptr);
    ManagerQuenta::ResetState();
    ManagerRemoteConfig::ResetState();
    ManagerHaptics::ResetState();
    // A fresh process has no partner service running yet (and one left running past the end of the
    // process would be torn down after OpenSSL is gone).
    EmbeddedPartnerService::Stop();
    ConsentSdk::Set(nullptr);
    UI_Menu::ResetRegistry();
    Settings::ResetCache();
}

// Can be called from any scene, and repeatedly: the settings object, loader and sound player are
// each built only when not found. After a normal boot all three exist, and little is left to do
// here besides ManagerSave::Init, which has no such check.
void EnsureBootServices() {
    Engine& engine = Engine::Current();
    if (!engine.FindObject(Settings::kObjectName)) BuildSettingsObject();
    ManagerSave::Init();
    if (!Loader::Current()) BuildLoaderObject(false);
    if (!engine.FindObject("ManagerAudio")) BuildManagerAudio();
    // Both conditions must hold: no ads manager yet, and still the placeholder network. After a
    // boot, or an earlier pass through this block, the network is already a LocalAdNetwork and the
    // block is skipped; a network plugged in by a test skips it likewise.
    if (!ManagerAds::instance.Get() && dynamic_cast<NullAdNetwork*>(&ManagerAds::Network())) {
        // The app itself, started on this scene: the boot's services at once, without the waits.
        WireDesktopServices();
        BuildManagerQuenta();
        BuildManagerReview();
        BuildManagerWifi();
        ManagerQuenta::SetupAdvId();
        // The endpoint is set before ManagerRemoteConfig::Init and the remote link before
        // ManagerQuenta::Init, so each service has its connection details when it starts. Remote
        // config goes first because the link handed to ManagerQuenta is made by it.
        const PartnerEndpoint& service = PartnerEndpoint::Current();
        ManagerRemoteConfig::SetServiceEndpoint(service.baseUrl, service.caFile);
        ManagerQuenta::SetRemoteLink(ManagerRemoteConfig::MakeQuentaRemoteLink());
        ManagerRemoteConfig::Init();
        ManagerQuenta::Init();
        Log::Info("Started without the boot: ads start without consent, since nobody was asked");
        ManagerAds::Init(false);
        ManagerHaptics::Init();
        ManagerReview::Init();
    }
}

}  // namespace pf
