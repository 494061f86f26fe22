#pragma once

namespace pf {

// What the partner manager asks of remote configuration and analytics: the flag that allows the
// 20-minute invitation and the invitation's two analytics events. The defaults stand for remote
// configuration that has not fetched anything yet (the flag reads false) and analytics that is off.
class QuentaRemoteLink {
public:
    virtual ~QuentaRemoteLink() = default;
    virtual bool ShouldDisplayPopUp() { return false; }
    virtual void RegisterPopup20() {}
    virtual void RegisterPopup20Clicked() {}
};

}  // namespace pf
