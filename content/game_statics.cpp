#include "content/game_statics.h"

#include "data/manager_save.h"
#include "data/user_data.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/hammer_controller.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_quenta.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"
#include "services/manager_wifi.h"
#include "shell/loader.h"
#include "shell/settings.h"

namespace pf {

void ResetGameStatics() {
    ManagerAds::ResetState();
    ManagerAds::SetNetwork(nullptr);
    ManagerAds::SetPartner(nullptr);
    ManagerQuenta::ResetState();
    ManagerQuenta::SetRemoteLink(nullptr);
    ManagerRemoteConfig::ResetState();
    ManagerReview::SetReviewFlow(nullptr);
    ManagerHaptics::ResetState();
    ManagerWifi::SetReachability(nullptr);
    Settings::ResetCache();
    ManagerSave::Reset();
    UserData::Unload();
    Loader::isAds = false;
    BombController::appHasFocus = true;
    HammerController::activeHammers.clear();
    HammerController::animatingCount = 0;
}

}  // namespace pf
