#pragma once
#include <string>

namespace pf {

// What the ad manager asks of the partner rewards service, the save store and the device. The
// defaults stand for a player without a partner id on a device without an id, so the ad manager
// runs on its own until the real services are plugged in.
class AdPartnerLink {
public:
    virtual ~AdPartnerLink() = default;
    virtual bool IsQuenta() const { return false; }
    virtual std::string QuentaID() const { return "-1"; }
    virtual std::string DeviceUniqueIdentifier() const { return ""; }
    // One ad view to report (interstitial displayed, reward earned, counted partner call).
    virtual void CallApi() {}
};

}  // namespace pf
