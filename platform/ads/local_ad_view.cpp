#include "platform/ads/local_ad_view.h"

#include "engine/time.h"
#include "platform/ads/local_ad_network.h"

namespace pf {

void LocalAdView::Update() {
    if (network) network->Poll(Time::unscaledDeltaTime());
}

}  // namespace pf
