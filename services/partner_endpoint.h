#pragma once
#include <string>

#include "engine/service_slot.h"

namespace pf {

// Where the partner service answers once the partner manager has set it up: the base address
// ("https://127.0.0.1:<port>" for the service embedded in the game, else the configured host) and the
// certificate authority to verify it against (empty: the system's). The game's other clients of the
// same service (remote configuration, analytics) take it from here.
struct PartnerEndpoint {
    std::string baseUrl;
    std::string caFile;
    // This device to the service: the encrypted advertising id the ping sends as "Authorization";
    // empty without an advertising id.
    std::string device;

    bool Ready() const { return !baseUrl.empty(); }

    // Not ready until the partner manager sets one.
    static const PartnerEndpoint& Current() { return Slot().Get(); }
    static void Set(PartnerEndpoint endpoint) { Slot().Emplace(std::move(endpoint)); }

private:
    static ServiceSlot<PartnerEndpoint>& Slot() {
        static ServiceSlot<PartnerEndpoint> current;
        return current;
    }
};

}  // namespace pf
