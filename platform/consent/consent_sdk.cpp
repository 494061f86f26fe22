/*
 * Keeps the one consent tool in a function-local slot that Set fills and Current reads; starting
 * the null tool throws, so callers must be ready for it.
 */
#include "platform/consent/consent_sdk.h"

#include <stdexcept>

#include "engine/service_slot.h"

namespace pf {
namespace {

ServiceSlot<IConsentSdk, NullConsentSdk>& Slot() {
    static ServiceSlot<IConsentSdk, NullConsentSdk> sdk;
    return sdk;
}

}  // namespace

void NullConsentSdk::Initialize(ReadyCallback, ErrorCallback) {
    throw std::runtime_error("no consent tool is set up");
}

IConsentSdk& ConsentSdk::Current() { return Slot().Get(); }

void ConsentSdk::Set(std::unique_ptr<IConsentSdk> sdk) { Slot().Set(std::move(sdk)); }

}  // namespace pf
