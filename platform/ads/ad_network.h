#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"

namespace pf {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class AdEventKind {
    SdkInitialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RevenuePaid,
    Expanded,
    Collapsed,
    RewardReceived,
};

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    std::string error;  // load and display failures only
};

enum class BannerPosition { BottomCenter, TopCenter };

// What the game needs from an ad-mediation SDK. Every event reaches the listeners on the main thread,
// from inside the implementation's per-frame poll or from one of these calls, never from another thread.
//
// A full-screen ad is another screen in front of the game, as on a phone: while it is up the app is
// paused (engine.h) and the game has lost the focus. Events raised meanwhile (displayed, reward
// received, hidden) reach the listeners when the game runs again, after the focus event.
class IAdNetwork {
public:
    using Listener = std::function<void(const AdEvent&)>;

    IAdNetwork() = default;
    IAdNetwork(const IAdNetwork&) = delete;
    IAdNetwork& operator=(const IAdNetwork&) = delete;
    virtual ~IAdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void Initialize(const std::vector<std::string>& adUnitIds) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // Listeners run in subscription order; one added during a dispatch hears the next event first, one
    // removed during a dispatch hears nothing more (engine/event.h). Only the network raises.
    [[nodiscard]] Subscription Subscribe(Listener listener) { return events.Subscribe(std::move(listener)); }
    std::size_t ListenerCount() const { return static_cast<std::size_t>(events.ListenerCount()); }

protected:
    // Delivers the event through the engine's main-thread dispatch: at once while the game runs, after
    // the pause while a full-screen ad is up.
    void Raise(const AdEvent& event);
    // A full-screen ad went up (the game loses the focus) or came down (it gets the focus back).
    static void FullScreenShown();
    static void FullScreenClosed();
    // A network that goes away with its ad up must not leave the game paused for good.
    static void ReleaseFullScreen();

private:
    void Deliver(const AdEvent& event) { events.Raise(event); }
    Event<const AdEvent&> events;
    // Events waiting for the end of a pause must not reach a network that is gone by then.
    std::shared_ptr<IAdNetwork*> self = std::make_shared<IAdNetwork*>(this);
};

// Used while no SDK is wired in: nothing loads, nothing is ever ready, nothing is raised.
class NullAdNetwork final : public IAdNetwork {
public:
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetHasUserConsent(bool) override {}
    void Initialize(const std::vector<std::string>&) override {}
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
};

const char* ToString(AdFormat format);
const char* ToString(AdEventKind kind);

}  // namespace pf
