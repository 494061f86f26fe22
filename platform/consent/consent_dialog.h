#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "platform/consent/consent_sdk.h"

namespace pf {

// The consent tool's first-layer dialog on screen: the listed services with one switch each, and the
// three ways out ("Accept all", "Deny all", or the switches as set). It lives above every scene and
// survives scene loads until the user answers. Its look is built by the game (DesktopConsent's
// dialog builder); the buttons of that look call the operations below.
class ConsentDialog : public Component {
public:
    // How the user answered, as stored with the decision.
    static constexpr const char* kAcceptAll = "accept_all";
    static constexpr const char* kDenyAll = "deny_all";
    static constexpr const char* kChosen = "chosen";

    std::vector<ServiceConsent> services;  // the switches, starting at the consents on file
    std::string region;                    // shown to the user; empty when unknown
    // The look updates its switches from `services` when they change.
    std::function<void()> refresh;

    bool IsOn(std::size_t index) const { return index < services.size() && services[index].status; }
    void Toggle(std::size_t index);

    void AcceptAll();
    void DenyAll();
    // Confirms the switches as they stand.
    void SaveChoices();
    bool Answered() const { return answered; }

private:
    friend class DesktopConsent;
    void Finish(const char* how);
    std::function<void(const char* how, const std::vector<ServiceConsent>&)> decide;
    bool answered = false;
};

}  // namespace pf
