#pragma once
#include <string>

namespace pf {

// The deployment values the ad manager reads from the app settings, limit ids already resolved to
// their unrestricted fallback.
struct AdSettings {
    std::string adSdkKey;
    std::string bannerId, interId, rwId;
    std::string bannerLimitId, interLimitId, rwLimitId;
    int adsTimer = 45;
};

AdSettings ReadAdSettings();

}  // namespace pf
