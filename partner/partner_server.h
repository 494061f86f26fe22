#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "partner/partner_keys.h"
#include "partner/partner_store.h"

namespace pf::partner {

// The partner rewards web service over HTTPS:
//   POST /games_api/<slug>/ping       "Authorization": the advertising id under the service's RSA key
//                                     (PKCS#1 v1.5, Base64) -> 200 {"partnerId":"..."}, the ad view
//                                     counted; 401 when the header is missing or does not open
//   GET  /games_api/<slug>/config     -> 200 {"displayPopup":<bool>}
//   POST /games_api/<slug>/analytics  "Authorization" as for the ping, and
//                                     {"events":[{"seq":<int>,"name":"<text>","time":<unix s>},...]}
//                                     -> 200 {"acked":[<seq>,...]} once stored; 400 when malformed, 401
//                                     without a device, 429 (with "Retry-After") when a device sends
//                                     batches faster than the rate allows
// An unknown slug gets 404, a body over the size limit 413 (chunked or not), a request body with a
// Content-Encoding 415 (nothing is inflated), too many or too large headers 431; every error has a
// {"error":"..."} body. Connections are kept alive (TCP_NODELAY); reading one request, its headers and
// body together, has one deadline; connections are capped in all and per client address (those over
// the cap are closed at once). One event loop serves every connection, so slow clients hold memory,
// not workers. TLS 1.2 with ECDHE and AEAD suites only, and TLS 1.3; X25519 first.
// Served slugs: "pairflow" and those of the settings file "partner_settings.json" in the data folder
// ({"games":["slug",...],"displayPopup":true}, both optional).
struct ServerOptions {
    std::filesystem::path dataDir;
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: a free port chosen by the system
    std::vector<std::string> games;
    bool displayPopup = true;
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxHeaderBytes = 8 * 1024;  // the request line and every header together
    std::size_t maxHeaders = 64;
    double requestSeconds = 10;  // to read one request whole (and the TLS handshake before the first)
    int maxConnections = 1024;
    int maxConnectionsPerAddress = 64;
    int threads = 4;  // running the event loop; the store's calls block one of them
    // Analytics batches per device: a burst of this many, then one more every `analyticsRefillSeconds`.
    int analyticsBurst = 20;
    double analyticsRefillSeconds = 3;
    // A real certificate (PEM; the chain may follow the certificate) and its key. Both empty: the service
    // makes and renews its own authority and a certificate for 127.0.0.1 and localhost.
    std::filesystem::path certFile, keyFile;
    // Where the records live: "sqlite:PATH" or "postgresql://..." (see OpenPartnerStore); empty for
    // the SQLite file "partner.sqlite3" in the data folder.
    std::string database;
    StoreLimits storeLimits;
    // How files of the data folder (and the certificate files) are read; empty: the service's own
    // hardened reader.
    FileReader readFile;
    // Called from the server's threads; must be thread-safe. Never given an advertising id or an
    // "Authorization" value.
    std::function<void(const std::string&)> log;
};

class PartnerServer {
public:
    static constexpr const char* kSettingsFile = "partner_settings.json";
    static constexpr const char* kDatabaseFile = kDefaultDatabaseFile;
    static constexpr const char* kDefaultGame = "pairflow";

    explicit PartnerServer(ServerOptions options);
    ~PartnerServer();
    PartnerServer(const PartnerServer&) = delete;
    PartnerServer& operator=(const PartnerServer&) = delete;

    // Keys and certificates (made on the first run), settings, database, then listening on its own
    // threads. False with `error` set (one line) when any of it fails, a port in use included;
    // nothing is left running then.
    bool Start(std::string* error);
    // Stops at once, whatever the connections are doing (nothing waits out a read), and joins the
    // threads; safe to call twice.
    void Stop();
    bool Running() const;

    int Port() const { return port; }
    std::string BaseUrl() const;  // https://127.0.0.1:<port>, or the bound address when it is not a wildcard
    std::filesystem::path CaFile() const;
    std::filesystem::path PublicKeyFile() const;
    const ServerOptions& Options() const { return options; }
    // The store, once started.
    PartnerStore& Store() { return *store; }

    static bool IsValidSlug(const std::string& slug);

private:
    struct Impl;
    ServerOptions options;
    std::unique_ptr<PartnerStore> store;
    std::unique_ptr<Impl> impl;
    int port = 0;
};

}  // namespace pf::partner
