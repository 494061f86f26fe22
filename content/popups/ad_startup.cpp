#include "content/popups/ad_startup.h"

#include <memory>

#include "content/service_menus.h"
#include "data/manager_save.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "platform/ads/local_ad_network.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"

namespace pf {

namespace {

// Our own creatives: the game promotes its themes, the gold pig and its boosters.
std::vector<HouseAdCreative> HouseAds() {
    return {
        {"🐷", "Fill the Gold Pig!", "Every win saves coins - smash it at 1800", Color::Rgb(255, 190, 70),
         Color::Rgb(222, 98, 40), Color::Rgb(255, 224, 90)},
        {"🌌", "New Night Sky theme", "Pick a background in the pause menu", Color::Rgb(46, 40, 110),
         Color::Rgb(14, 12, 40), Color::Rgb(140, 120, 255)},
        {"🔀", "Stuck? Shuffle!", "Boosters deal the board again", Color::Rgb(70, 170, 255),
         Color::Rgb(30, 80, 200), Color::Rgb(120, 230, 255)},
        {"🌸", "Spring Blossom theme", "Soft colours for calm matching", Color::Rgb(255, 170, 200),
         Color::Rgb(200, 80, 140), Color::Rgb(255, 230, 240)},
    };
}

bool started = false;

Routine TryCallReviewAfter(float seconds) {
    co_await Seconds(seconds);
    ManagerReview::TryCallReview();
}

// The services around the ads, in the boot's order: the save store, remote configuration, then (after
// the ads) haptics and the review day, with the review question offered from the second launch on.
void StartServicesBeforeAds() {
    ManagerSave::Init();
    ManagerRemoteConfig::Init();
}

void StartServicesAfterAds() {
    ManagerHaptics::Init();
    BuildManagerWifi();
    bool laterLaunch = ManagerSave::GetInt(ManagerReview::kReviewDateKey, 0) != 0;
    ManagerReview* review = BuildManagerReview();
    ManagerReview::Init();
    if (laterLaunch) review->StartRoutine(TryCallReviewAfter(1.0f));
}

// Our local ad network with the house ads, unless a network is wired in already (tests).
void StartLocalAds() {
    if (ManagerAds::instance.Get()) return;
    if (!dynamic_cast<NullAdNetwork*>(&ManagerAds::Network())) return;
    LocalAdNetworkConfig config;
    config.creatives = HouseAds();
    ManagerAds::SetNetwork(std::make_unique<LocalAdNetwork>(std::move(config)));
    Log::Info("Ads start without consent (no boot sequence yet)");
    ManagerAds::Init(false);
}

}  // namespace

void StartAdsAtLaunch(SceneManager& scenes) {
    scenes.OnSceneLoaded([](const std::string&) {
        if (started) return;
        started = true;
        StartServicesBeforeAds();
        StartLocalAds();
        StartServicesAfterAds();
    });
}

}  // namespace pf
