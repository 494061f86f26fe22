#pragma once

namespace pf {

class SceneManager;

// Until the boot sequence with its consent step exists, the app starts the ad manager itself, without
// consent, when its first scene has loaded: over our local ad network with the game's own house ads.
// Nothing happens when an ad network is already wired in (tests) or the manager already runs.
// The services the boot starts around the ads start here too, in the boot's order.
void StartAdsAtLaunch(SceneManager& scenes);

}  // namespace pf
