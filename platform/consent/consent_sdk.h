#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// One service the consent tool asks about, named by its template id, with the user's answer.
struct ServiceConsent {
    std::string templateId;
    std::string name;  // shown in the dialog
    bool status = false;
};

// What the consent tool knows once it has started.
struct ConsentStatus {
    // The location's rules ask for a consent banner (its geolocation ruleset).
    bool bannerRequiredAtLocation = true;
    // No decision is on file for the current ruleset: the user has to be asked.
    bool shouldCollectConsent = true;
    // The current per-service consents, in the tool's service order.
    std::vector<ServiceConsent> consents;
};

// What the game needs from a consent-management SDK. Every callback runs on the main thread, either
// inside the call that causes it or from a later frame, never from another thread.
class IConsentSdk {
public:
    using ReadyCallback = std::function<void(const ConsentStatus&)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using ResponseCallback = std::function<void(const std::vector<ServiceConsent>&)>;

    virtual ~IConsentSdk() = default;

    // Starts the tool; then exactly one of the two callbacks runs. Throws when the tool cannot start
    // at all (the caller then goes on without consent).
    virtual void Initialize(ReadyCallback onReady, ErrorCallback onError) = 0;
    // Shows the first-layer dialog; when the user dismisses it, `onDismiss` receives the consents of
    // the answer (which the tool has stored). A second call while the dialog is up does not open a
    // second dialog; the newer callback receives the answer.
    virtual void ShowFirstLayer(ResponseCallback onDismiss) = 0;
    // The dialog is on screen.
    virtual bool IsFirstLayerShown() const = 0;
};

// Used while no tool is set up: starting it throws, as an SDK missing from the build would.
class NullConsentSdk final : public IConsentSdk {
public:
    void Initialize(ReadyCallback, ErrorCallback) override;
    void ShowFirstLayer(ResponseCallback) override {}
    bool IsFirstLayerShown() const override { return false; }
};

// The game's tool, set once by the app (and by tests).
class ConsentSdk {
public:
    static IConsentSdk& Current();
    // Null puts back the null tool.
    static void Set(std::unique_ptr<IConsentSdk> sdk);
};

}  // namespace pf
