#include "content/game_statics.h"

#include "content/boot_scene.h"
#include "data/manager_save.h"
#include "data/statistics.h"
#include "data/user_data.h"
#include "gameplay/hammer_controller.h"
#include "services/manager_ads.h"
#include "services/manager_haptics.h"
#include "services/manager_quenta.h"
#include "services/manager_remote_config.h"
#include "services/manager_review.h"
#include "services/manager_wifi.h"
#include "settings/settings.h"
#include "shell/loader.h"
#include "tiles/board_request.h"

namespace pf {

void ResetGameStatics() {
    // What the boot sets up (the save store, the Loader, the ads, the partner service and its
    // embedded server, the consent tool, the menu registry), then what the scenes leave behind.
    ResetBootState();
    ManagerQuenta::SetRemoteLink(nullptr);
    ManagerReview::SetReviewFlow(nullptr);
    ManagerWifi::SetReachability(nullptr);
    UserData::Unload();
    Statistics::Unload();
    BoardRequest::Clear();
    ManagerAds::isAds = false;
    HammerController::activeHammers.clear();
    HammerController::animatingCount = 0;
}

}  // namespace pf
