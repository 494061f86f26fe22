#include "content/popups/ad_startup.h"

#include <memory>

#include "content/popups/partner_popups.h"
#include "content/service_menus.h"
#include "data/manager_save.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "platform/ads/local_ad_network.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_quenta.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"
#include "services/partner_endpoint.h"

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

void StartAds() {
    LocalAdNetworkConfig config;
    config.creatives = HouseAds();
    ManagerAds::SetNetwork(std::make_unique<LocalAdNetwork>(std::move(config)));
    ManagerAds::SetPartner(ManagerQuenta::MakeAdPartnerLink());
    Log::Info("Ads start without consent (no boot sequence yet)");
    ManagerAds::Init(false);
}

// Remote configuration and analytics go to the same service as the partner calls.
void StartRemoteConfig() {
    const PartnerEndpoint& service = PartnerEndpoint::Current();
    ManagerRemoteConfig::SetServiceEndpoint(service.baseUrl, service.caFile);
    ManagerQuenta::SetRemoteLink(ManagerRemoteConfig::MakeQuentaRemoteLink());
    ManagerRemoteConfig::Init();
}

Routine TryCallReviewAfter(float seconds) {
    co_await Seconds(seconds);
    ManagerReview::TryCallReview();
}

// The no-internet cover and the review day; the review question is offered from the second
// launch on (the first launch is the one that stores the day).
void StartReview() {
    BuildManagerWifi();
    const bool laterLaunch = ManagerSave::GetInt(ManagerReview::kReviewDateKey, 0) != 0;
    ManagerReview* review = BuildManagerReview();
    ManagerReview::Init();
    if (laterLaunch) review->StartRoutine(TryCallReviewAfter(1.0f));
}

// The boot's service steps, one a frame, in its order: the save store; the advertising id and the first
// partner call; remote configuration; the play-minute window, which picks the waterfall before the ads
// start; a short wait for the partner id; the ads; haptics; the review day.
class LaunchServices : public Component {
public:
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run() {
        ManagerSave::Init();
        ManagerQuenta::SetupAdvId();
        co_await NextFrame();
        StartRemoteConfig();
        co_await NextFrame();
        ManagerQuenta::Init();
        co_await NextFrame();
        for (int tries = 0; !ManagerQuenta::HasRecievedID() && tries < 5; ++tries) {
            Log::Info("ID not recieved yet, waiting");
            co_await Seconds(0.5f);
        }
        co_await NextFrame();
        StartAds();
        co_await NextFrame();
        ManagerHaptics::Init();
        co_await NextFrame();
        StartReview();
        Destroy(gameObject());
    }
};

}  // namespace

void StartAdsAtLaunch(SceneManager& scenes) {
    scenes.OnSceneLoaded([](const std::string&) {
        if (started) return;
        started = true;
        if (ManagerAds::instance.Get()) return;
        if (!dynamic_cast<NullAdNetwork*>(&ManagerAds::Network())) return;
        BuildManagerQuenta();
        GameObject* launcher = GameObject::Create("LaunchServices");
        DontDestroyOnLoad(launcher);
        launcher->AddComponent<LaunchServices>();
    });
}

}  // namespace pf
