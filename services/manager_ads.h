#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "platform/ads/ad_network.h"
#include "services/ad_partner_link.h"

namespace pf {

// Drives the ad SDK: the banner, interstitials between levels and in coffee breaks, rewarded ads the
// player asks for, the choice between the unrestricted and the restricted ad units, and the
// app-resume cover. All state is static; the component only carries the per-frame timers, the
// scheduled load retries and the focus events.
class ManagerAds : public Component {
public:
    static inline Handle<ManagerAds> instance{};
    static inline std::function<void()> rewardedAction{};
    static constexpr float delayGameStart = 10;
    static inline float interTimer = 0;
    static inline float apiTimer = 0;
    static inline float appResumeTimer = 0;
    // The app went to the background (minimised) since the focus last came back.
    static inline bool leftApp = false;
    static inline int ActionCount = 0;
    static inline int retryAttempt = 0;
    static inline bool isLimit = false;
    static inline bool isGameStarted = false;
    static inline int popupActionCount = 0;
    // A full-screen ad is on screen or has just closed: its focus events are no return to the app. Set
    // here when an ad is asked for; cleared a second after the next load request, by the boot's Loader.
    static inline bool isAds = false;
    // What the boot adds around the ads, handed in by its Loader when that wakes: clearing `isAds` a
    // second after a load request, and the app-resume cover (false when there is none to show).
    static inline void (*resumeAdsHook)() = nullptr;
    static inline bool (*showAppResumeHook)() = nullptr;

    static void Init(bool userConsent);
    static void ShowBanner();
    static void DestroyBanner();
    static void ShowInterstitial();
    static void ShowRewardedAd(std::function<void()> onSucceedAction);
    static void UpdateTimer();
    static void GameStart();
    static void TryShowInterstitial();
    static void TryShowCoffeeBreak();
    static void TryShowPopup();
    static void SetRestrictedWaterfall();
    static void UnRestrictWaterFall();

    static void LoadBanner();
    static void LoadInterstitial();
    static void LoadRewardedAd();
    // Readiness for the waterfall in use.
    static bool IsInterstitialReady();
    static bool IsRewardedAdReady();

    // Wiring, done once by the app (and by tests). A null network or link means "none": nothing loads,
    // no partner id, no partner calls.
    static void SetNetwork(std::unique_ptr<IAdNetwork> network);
    static IAdNetwork& Network();
    static void SetPartner(std::unique_ptr<AdPartnerLink> link);
    static AdPartnerLink& Partner();
    // Back to a fresh run: statics at their initial values, the event subscription dropped.
    static void ResetState();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // Seconds until each scheduled load retry, soonest first (tests and the debug overlay).
    std::vector<double> PendingRetries() const;

private:
    struct Pending {
        double remaining;
        void (*call)();
    };
    static void HandleEvent(const AdEvent& e);
    static void ResetAdValues();
    static void ScheduleRetry(void (*load)());
    static std::string BannerId();
    static std::string InterId();
    static std::string RwId();

    std::vector<Pending> pending;
};

}  // namespace pf
