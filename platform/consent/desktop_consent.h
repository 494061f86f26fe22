#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "platform/consent/consent_dialog.h"
#include "platform/consent/consent_sdk.h"

namespace pf {

struct DesktopConsentOptions {
    // The services the dialog lists, in order; their `status` is the answer assumed before any.
    std::vector<ServiceConsent> services;
    // A region set by the deployment; empty: the locale's (ConsentRegion::Device).
    std::string configuredRegion;
    // Where the decision is kept.
    std::filesystem::path file;
    // Version of the rules and service list the user is asked about. A decision taken under another
    // version no longer counts: the user is asked again.
    std::string rulesetVersion = "1";
    // Builds the dialog's look on its object (canvas, texts, switches, buttons) and wires the
    // buttons to the dialog. Without one the dialog has no look (a warning says so).
    std::function<void(ConsentDialog&)> buildDialog;
};

// The consent tool on the desktop. It decides from the device's region whether the banner is needed,
// keeps the user's decision (with its time and the ruleset version) in a small JSON file written
// atomically, reports the stored consents at start, and shows the first-layer dialog when asked.
// Everything runs on the main thread; Initialize answers before it returns.
class DesktopConsent final : public IConsentSdk {
public:
    explicit DesktopConsent(DesktopConsentOptions options);
    ~DesktopConsent() override;

    void Initialize(ReadyCallback onReady, ErrorCallback onError) override;
    void ShowFirstLayer(ResponseCallback onDismiss) override;
    bool IsFirstLayerShown() const override;

    // The dialog on screen (null when none), for tests and screenshots.
    ConsentDialog* Dialog() const { return dialog.Get(); }
    const std::string& Region() const { return region; }

    // The stored decision, as read from the file.
    struct Decision {
        std::string rulesetVersion;
        std::string decidedAt;  // UTC, ISO 8601
        std::string how;        // ConsentDialog::kAcceptAll, kDenyAll or kChosen
        std::vector<ServiceConsent> consents;
    };
    // Reads the decision file. Missing: none. Damaged text, or something that is no readable file (a
    // folder, a pipe, a dangling link): reported, moved aside, none, so the user is asked again and the
    // new answer can be stored where the old one was.
    std::optional<Decision> ReadDecision() const;

private:
    void Decide(const char* how, const std::vector<ServiceConsent>& answer);
    bool WriteDecision(const Decision& decision) const;
    void SetAside(const std::string& what) const;

    DesktopConsentOptions options;
    std::string region;
    std::vector<ServiceConsent> current;
    Handle<ConsentDialog> dialog;
    ResponseCallback onDismiss;
};

}  // namespace pf
