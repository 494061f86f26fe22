#pragma once

namespace pf {

class SceneManager;

// Until the boot sequence with its consent step exists, the app starts the partner service, remote
// configuration, the ad manager, haptics and the review day itself, in the boot's order, when its first
// scene has loaded: the ads without consent, over our local ad network with the game's own house ads.
// Nothing happens when an ad network is already wired in (tests) or the manager already runs.
void StartAdsAtLaunch(SceneManager& scenes);

}  // namespace pf
