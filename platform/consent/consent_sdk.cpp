/*
 * Keeps the program's one consent tool in a static slot that starts with the null tool and never
 * becomes empty, so Current can dereference it unchecked.
 */
#include "platform/consent/consent_sdk.h"

#include <stdexcept>

namespace pf {
namespace {

std::unique_ptr<IConsentSdk>& Slot() {
    static std::unique_ptr<IConsentSdk> sdk = std::make_unique<NullConsentSdk>();
    return sdk;
}

}  // namespace

void NullConsentSdk::Initialize(ReadyCallback, ErrorCallback) {
    throw std::runtime_error("no consent tool is set up");
}

IConsentSdk& ConsentSdk::Current() { return *Slot(); }

void ConsentSdk::Set(std::unique_ptr<IConsentSdk> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_unique<NullConsentSdk>();
}

}  // namespace pf
