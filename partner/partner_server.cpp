#include "partner/partner_server.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "partner/partner_keys.h"

namespace pf::partner {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxEventsPerBatch = 1000;
constexpr std::size_t kMaxEventName = 128;
constexpr std::size_t kMaxAdvertisingId = 200;

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}
void Error(httplib::Response& res, int status, const std::string& why) { Reply(res, status, Json{{"error", why}}); }

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// What a phone reports as its advertising id: printable text of a sane length.
bool PlausibleId(const std::string& id) {
    if (id.empty() || id.size() > kMaxAdvertisingId || !ValidUtf8(id)) return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool ReadSettings(ServerOptions& options, std::string* error) {
    const auto path = options.dataDir / PartnerServer::kSettingsFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    Json j = Json::parse(text, nullptr, false);
    auto bad = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    if (!j.is_object()) return bad("not a JSON object");
    if (j.contains("games")) {
        if (!j["games"].is_array()) return bad("\"games\" should be a list of slugs");
        for (const Json& g : j["games"]) {
            if (!g.is_string() || !PartnerServer::IsValidSlug(g.get<std::string>()))
                return bad("\"games\" holds " + g.dump() + ", not a slug of a-z, 0-9, '-' and '_'");
            options.games.push_back(g.get<std::string>());
        }
    }
    if (j.contains("displayPopup")) {
        if (!j["displayPopup"].is_boolean()) return bad("\"displayPopup\" should be true or false");
        options.displayPopup = j["displayPopup"].get<bool>();
    }
    return true;
}

}  // namespace

struct PartnerServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    KeyPtr key;
};

PartnerServer::PartnerServer(ServerOptions o) : options(std::move(o)), impl(std::make_unique<Impl>()) {}

PartnerServer::~PartnerServer() { Stop(); }

bool PartnerServer::IsValidSlug(const std::string& slug) {
    if (slug.empty() || slug.size() > 64) return false;
    return std::all_of(slug.begin(), slug.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string PartnerServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }
std::filesystem::path PartnerServer::CaFile() const { return KeyFiles{options.dataDir}.ca(); }
std::filesystem::path PartnerServer::PublicKeyFile() const { return KeyFiles{options.dataDir}.publicKey(); }
bool PartnerServer::Running() const { return impl->thread.joinable(); }

bool PartnerServer::Start(std::string* error) {
    if (Running()) return true;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl->server.reset();
        impl->key.reset();
        return false;
    };
    if (options.dataDir.empty()) return fail("no data folder given");
    const KeyFiles files{options.dataDir};
    std::string why, note;
    impl->key = EnsureKeyFiles(files, &why, &note);
    if (!impl->key) return fail("keys: " + why);
    if (!note.empty() && options.log) options.log("partner service: " + note + " in " + options.dataDir.string());
    if (!ReadSettings(options, &why)) return fail(why);
    if (!store) {
        store = OpenPartnerStore(options.databaseUrl.empty() ? DefaultStoreUrl(options.dataDir) : options.databaseUrl,
                                 &why);
        if (!store) return fail("database: " + why);
        if (options.log) options.log("partner service: records in " + store->Describe());
    }

    auto server = std::make_unique<httplib::SSLServer>(files.serverCert().c_str(), files.serverKey().c_str());
    if (!server->is_valid()) return fail("the HTTPS certificate in " + options.dataDir.string() + " cannot be used");
    server->set_payload_max_length(options.maxBodyBytes);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    // Games call rarely (one report per ad view): one request per connection lets a stop end at once
    // instead of waiting out idle keep-alive connections.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);

    std::vector<std::string> games = options.games;
    games.push_back(kDefaultGame);
    auto served = [games](const std::string& slug) {
        return std::find(games.begin(), games.end(), slug) != games.end();
    };
    auto log = options.log;
    EVP_PKEY* key = impl->key.get();
    PartnerStore* db = store.get();
    const bool displayPopup = options.displayPopup;

    server->Post(R"(/games_api/([^/]+)/ping)", [=](const httplib::Request& req, httplib::Response& res) {
        const std::string slug = req.matches[1];
        if (!served(slug)) return Error(res, 404, "unknown game");
        const std::string auth = req.get_header_value("Authorization");
        if (auth.empty()) return Error(res, 401, "missing Authorization");
        std::optional<std::string> id = DecryptAuthorization(key, auth);
        if (!id || !PlausibleId(*id)) return Error(res, 401, "Authorization cannot be read");
        std::optional<std::string> partnerId = db->RecordPing(slug, *id);
        if (!partnerId) return Error(res, 500, "storage failed");
        if (log) log("partner service: " + slug + " ad view for partner id " + *partnerId);
        Reply(res, 200, Json{{"partnerId", *partnerId}});
    });

    server->Get(R"(/games_api/([^/]+)/config)", [=](const httplib::Request& req, httplib::Response& res) {
        if (!served(req.matches[1])) return Error(res, 404, "unknown game");
        Reply(res, 200, Json{{"displayPopup", displayPopup}});
    });

    server->Post(R"(/games_api/([^/]+)/analytics)", [=](const httplib::Request& req, httplib::Response& res) {
        const std::string slug = req.matches[1];
        if (!served(slug)) return Error(res, 404, "unknown game");
        Json j = Json::parse(req.body, nullptr, false);
        if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
            return Error(res, 400, "body must be {\"events\":[...]}");
        if (j["events"].size() > kMaxEventsPerBatch)
            return Error(res, 400, "more than " + std::to_string(kMaxEventsPerBatch) + " events in one batch");
        std::vector<PartnerStore::Event> events;
        for (const Json& e : j["events"]) {
            if (!e.is_object()) return Error(res, 400, "an event must be an object");
            auto seq = e.find("seq"), name = e.find("name"), time = e.find("time");
            if (seq == e.end() || !seq->is_number_integer()) return Error(res, 400, "an event needs an integer \"seq\"");
            if (name == e.end() || !name->is_string() || name->get<std::string>().empty() ||
                name->get<std::string>().size() > kMaxEventName || !ValidUtf8(name->get<std::string>()))
                return Error(res, 400, "an event needs a \"name\" of 1 to 128 characters");
            if (time == e.end() || !time->is_number_integer() || time->get<std::int64_t>() < 0)
                return Error(res, 400, "an event needs a \"time\" in seconds since 1970");
            events.push_back({seq->get<std::int64_t>(), name->get<std::string>(), time->get<std::int64_t>()});
        }
        // Events are kept per device: the one the header names, or one shared bucket without it.
        std::string device;
        if (std::optional<std::string> id = DecryptAuthorization(key, req.get_header_value("Authorization"));
            id && PlausibleId(*id))
            device = *id;
        std::optional<PartnerStore::BatchResult> stored = db->AddEvents(slug, device, events);
        if (!stored) return Error(res, 500, "storage failed");
        Reply(res, 200, Json{{"acked", stored->acked}});
    });

    // Whatever else fails (no such path, a body over the limit) still answers in JSON.
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        Error(res, res.status, res.status == 413 ? "body too large" : res.status == 404 ? "not found" : "request refused");
    });

    int bound = options.port == 0 ? server->bind_to_any_port(options.bindAddress)
                                  : (server->bind_to_port(options.bindAddress, options.port) ? options.port : -1);
    if (bound <= 0)
        return fail("cannot listen on " + options.bindAddress + ":" +
                    (options.port ? std::to_string(options.port) : std::string("(any port)")));
    port = bound;
    impl->server = std::move(server);
    impl->thread = std::thread([s = impl->server.get()] { s->listen_after_bind(); });
    // A stop that came before the loop runs would be lost and the join would wait forever.
    for (int i = 0; i < 2000 && !impl->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (options.log) options.log("partner service: listening on " + options.bindAddress + ":" + std::to_string(port));
    return true;
}

void PartnerServer::Stop() {
    if (!impl) return;
    if (impl->server) impl->server->stop();
    if (impl->thread.joinable()) impl->thread.join();
    impl->server.reset();
}

}  // namespace pf::partner
