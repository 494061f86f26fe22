#include "shell/loader.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "data/manager_save.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "platform/consent/consent_region.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_quenta.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"
#include "services/partner_endpoint.h"
#include "settings/settings.h"
#include "shell/ui_cookie.h"

namespace pf {
namespace {

// Seconds with at most two decimals and no trailing zeros, as the status line shows them.
std::string SecondsText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

const char* OnOff(bool on) { return on ? "True" : "False"; }

}  // namespace

// ---- statics ----

Loader* Loader::Current() {
    return first.Live();
}

void Loader::ResetState() {
    first.Reset();
    debugTextStatic.Reset();
    menuAppResumeStatic.Reset();
    ManagerAds::isAds = false;
    currentTimer = 0;
}

void Loader::DebugText(const std::string& text) {
    // The status line is a nicety: a missing label must never stop the boot.
    if (Text* label = debugTextStatic.Get()) label->SetText(text);
}

void Loader::TimerInit() { currentTimer = Time::realtimeSinceStartup(); }

void Loader::TimerStop() {
    const double elapsed = Time::realtimeSinceStartup() - currentTimer;
    // Half-way hundredths go to the even neighbour (the default rounding mode).
    const double rounded = std::nearbyint(elapsed * 100.0) / 100.0;
    const std::string line = "Time Elapsed " + SecondsText(rounded) + " seconds";
    Log::Info(line);
    DebugText(line);
}

void Loader::SetAdsStatic() { ManagerAds::isAds = true; }

void Loader::ResumeAdsStatic() {
    GameObject* object = Engine::Exists() ? Engine::Current().FindObject("Loader") : nullptr;
    if (Loader* loader = object ? object->GetComponent<Loader>() : nullptr) {
        loader->ResumeAds();
        return;
    }
    Log::Warning("ADS RESUME: no \"Loader\" object; the ad flag stays as it is");
}

bool Loader::MenuAppResume() {
    GameObject* cover = menuAppResumeStatic.Live();
    if (!cover) return false;
    cover->SetActive(true);
    cover->SetAsLastSibling();
    return true;
}

void Loader::ShowFirstLayer() {
    ConsentSdk::Current().ShowFirstLayer([](const std::vector<ServiceConsent>& consents) { applyConsent(consents); });
}

void Loader::applyConsent(const std::vector<ServiceConsent>& consents) {
    for (const ServiceConsent& c : consents) {
        if (c.templateId == kAdsTemplateId) {
            ManagerAds::Init(c.status);
            Log::Info(std::string("CONSENT ADS: ") + OnOff(c.status));
        } else if (c.templateId == kAnalyticsTemplateId) {
            ManagerRemoteConfig::SetAnalyticsCollectionEnabled(c.status);
            Log::Info(std::string("CONSENT ANALYTICS: ") + OnOff(c.status));
        }
    }
}

namespace {

// One step of the boot: whatever it throws is logged and the boot goes on, so that no step (a broken
// file in the data folder, a service that cannot start) leaves the player under the loading cover.
template <typename Step>
void BootStep(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Log::Error(std::string("Boot: ") + what + " failed: " + e.what() + "; the boot goes on");
    } catch (...) {
        Log::Error(std::string("Boot: ") + what + " failed; the boot goes on");
    }
}

}  // namespace

// ---- the component ----

void Loader::Awake() {
    // The ad manager sits below the boot: it learns here how to reach the cover and the flag's timer.
    ManagerAds::resumeAdsHook = &Loader::ResumeAdsStatic;
    ManagerAds::showAppResumeHook = &Loader::MenuAppResume;
    if (Loader* live = Current(); live && live != this) {
        // The boot scene was loaded again (the lose popup's "again", the puzzle's way back). The run's
        // services are up and its consent is settled, so nothing starts twice: this copy goes and the
        // first Loader covers the screen until the first content scene is back.
        duplicate = true;
        const std::string home = Settings::SceneName();
        Log::Info("Boot scene loaded again: back to " + home);
        if (live->menuLoading) {
            live->menuLoading->SetActive(true);
            live->StartRoutine(live->CoverUntilLoaded(home));
        }
        Engine::Current().Scenes().LoadScene(home);
        Destroy(gameObject());
        return;
    }
    first = this;
    wasCookie = false;
    if (menuCookie) menuCookie->SetActive(false);
    if (menuLoading) menuLoading->SetActive(runBoot);
    if (menuAppResume) menuAppResume->SetActive(false);
    menuAppResumeStatic = Handle<GameObject>(menuAppResume);
    debugTextStatic = Handle<Text>(debugText);
    ManagerAds::isAds = false;
}

void Loader::Start() {
    if (!duplicate && runBoot) StartRoutine(LoadRoutine());
}

Routine Loader::LoadRoutine() {
    TimerInit();

    // Nothing may read or write the store before it is loaded, or a save would replace what the
    // player had with defaults.
    DebugText("Loading the saved settings");
    BootStep("loading the saved settings", [] { ManagerSave::Init(); });
    co_await NextFrame();

    DebugText("Reading the advertising id");
    BootStep("reading the advertising id", [] { ManagerQuenta::SetupAdvId(); });
    BootStep("the cookie notice", [this] {
        if (ManagerSave::GetBool("cookie", false)) {
            wasCookie = true;
        } else {
            // The first launch: where no consent banner is needed, the cookie notice tells the player
            // about the privacy policy instead (it closes itself where no notice is needed either).
            // The notice records "cookie" itself when the player answers it, so a notice the player never
            // answered (the game was closed on it) shows again at the next launch.
            UI_Cookie* notice = menuCookie ? menuCookie->GetComponent<UI_Cookie>() : nullptr;
            if (notice && !ConsentRegion::BannerRequired(ConsentRegion::Device(Settings::ConsentRegion())))
                notice->Init();
            else
                ManagerSave::SetBool("cookie", true, true);
        }
    });
    co_await NextFrame();

    DebugText("Starting the remote configuration");
    BootStep("starting the remote configuration", [] {
        // Served by the partner service's host, which the advertising-id step has just settled; the
        // partner manager reads its invitation flag and logs its events through it.
        const PartnerEndpoint& service = PartnerEndpoint::Current();
        ManagerRemoteConfig::SetServiceEndpoint(service.baseUrl, service.caFile, service.device);
        ManagerQuenta::SetRemoteLink(ManagerRemoteConfig::MakeQuentaRemoteLink());
        ManagerRemoteConfig::Init();
    });
    co_await NextFrame();

    DebugText("Starting the partner service");
    BootStep("starting the partner service", [] { ManagerQuenta::Init(); });
    co_await NextFrame();

    DebugText("Waiting for the partner id");
    // At most five half-second waits; a reply that is already in skips them.
    int tries = 0;
    while (!ManagerQuenta::HasRecievedID() && tries < kPartnerIdTries) {
        ++tries;
        Log::Info("ID not recieved yet, waiting");
        co_await Seconds(kPartnerIdWait);
    }
    co_await NextFrame();

    DebugText("Asking for consent");
    try {
        InitConsent();
    } catch (const std::exception& e) {
        DebugText("CONSENT START FAILED: ADS START WITHOUT CONSENT");
        Log::Error(std::string("Consent start failed: ") + e.what());
        Log::Info("Ads are started manually, without consent");
        ManagerAds::Init(false);
    }
    co_await NextFrame();

    DebugText("Starting haptics");
    BootStep("starting haptics", [] { ManagerHaptics::Init(); });
    co_await NextFrame();

    BootStep("starting the review prompt", [] { ManagerReview::Init(); });
    if (menuLoading) menuLoading->SetActive(false);
    TimerStop();
    Engine::Current().Scenes().LoadScene(Settings::SceneName());
    if (wasCookie) StartRoutine(CallReview());
}

void Loader::InitConsent() {
    ConsentSdk::Current().Initialize(
        [](const ConsentStatus& status) {
            if (status.bannerRequiredAtLocation && status.shouldCollectConsent) {
                Log::Info("Show first Layer");
                DebugText("SHOULD COLLECT DATA");
                ShowFirstLayer();
            } else if (status.bannerRequiredAtLocation) {
                Log::Info("Apply Consent");
                DebugText("SHOULD APPLY CONSENT");
                applyConsent(status.consents);
            } else {
                Log::Info("Geo Loc False");
                DebugText("GEO LOC FALSE");
                // No consent is asked for here, but the game still needs its ads: every rewarded
                // button (continue, double coins, boosters, free coins, daily bonus) depends on them.
                ManagerAds::Init(false);
            }
        },
        [](const std::string& message) {
            Log::Error("CONSENT SDK ERROR: " + message);
            // As when the tool cannot start at all: the game must not be left without ads.
            Log::Info("Ads are started manually, without consent");
            ManagerAds::Init(false);
        });
}

Routine Loader::CallReview() {
    co_await Seconds(kReviewDelay);
    Log::Info("CALL REVIEW");
    ManagerReview::TryCallReview();
}

Routine Loader::CoverUntilLoaded(std::string sceneName) {
    // The request is applied at the end of a frame; the cover goes on the first frame of the scene.
    // A plain loop: g++ 12 mishandles a lambda temporary with a string capture inside co_await.
    for (;;) {
        Scene* active = Engine::Current().Scenes().ActiveScene();
        if (active && active->Name() == sceneName) break;
        co_await NextFrame();
    }
    co_await NextFrame();
    if (menuLoading) menuLoading->SetActive(false);
}

void Loader::ResumeAds() { pendingResumes.push_back(kAdsResumeDelay); }

void Loader::Update() {
    // Every request keeps its own delay, so two requests clear the flag twice.
    const double dt = Time::deltaTime();
    for (std::size_t i = 0; i < pendingResumes.size();) {
        pendingResumes[i] -= dt;
        if (pendingResumes[i] <= 1e-9) {
            pendingResumes.erase(pendingResumes.begin() + static_cast<std::ptrdiff_t>(i));
            Resume();
        } else {
            ++i;
        }
    }
}

void Loader::Resume() {
    ManagerAds::isAds = false;
    Log::Info("ADS RESUME");
}

void Loader::CloseAppResume() {
    if (menuAppResume) menuAppResume->SetActive(false);
}

void Loader::OnApplicationPause(bool paused) {
    // A cover left up when the player leaves again (minimises the window) would greet them twice; the
    // ad manager decides afresh at the next return. A mere focus change leaves it where it is.
    if (paused) CloseAppResume();
}

}  // namespace pf
