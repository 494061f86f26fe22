#pragma once
#include <memory>
#include <string>

#include "services/partner_endpoint.h"

namespace pf {

namespace partner {
class PartnerServer;
}

// Our partner service run inside the game (the "embedded" host): the same HTTPS server as the
// pairflow-partner program, on a free loopback port, in a thread of its own, with its keys, authority
// and database in the data folder's "partner" folder. The game still talks to it over libcurl and
// verified TLS, as to any remote host. Its log lines wait in a queue for the main thread.
class EmbeddedPartnerService {
public:
    static constexpr const char* kFolder = "partner";

    // Starts it once per run (later calls return the running one); false with `error` set on failure.
    static bool Start(std::string* error);
    // Stops listening and joins the thread (at quit).
    static void Stop();
    static bool Running();
    static PartnerEndpoint Endpoint();
    // The service's public key as PEM text.
    static std::string PublicKeyPem();
    // Hands the queued server lines to the game's log; main thread, once a frame.
    static void DrainLog();
    // The running server, for tests; null when stopped.
    static partner::PartnerServer* Server();
};

}  // namespace pf
