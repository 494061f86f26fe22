#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "partner/partner_store.h"

namespace pf::partner {

// The partner rewards web service over HTTPS:
//   POST /games_api/<slug>/ping       "Authorization": the advertising id under the service's RSA key
//                                     (PKCS#1 v1.5, Base64) -> 200 {"partnerId":"..."}, the ad view
//                                     counted; 401 when the header is missing or does not open
//   GET  /games_api/<slug>/config     -> 200 {"displayPopup":<bool>}
//   POST /games_api/<slug>/analytics  {"events":[{"seq":<int>,"name":"<text>","time":<unix s>},...]}
//                                     -> 200 {"acked":[<seq>,...]} once stored; 400 when malformed
// An unknown slug gets 404, a body over the size limit 413, every error a {"error":"..."} body.
// Served slugs: "pairflow" and those of the settings file "partner_settings.json" in the data folder
// ({"games":["slug",...],"displayPopup":true}, both optional).
struct ServerOptions {
    std::filesystem::path dataDir;
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: a free port chosen by the system
    std::vector<std::string> games;
    bool displayPopup = true;
    std::size_t maxBodyBytes = 256 * 1024;
    // Where the records live: "sqlite:PATH" or "postgresql://..."; empty for the SQLite file
    // "partner.sqlite3" in the data folder.
    std::string databaseUrl;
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

    // Keys and certificates (made on the first run), settings, database, then listening in a thread of
    // its own. False with `error` set when any of it fails; nothing is left running then.
    bool Start(std::string* error);
    // Stops listening and joins the thread; safe to call twice.
    void Stop();
    bool Running() const;

    int Port() const { return port; }
    std::string BaseUrl() const;  // https://127.0.0.1:<port>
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
