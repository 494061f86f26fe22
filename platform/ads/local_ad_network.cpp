/*
 * Plays an ad SDK on a timer queue: requests change state at once or after a delay, and their
 * outcomes run as queued functions when Poll has moved the clock past their due time. Loads and
 * banners are accepted only after Initialize and its delay. A full-screen ad then goes from
 * loading to ready to the single showing slot, and leaves that slot through Close. The clock moves
 * only in Poll, so without it nothing loads, counts down or is reported.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/ads/local_ad_view.h"

namespace pf {

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkConfig cfg) : config(std::move(cfg)) {}

LocalAdNetwork::~LocalAdNetwork() {
    if (showing) ReleaseFullScreen();
    // Detach comes before Destroy so that an Update still to run finds a null network and returns.
    if (GameObject* g = pumpObject.Get()) {
        if (auto* view = g->GetComponent<LocalAdView>()) view->Detach();
        Destroy(g);
    }
}

// Does nothing once the object exists, so repeated Initialize calls share one pump. Without an
// engine, or with autoPump off, the owner has to call Poll itself.
void LocalAdNetwork::EnsurePump() {
    if (!autoPump || pumpObject || !Engine::Exists()) return;
    GameObject* g = GameObject::Create("LocalAdNetwork");
    DontDestroyOnLoad(g);
    g->AddComponent<LocalAdView>(this);
    pumpObject = g;
}

// A negative delay counts as zero, and even zero waits for a Poll because only that drains the
// queue. With `now` at 2.0, a delay of 1.5 falls due at 3.5.
void LocalAdNetwork::Later(double delay, std::function<void()> run) {
    queue.push_back({now + std::max(delay, 0.0), std::move(run)});
}

void LocalAdNetwork::Emit(AdEventKind kind, AdFormat format, const std::string& id, const std::string& error) {
    Later(0, [this, kind, format, id, error] { Raise({kind, format, id, error}); });
}

void LocalAdNetwork::Initialize(const std::vector<std::string>& adUnitIds) {
    units.clear();
    for (auto& id : adUnitIds)
        if (!id.empty()) units.insert(id);
    EnsurePump();
    Later(config.initDelaySeconds, [this] {
        initialized = true;
        Log::Info("LOCAL ADS: initialised with " + std::to_string(units.size()) + " ad units");
        Raise({AdEventKind::SdkInitialized, AdFormat::Banner, "", ""});
    });
}

std::string LocalAdNetwork::RollLoad() {
    // Two draws every time, so the number of draws does not depend on the outcome.
    float failure = Random::Value();
    float fill = Random::Value();
    // With a failureRate of 0.1 and a fillRate of 0.8, draws of 0.05 and 0.9 give "network error",
    // 0.5 and 0.9 give "no fill", and 0.5 and 0.3 find an ad.
    if (failure < config.failureRate) return "network error";
    if (fill >= config.fillRate) return "no fill";
    return {};
}

// ---- banners ----

void LocalAdNetwork::CreateBanner(const std::string& id, BannerPosition position) {
    // The boot picks the waterfall, which asks for ads, before the ads start; the ad manager asks
    // again once the network is up, so an early request is only noted.
    if (!initialized) {
        Log::Info("LOCAL ADS: banner created before initialisation, ignored: " + id);
        return;
    }
    if (!Known(id)) {
        Emit(AdEventKind::LoadFailed, AdFormat::Banner, id, "unknown ad unit");
        return;
    }
    BannerState& b = banners[id];
    // A repeated call moves an existing banner without loading it again. After a failed load both
    // flags are false, so the same call starts a new attempt.
    b.position = position;
    if (b.loading || b.loaded) return;
    b.loading = true;
    Later(config.loadDelaySeconds, [this, id] {
        auto it = banners.find(id);
        if (it == banners.end() || !it->second.loading) return;  // destroyed meanwhile
        it->second.loading = false;
        std::string error = RollLoad();
        if (error.empty()) {
            it->second.loaded = true;
            Raise({AdEventKind::Loaded, AdFormat::Banner, id, ""});
        } else {
            Raise({AdEventKind::LoadFailed, AdFormat::Banner, id, error});
        }
    });
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& id, Color color) {
    if (auto it = banners.find(id); it != banners.end()) it->second.background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& id) {
    if (auto it = banners.find(id); it != banners.end()) it->second.shown = true;
}

void LocalAdNetwork::HideBanner(const std::string& id) {
    if (auto it = banners.find(id); it != banners.end()) it->second.shown = false;
}

void LocalAdNetwork::DestroyBanner(const std::string& id) { banners.erase(id); }

const LocalAdNetwork::BannerState* LocalAdNetwork::VisibleBanner(std::string* id) const {
    // The map is ordered by id, so of two visible banners the smaller id wins. The returned
    // pointer goes stale when that banner is destroyed.
    for (auto& [bannerId, b] : banners)
        if (b.loaded && b.shown) {
            if (id) *id = bannerId;
            return &b;
        }
    return nullptr;
}

// ---- full-screen ads ----

void LocalAdNetwork::Load(AdFormat format, const std::string& id) {
    if (!initialized) {
        Log::Info(std::string("LOCAL ADS: ") + ToString(format) + " load before initialisation, ignored: " + id);
        return;
    }
    if (!Known(id)) {
        Emit(AdEventKind::LoadFailed, format, id, "unknown ad unit");
        return;
    }
    Key key{format, id};
    if (ready.count(key)) {
        Emit(AdEventKind::Loaded, format, id);
        return;
    }
    if (!loading.insert(key).second) return;  // that load is under way
    Later(config.loadDelaySeconds, [this, key] {
        // The key leaves `loading`, and on success enters `ready`, before the event goes out, so a
        // handler can retry or show the ad right away.
        loading.erase(key);
        std::string error = RollLoad();
        if (error.empty()) {
            ready.insert(key);
            Raise({AdEventKind::Loaded, key.first, key.second, ""});
        } else {
            Raise({AdEventKind::LoadFailed, key.first, key.second, error});
        }
    });
}

void LocalAdNetwork::Show(AdFormat format, const std::string& id) {
    Key key{format, id};
    if (showing || !ready.count(key)) {
        Emit(AdEventKind::DisplayFailed, format, id, showing ? "another ad is on screen" : "not ready");
        return;
    }
    ready.erase(key);
    ShowingAd ad{format, id, {}, 0, format == AdFormat::Rewarded ? config.rewardedSeconds : config.interstitialSeconds,
                 false};
    if (!config.creatives.empty()) ad.creative = config.creatives[nextCreative++ % config.creatives.size()];
    // The slot is taken now although Displayed waits for the next poll, so a second Show in the
    // same frame is refused.
    showing = ad;
    // On a phone the ad is another screen in front of the game: the game loses focus first.
    Later(0, [this, format, id] {
        FullScreenShown();
        Raise({AdEventKind::Displayed, format, id, ""});
    });
}

bool LocalAdNetwork::CanClose() const {
    if (!showing) return false;
    // A rewarded ad of 10 s with a skip time of 3 s can be closed from 3 s on; one of 2 s from 2 s
    // on, as the shorter time counts. The 1e-9 below absorbs rounding from adding up frame times.
    double closableAfter = showing->format == AdFormat::Rewarded ? std::min(config.rewardedSkipSeconds, showing->length)
                                                                 : showing->length;
    return showing->elapsed + 1e-9 >= closableAfter;
}

bool LocalAdNetwork::Close() {
    if (!CanClose()) return false;
    // Copied before the reset because the queued event still needs the format and id. Closing a
    // rewarded ad early forfeits the reward, since Poll pays only the ad in the slot.
    ShowingAd ad = *showing;
    showing.reset();
    Later(0, [this, ad] {
        FullScreenClosed();
        Raise({AdEventKind::Hidden, ad.format, ad.adUnitId, ""});
    });
    return true;
}

void LocalAdNetwork::Click() {
    if (showing) Emit(AdEventKind::Clicked, showing->format, showing->adUnitId);
}

// ---- the per-frame pump ----

void LocalAdNetwork::Poll(double realSeconds) {
    now += realSeconds;
    if (showing) {
        showing->elapsed += realSeconds;
        if (showing->format == AdFormat::Rewarded && !showing->rewardEarned &&
            showing->elapsed + 1e-9 >= showing->length) {
            // Paid the moment the video ends, while it is still on screen, as real rewarded ads do.
            showing->rewardEarned = true;
            // Queued before the scan below and due at once, so it goes out in this same poll.
            Emit(AdEventKind::RewardReceived, AdFormat::Rewarded, showing->adUnitId);
        }
    }
    // Handlers may queue more (a reload after a close): those wait for their own time, at least the
    // next poll, so one poll never loops on its own events.
    std::vector<Queued> due;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    // After a long frame the earlier due time still runs first, and the stable sort keeps entries
    // with equal times in the order they were queued.
    std::stable_sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.due < b.due; });
    for (auto& q : due) q.run();
}

}  // namespace pf
