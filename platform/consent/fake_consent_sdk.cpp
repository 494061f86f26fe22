/*
 * Plays the consent tool from fields a test sets: Initialize throws, fails or reports `status`,
 * ShowFirstLayer holds its callback, and Answer closes the dialog, updates `status` and runs that
 * callback.
 */
#include "platform/consent/fake_consent_sdk.h"

#include <stdexcept>

namespace pf {

void FakeConsentSdk::Initialize(ReadyCallback onReady, ErrorCallback onError) {
    ++initializeCalls;
    if (throwOnStart) throw std::runtime_error("consent tool failed to start");
    if (startError) {
        if (onError) onError(*startError);
        return;
    }
    if (onReady) onReady(status);
}

void FakeConsentSdk::ShowFirstLayer(ResponseCallback onDismiss) {
    ++showCalls;
    pending = std::move(onDismiss);
    shown = true;
}

bool FakeConsentSdk::Answer(const std::vector<ServiceConsent>& consents) {
    if (!shown) return false;
    shown = false;
    status.consents = consents;
    status.shouldCollectConsent = false;
    // The callback is moved out and `pending` cleared before it runs, so a ShowFirstLayer made
    // inside it keeps its new callback.
    ResponseCallback callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(consents);
    return true;
}

bool FakeConsentSdk::AnswerAll(bool granted) {
    std::vector<ServiceConsent> answer = status.consents;
    for (ServiceConsent& s : answer) s.status = granted;
    return Answer(answer);
}

}  // namespace pf
