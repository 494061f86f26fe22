#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/consent/consent_sdk.h"

namespace pf {

// Test double of the consent tool. It answers Initialize at once with the status the test set (or
// throws, or reports an error), and keeps the first-layer dialog "on screen" until the test answers
// it, as the desktop tool keeps its dialog until the user does; the answer is then the new status.
class FakeConsentSdk final : public IConsentSdk {
public:
    ConsentStatus status;
    bool throwOnStart = false;
    std::optional<std::string> startError;  // reported through the error callback
    int initializeCalls = 0;
    int showCalls = 0;

    void Initialize(ReadyCallback onReady, ErrorCallback onError) override;
    void ShowFirstLayer(ResponseCallback onDismiss) override;
    bool IsFirstLayerShown() const override { return shown; }

    // The user's answer to the dialog on screen: the consents are stored (no more collecting) and
    // handed to the callback. False when no dialog is shown.
    bool Answer(const std::vector<ServiceConsent>& consents);
    // The same answer for every service of the status.
    bool AnswerAll(bool granted);

private:
    bool shown = false;
    ResponseCallback pending;
};

}  // namespace pf
