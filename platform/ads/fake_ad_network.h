#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace pf {

// Test double of the ad SDK: it records every call and raises an event only when the test says so, on
// the calling thread, so a test decides exactly when each load ends and how each ad closes. Around a
// full-screen ad it does what the local network does: the game is paused and loses the focus when the
// ad shows, a reward watched to the end is paid while the ad is still up, and the focus comes back when
// it closes; what was raised during the ad reaches the listeners in the next frame, after the focus.
class FakeAdNetwork final : public IAdNetwork {
public:
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{};
        bool shown = false;
    };
    struct Showing {
        AdFormat format;
        std::string adUnitId;
    };

    ~FakeAdNetwork() override {
        if (showing) ReleaseFullScreen();
    }

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetHasUserConsent(bool c) override { consent = c; }
    void Initialize(const std::vector<std::string>& ids) override {
        initializeCalls++;
        initIds = ids;
    }

    void CreateBanner(const std::string& id, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& id, Color color) override;
    void ShowBanner(const std::string& id) override;
    void HideBanner(const std::string& id) override;
    void DestroyBanner(const std::string& id) override;

    void LoadInterstitial(const std::string& id) override { Record("load inter " + id); interLoads.push_back(id); }
    bool IsInterstitialReady(const std::string& id) const override { return readyInter.count(id) > 0; }
    void ShowInterstitial(const std::string& id) override { Show(AdFormat::Interstitial, id); }

    void LoadRewardedAd(const std::string& id) override { Record("load rw " + id); rwLoads.push_back(id); }
    bool IsRewardedAdReady(const std::string& id) const override { return readyRw.count(id) > 0; }
    void ShowRewardedAd(const std::string& id) override { Show(AdFormat::Rewarded, id); }

    // ---- the test's side ----
    void FinishInitialize() { Raise({AdEventKind::SdkInitialized, AdFormat::Banner, "", ""}); }
    // Ends a load of `id` with an ad (ready from now on) or with an error.
    void CompleteLoad(AdFormat format, const std::string& id);
    void FailLoad(AdFormat format, const std::string& id, const std::string& error = "no fill");
    // Makes an ad ready without raising anything (a load that ended before the manager listened).
    void SetReady(AdFormat format, const std::string& id, bool ready = true);
    // Closes the full-screen ad on screen; a rewarded ad watched to the end pays before it closes.
    // With an engine, the events of the ad arrive at the next frame's step.
    void CloseAd(bool watchedToEnd);
    // The SDK could not show the ad it was asked for.
    void FailDisplay();
    void RaiseEvent(const AdEvent& e) { Raise(e); }

    std::string sdkKey, userId;
    bool consent = false;
    int initializeCalls = 0;
    std::vector<std::string> initIds;
    std::map<std::string, Banner> banners;  // created and not yet destroyed
    std::vector<std::string> interLoads, rwLoads;  // every load request, in order
    std::vector<std::string> calls;                // every call, in order, for order checks
    std::optional<Showing> showing;
    int shows = 0;

private:
    void Record(std::string line) { calls.push_back(std::move(line)); }
    void Show(AdFormat format, const std::string& id);
    std::set<std::string> readyInter, readyRw;
};

}  // namespace pf
