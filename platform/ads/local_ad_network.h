#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/house_ad.h"

namespace pf {

struct LocalAdNetworkConfig {
    double initDelaySeconds = 0.2;
    double loadDelaySeconds = 1.5;
    float fillRate = 1;     // share of loads that find an ad
    float failureRate = 0;  // share of loads that end in a network error (drawn before the fill)
    double interstitialSeconds = 5;  // until the close button of an interstitial appears
    double rewardedSeconds = 10;     // to watch before a rewarded ad pays
    double rewardedSkipSeconds = 3;  // until a rewarded ad can be closed early, without its reward
    std::vector<HouseAdCreative> creatives;
};

// The ad SDK of the desktop game: our own house ads instead of a mediation network. Ad units are the
// ids it was initialised with; any other id fails to load. Loads take a while and may fail or find no
// ad, at the configured rates. Events are queued and delivered from Poll, once per frame on the main
// thread, never from inside the call that caused them. While a full-screen ad is up the game is paused
// and gets the focus-lost and focus-gained events a phone would send around it (ad_network.h). It runs
// on real time, so ads still load and count down while the game's clock stands still.
class LocalAdNetwork final : public IAdNetwork {
public:
    struct ShowingAd {
        AdFormat format;
        std::string adUnitId;
        HouseAdCreative creative;
        double elapsed = 0;
        double length = 0;  // seconds of countdown
        bool rewardEarned = false;
        double Remaining() const { return length > elapsed ? length - elapsed : 0; }
    };
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::White();
        bool loading = false, loaded = false, shown = false;
    };

    explicit LocalAdNetwork(LocalAdNetworkConfig config = {});
    ~LocalAdNetwork() override;

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetHasUserConsent(bool c) override { consent = c; }
    void Initialize(const std::vector<std::string>& adUnitIds) override;

    void CreateBanner(const std::string& id, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& id, Color color) override;
    void ShowBanner(const std::string& id) override;
    void HideBanner(const std::string& id) override;
    void DestroyBanner(const std::string& id) override;

    void LoadInterstitial(const std::string& id) override { Load(AdFormat::Interstitial, id); }
    bool IsInterstitialReady(const std::string& id) const override { return IsReady(AdFormat::Interstitial, id); }
    void ShowInterstitial(const std::string& id) override { Show(AdFormat::Interstitial, id); }
    void LoadRewardedAd(const std::string& id) override { Load(AdFormat::Rewarded, id); }
    bool IsRewardedAdReady(const std::string& id) const override { return IsReady(AdFormat::Rewarded, id); }
    void ShowRewardedAd(const std::string& id) override { Show(AdFormat::Rewarded, id); }

    // Advances loads and the ad on screen by `realSeconds` and delivers what is due.
    void Poll(double realSeconds);
    // The player's close button; false while it is not offered yet.
    bool CanClose() const;
    bool Close();
    // The player tapped the creative itself.
    void Click();

    bool Initialized() const { return initialized; }
    const std::optional<ShowingAd>& Showing() const { return showing; }
    // The banner on screen (loaded and shown), if any.
    const BannerState* VisibleBanner(std::string* id = nullptr) const;
    const LocalAdNetworkConfig& Config() const { return config; }
    const std::string& UserId() const { return userId; }
    bool Consent() const { return consent; }

    // Called once per frame by the network's own scene object; lets tests drive it directly instead.
    void SetAutoPump(bool on) { autoPump = on; }

private:
    struct Queued {
        double due;
        std::function<void()> run;
    };
    using Key = std::pair<AdFormat, std::string>;

    bool Known(const std::string& id) const { return !id.empty() && units.count(id) > 0; }
    bool IsReady(AdFormat format, const std::string& id) const { return ready.count({format, id}) > 0; }
    void Load(AdFormat format, const std::string& id);
    void Show(AdFormat format, const std::string& id);
    void Later(double delay, std::function<void()> run);
    void Emit(AdEventKind kind, AdFormat format, const std::string& id, const std::string& error = {});
    // Rolls a load's outcome: empty when it finds an ad, otherwise the error text.
    std::string RollLoad();
    void EnsurePump();

    LocalAdNetworkConfig config;
    std::string sdkKey, userId;
    bool consent = false;
    bool initialized = false;
    bool autoPump = true;
    std::set<std::string> units;
    std::set<Key> ready, loading;
    std::map<std::string, BannerState> banners;
    std::optional<ShowingAd> showing;
    std::size_t nextCreative = 0;
    double now = 0;
    std::vector<Queued> queue;
    Handle<GameObject> pumpObject;
};

}  // namespace pf
