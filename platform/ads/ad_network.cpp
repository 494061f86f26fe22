/*
 * Carries ad events to a network's listeners and tells the engine when a full-screen ad covers the
 * game. With an engine, events go through its main-thread dispatch; without one, listeners run
 * directly inside Raise. The cover and focus calls come in pairs whose order decides what the game
 * hears first.
 */
#include "platform/ads/ad_network.h"

#include "engine/engine.h"

namespace pf {

void IAdNetwork::Raise(const AdEvent& event) {
    if (!Engine::Exists()) {
        Deliver(event);
        return;
    }
    // The task holds the event by value and the network only weakly. The network's own member owns
    // the pointer cell, so after destruction lock() yields null and the event is dropped.
    std::weak_ptr<IAdNetwork*> alive = self;
    Engine::Current().DispatchToMain([alive, event] {
        if (auto network = alive.lock()) (*network)->Deliver(event);
    });
}

void IAdNetwork::FullScreenShown() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    // Paused first, so what hears the focus go knows it went to our own ad.
    engine.SetCoveredByOverlay(true);
    engine.SendApplicationFocus(false);
}

void IAdNetwork::FullScreenClosed() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    // Focus returns before the cover lifts, the reverse of FullScreenShown, so listeners hear it
    // ahead of events held during the pause.
    engine.SendApplicationFocus(true);
    engine.SetCoveredByOverlay(false);
}

void IAdNetwork::ReleaseFullScreen() {
    // Lifts the cover only; no focus event is sent here.
    if (Engine::Exists()) Engine::Current().SetCoveredByOverlay(false);
}

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

const char* ToString(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::SdkInitialized: return "sdk initialized";
        case AdEventKind::Loaded: return "loaded";
        case AdEventKind::LoadFailed: return "load failed";
        case AdEventKind::Displayed: return "displayed";
        case AdEventKind::DisplayFailed: return "display failed";
        case AdEventKind::Clicked: return "clicked";
        case AdEventKind::Hidden: return "hidden";
        case AdEventKind::RevenuePaid: return "revenue paid";
        case AdEventKind::Expanded: return "expanded";
        case AdEventKind::Collapsed: return "collapsed";
        case AdEventKind::RewardReceived: return "reward received";
    }
    return "?";
}

}  // namespace pf
