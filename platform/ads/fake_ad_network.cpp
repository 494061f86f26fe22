/*
 * Simulates an ad SDK in memory: calls change banner and ready state, and the test triggers the
 * outcomes. An ad becomes ready through SetReady or CompleteLoad, Show uses it up and sets
 * `showing`, and CloseAd or FailDisplay ends it. Those two do nothing while no ad is showing.
 */
#include "platform/ads/fake_ad_network.h"

namespace pf {

void FakeAdNetwork::CreateBanner(const std::string& id, BannerPosition position) {
    Record("create banner " + id);
    // Creating an id that exists only moves it; its background and shown flag stay.
    banners[id].position = position;
}

void FakeAdNetwork::SetBannerBackgroundColor(const std::string& id, Color color) {
    if (auto it = banners.find(id); it != banners.end()) it->second.background = color;
}

void FakeAdNetwork::ShowBanner(const std::string& id) {
    Record("show banner " + id);
    if (auto it = banners.find(id); it != banners.end()) it->second.shown = true;
}

void FakeAdNetwork::HideBanner(const std::string& id) {
    Record("hide banner " + id);
    if (auto it = banners.find(id); it != banners.end()) it->second.shown = false;
}

void FakeAdNetwork::DestroyBanner(const std::string& id) {
    Record("destroy banner " + id);
    banners.erase(id);
}

void FakeAdNetwork::SetReady(AdFormat format, const std::string& id, bool ready) {
    auto& set = format == AdFormat::Rewarded ? readyRw : readyInter;
    if (ready)
        set.insert(id);
    else
        set.erase(id);
}

void FakeAdNetwork::CompleteLoad(AdFormat format, const std::string& id) {
    // Marked ready before the event, so a listener may show the ad straight from its Loaded
    // handler.
    if (format != AdFormat::Banner) SetReady(format, id);
    Raise({AdEventKind::Loaded, format, id, ""});
}

void FakeAdNetwork::FailLoad(AdFormat format, const std::string& id, const std::string& error) {
    Raise({AdEventKind::LoadFailed, format, id, error});
}

void FakeAdNetwork::Show(AdFormat format, const std::string& id) {
    Record(std::string("show ") + (format == AdFormat::Rewarded ? "rw " : "inter ") + id);
    auto& set = format == AdFormat::Rewarded ? readyRw : readyInter;
    // Showing consumes the ready ad, so a second show without another load raises DisplayFailed.
    if (!set.erase(id)) {
        Raise({AdEventKind::DisplayFailed, format, id, "not ready"});
        return;
    }
    ++shows;
    showing = Showing{format, id};
    FullScreenShown();
    Raise({AdEventKind::Displayed, format, id, ""});
}

void FakeAdNetwork::CloseAd(bool watchedToEnd) {
    if (!showing) return;
    Showing s = *showing;
    // Cleared before any event, because without an engine listeners run inside Raise and may show
    // the next ad at once.
    showing.reset();
    // Raised before the pause ends, so with an engine the reward is queued ahead of Hidden.
    if (s.format == AdFormat::Rewarded && watchedToEnd) Raise({AdEventKind::RewardReceived, s.format, s.adUnitId, ""});
    FullScreenClosed();
    Raise({AdEventKind::Hidden, s.format, s.adUnitId, ""});
}

void FakeAdNetwork::FailDisplay() {
    if (!showing) return;
    Showing s = *showing;
    showing.reset();
    FullScreenClosed();
    Raise({AdEventKind::DisplayFailed, s.format, s.adUnitId, "display failed"});
}

}  // namespace pf
