#include "services/manager_ads.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/service_slot.h"
#include "engine/time.h"
#include "services/ad_coffee_break.h"
#include "settings/settings.h"

namespace pf {
namespace {

ServiceSlot<IAdNetwork, NullAdNetwork>& NetworkSlot() {
    static ServiceSlot<IAdNetwork, NullAdNetwork> network;
    return network;
}

// The base link is the "no partner" answer: no partner id, no partner calls.
ServiceSlot<AdPartnerLink>& PartnerSlot() {
    static ServiceSlot<AdPartnerLink> link;
    return link;
}

Subscription subscription;

void Unsubscribe() { subscription.Reset(); }

constexpr Color kRestrictedBannerBackground{0.5f, 0.5f, 0.5f, 1};
constexpr Color kUnrestrictedBannerBackground{1, 1, 1, 1};
constexpr float kAppResumeMinSeconds = 30;
constexpr int kCoffeeBreakActions = 7;
constexpr int kPopupActions = 2;
constexpr float kApiMinSeconds = 30;
constexpr int kMaxBackoffExponent = 6;

std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// ---- wiring ----

void ManagerAds::SetNetwork(std::unique_ptr<IAdNetwork> network) {
    Unsubscribe();
    NetworkSlot().Set(std::move(network));
}

IAdNetwork& ManagerAds::Network() { return NetworkSlot().Get(); }

void ManagerAds::SetPartner(std::unique_ptr<AdPartnerLink> link) { PartnerSlot().Set(std::move(link)); }

AdPartnerLink& ManagerAds::Partner() { return PartnerSlot().Get(); }

void ManagerAds::ResetState() {
    Unsubscribe();
    instance.Reset();
    rewardedAction = nullptr;
    interTimer = apiTimer = appResumeTimer = 0;
    leftApp = false;
    ActionCount = retryAttempt = popupActionCount = 0;
    isLimit = isGameStarted = false;
}

std::string ManagerAds::BannerId() { return isLimit ? Settings::AdBANNER_LIMIT_ID() : Settings::AdBANNER_ID(); }
std::string ManagerAds::InterId() { return isLimit ? Settings::AdINTER_LIMIT_ID() : Settings::AdINTER_ID(); }
std::string ManagerAds::RwId() { return isLimit ? Settings::AdRW_LIMIT_ID() : Settings::AdRW_ID(); }

// ---- start ----

void ManagerAds::Init(bool userConsent) {
    if (ManagerAds* old = instance.Get()) Destroy(old->gameObject());

    Engine& engine = Engine::Current();
    GameObject* managers = engine.FindObject("Managers");
    if (!managers) {
        // The ad manager lives for the whole run, so its parent must survive scene loads too.
        managers = GameObject::Create("Managers");
        DontDestroyOnLoad(managers);
    }
    GameObject* go = GameObject::Create("ManagerAds", managers);
    instance = go->AddComponent<ManagerAds>();

    // isGameStarted and the other two timers keep their values across a repeated Init.
    ActionCount = 0;
    interTimer = 0;

    IAdNetwork& net = Network();
    net.SetSdkKey(Settings::AdSdkKey());

    std::string userId = Partner().QuentaID();
    // "-1" is the link's answer for a player without a partner id; the device identifier then
    // takes its place.
    const bool deviceId = userId == "-1";
    if (deviceId) userId = Partner().DeviceUniqueIdentifier();
    // The device's advertising id stays out of the log; a partner id is the programme's own.
    Log::Info("USER ID: " + (!deviceId ? userId : userId.empty() ? std::string("(none)") : std::string("(advertising id)")));
    net.SetUserId(userId);
    net.SetHasUserConsent(userConsent);

    // Consent can be applied again during the run, and each time lands here. Keeping a single
    // subscription makes every SDK event count once: a second one would report each ad view twice to
    // the partner service and double every load retry.
    Unsubscribe();
    subscription = net.Subscribe(&ManagerAds::HandleEvent);

    // Comes after subscribing, since the event that starts the first loads could otherwise arrive
    // with no listener.
    net.Initialize({Settings::AdBANNER_ID(), Settings::AdINTER_ID(), Settings::AdRW_ID(),
                    Settings::AdBANNER_LIMIT_ID(), Settings::AdINTER_LIMIT_ID(), Settings::AdRW_LIMIT_ID()});
}

// ---- banner ----

void ManagerAds::LoadBanner() {
    Log::Info(isLimit ? "WATERFALL: LOADING RESTRICTED BANNER" : "WATERFALL: LOADING UNRESTRICTED BANNER");
    std::string id = BannerId();
    Network().CreateBanner(id, BannerPosition::BottomCenter);
    Network().SetBannerBackgroundColor(id, isLimit ? kRestrictedBannerBackground : kUnrestrictedBannerBackground);
}

void ManagerAds::ShowBanner() {
    Log::Info(isLimit ? "WATERFALL: SHOWING RESTRICTED BANNER" : "WATERFALL: SHOWING UNRESTRICTED BANNER");
    Network().ShowBanner(BannerId());
}

void ManagerAds::DestroyBanner() {
    for (const std::string& id : {Settings::AdBANNER_LIMIT_ID(), Settings::AdBANNER_ID()}) {
        // One try per id, so an exception for one unit does not keep the other from being taken
        // down.
        try {
            Network().HideBanner(id);
            Network().DestroyBanner(id);
        } catch (const std::exception&) {
            // A banner that was never created, or is gone already: nothing to take down.
        }
    }
}

// ---- full-screen ads ----

namespace {

void ResumeAds() {
    if (ManagerAds::resumeAdsHook)
        ManagerAds::resumeAdsHook();
    else
        Log::Warning("ADS RESUME: no \"Loader\" object; the ad flag stays as it is");
}

}  // namespace

void ManagerAds::LoadInterstitial() {
    ResumeAds();
    Log::Info(isLimit ? "WATERFALL: LOADING RESTRICTED INTER AD" : "WATERFALL: LOADING UNRESTRICTED INTER AD");
    Network().LoadInterstitial(InterId());
}

void ManagerAds::LoadRewardedAd() {
    ResumeAds();
    Log::Info(isLimit ? "WATERFALL: LOADING RESTRICTED RW AD" : "WATERFALL: LOADING UNRESTRICTED RW AD");
    Network().LoadRewardedAd(RwId());
}

bool ManagerAds::IsInterstitialReady() { return Network().IsInterstitialReady(InterId()); }
bool ManagerAds::IsRewardedAdReady() { return Network().IsRewardedAdReady(RwId()); }

void ManagerAds::ResetAdValues() {
    // Both show methods call this only once an ad is ready, so a request that finds none keeps the
    // time and actions gathered so far.
    interTimer = 0;
    ActionCount = 0;
}

void ManagerAds::ShowInterstitial() {
    // Raised before knowing whether an ad is ready: the focus events of the ad must find it set.
    isAds = true;
    Log::Info("IS INTERSTITIAL OK");
    std::string id = InterId();
    if (!Network().IsInterstitialReady(id)) return;
    Log::Info(isLimit ? "WATERFALL: DISPLAY RESTRICTED INTER AD" : "WATERFALL: DISPLAY UNRESTRICTED INTER AD");
    ResetAdValues();
    Network().ShowInterstitial(id);
}

void ManagerAds::ShowRewardedAd(std::function<void()> onSucceedAction) {
    rewardedAction = std::move(onSucceedAction);
    isAds = true;
    std::string id = RwId();
    if (!Network().IsRewardedAdReady(id)) return;
    Log::Info(isLimit ? "WATERFALL: DISPLAY RESTRICTED RW AD" : "WATERFALL: DISPLAY UNRESTRICTED RW AD");
    ResetAdValues();
    Network().ShowRewardedAd(id);
}

// ---- SDK events ----

void ManagerAds::ScheduleRetry(void (*load)()) {
    ++retryAttempt;
    // The delay doubles with each failure: 2 s for the first, then 4, 8 and so on up to 64 s from
    // the sixth. Interstitial and rewarded loads share the counter, so one failure of each gives 2
    // s and 4 s, and a successful load of either kind sets it back to 0.
    double delay = static_cast<double>(1 << std::min(retryAttempt, kMaxBackoffExponent));
    ManagerAds* self = instance.Get();
    // Without the component no Update would count the delay down, so the retry is dropped, though
    // the attempt stays counted.
    if (!self) return;
    self->pending.push_back({delay, load});
}

void ManagerAds::HandleEvent(const AdEvent& e) {
    if (e.kind == AdEventKind::SdkInitialized) {
        LoadBanner();
        LoadInterstitial();
        LoadRewardedAd();
        return;
    }
    switch (e.format) {
        case AdFormat::Banner:
            if (e.kind == AdEventKind::Loaded) ShowBanner();
            break;
        case AdFormat::Interstitial:
            switch (e.kind) {
                case AdEventKind::Loaded: retryAttempt = 0; break;
                case AdEventKind::LoadFailed: ScheduleRetry(&ManagerAds::LoadInterstitial); break;
                // An interstitial is reported to the partner once displayed, a rewarded ad only
                // when its reward arrives.
                case AdEventKind::Displayed: Partner().CallApi(); break;
                case AdEventKind::DisplayFailed:
                // The next ad is requested at once, without the backoff that load failures get, so
                // it can be ready for the next show.
                case AdEventKind::Hidden: LoadInterstitial(); break;
                default: break;
            }
            break;
        case AdFormat::Rewarded:
            switch (e.kind) {
                case AdEventKind::Loaded: retryAttempt = 0; break;
                case AdEventKind::LoadFailed: ScheduleRetry(&ManagerAds::LoadRewardedAd); break;
                case AdEventKind::DisplayFailed:
                case AdEventKind::Hidden: LoadRewardedAd(); break;
                case AdEventKind::RewardReceived: {
                    // Taken out before running: the callback may itself ask for the next rewarded ad.
                    auto action = std::move(rewardedAction);
                    rewardedAction = nullptr;
                    if (action) action();
                    Partner().CallApi();
                    break;
                }
                default: break;
            }
            break;
    }
}

// ---- pacing ----

void ManagerAds::UpdateTimer() {
    float dt = Time::deltaTime();
    apiTimer += dt;
    appResumeTimer += dt;
    // Time before the first GameStart does not count towards an interstitial.
    if (isGameStarted) interTimer += dt;
}

void ManagerAds::GameStart() {
    if (!isGameStarted) interTimer = 0;
    isGameStarted = true;
    ActionCount = 0;
    // A later start takes 10 s off the clock, never below 0: 50 s becomes 40, so with a 45 s ads
    // timer the next interstitial is 5 s away. On the first start the clock is already 0 and stays
    // there.
    interTimer = std::max(interTimer - delayGameStart, 0.0f);
}

void ManagerAds::TryShowInterstitial() {
    // A call before the first GameStart only starts the clock and asks for no ad.
    if (!isGameStarted) {
        Log::Info("Coffee Break Appelé avant le Game Start");
        GameStart();
        return;
    }
    if (interTimer >= static_cast<float>(Settings::AdsTimer())) ShowInterstitial();
}

void ManagerAds::TryShowCoffeeBreak() {
    // Runs first so that the action counts towards the partner call even when a check below
    // returns early.
    TryShowPopup();
    if (!Partner().IsQuenta()) return;
    if (!isGameStarted) {
        Log::Info("Coffee Break Appelé avant le Game Start");
        GameStart();
        return;
    }
    // Counted before the timer and readiness checks, so the count keeps growing while they hold a
    // break back. After GameStart, six calls return here and the seventh goes on.
    if (++ActionCount < kCoffeeBreakActions) return;
    if (interTimer < static_cast<float>(Settings::AdsTimer())) return;
    if (!IsInterstitialReady()) return;
    Log::Info(isLimit ? "WATERFALL: CALL COFFEE RESTRICTED" : "WATERFALL: CALL COFFEE UNRESTRICTED");
    // The count and timer are not reset here: the break calls ShowInterstitial about a second
    // later, which resets them if the ad is still ready.
    CoffeeBreak::CallCoffeeBreak();
}

void ManagerAds::TryShowPopup() {
    if (!Partner().IsQuenta()) return;
    ++popupActionCount;
    // Both conditions must hold. If the second action comes at 10 s, the count goes on growing and
    // the first action at 30 s or later makes the call.
    if (popupActionCount >= kPopupActions && apiTimer >= kApiMinSeconds) {
        Partner().CallApi();
        popupActionCount = 0;
        apiTimer = 0;
    }
}

// ---- waterfall ----

void ManagerAds::SetRestrictedWaterfall() {
    Log::Info("WATERFALL : RESTRICTED = TRUE");
    // Set before the reloads, which pick their ids from it. DestroyBanner covers both units, so
    // the old banner goes although the flag has already changed.
    isLimit = true;
    DestroyBanner();
    LoadBanner();
    LoadInterstitial();
    LoadRewardedAd();
}

void ManagerAds::UnRestrictWaterFall() {
    Log::Info("WATERFALL : RESTRICTED = FALSE");
    isLimit = false;
    DestroyBanner();
    LoadBanner();
    LoadInterstitial();
    LoadRewardedAd();
}

// ---- component ----

void ManagerAds::Update() {
    UpdateTimer();
    // Retries wait in scaled time, like every other delay of the game; a retry that fires may
    // schedule another, which then waits for the next frame.
    double dt = Time::deltaTime();
    // Due calls are gathered here and run after the loop: a load that fails at once would push
    // onto pending through ScheduleRetry and invalidate the iterators in use.
    std::vector<void (*)()> due;
    for (auto& p : pending) p.remaining -= dt;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->remaining <= 1e-6) {
            due.push_back(it->call);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto call : due) call();
}

std::vector<double> ManagerAds::PendingRetries() const {
    std::vector<double> out;
    for (auto& p : pending) out.push_back(p.remaining);
    // pending is in scheduling order, where a 64 s retry may stand before a newer 2 s one.
    std::sort(out.begin(), out.end());
    return out;
}

void ManagerAds::OnApplicationPause(bool paused) {
    if (paused) leftApp = true;
}

void ManagerAds::OnApplicationFocus(bool focused) {
    Log::Debug("FOCUS");
    // A phone's return to the app is, on the desktop, a restore after a minimise. The window's focus
    // also comes back after every click on another window (and with the pause popup that its loss
    // opened); that is no return, and greeting it would cover the popup the player is answering.
    const bool returned = focused && leftApp;
    if (focused) leftApp = false;
    if (isAds) {
        Log::Debug("isAds");
        return;
    }
    if (!returned) return;
    Log::Debug(FloatText(appResumeTimer));
    if (appResumeTimer <= kAppResumeMinSeconds) return;
    appResumeTimer = 0;
    if (!(showAppResumeHook && showAppResumeHook())) Log::Info("App Resume not implented yet");
    Log::Info("Ads On App Resume: False");
}

}  // namespace pf
