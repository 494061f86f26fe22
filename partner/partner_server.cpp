#include "partner/partner_server.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>

namespace pf::partner {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr std::size_t kMaxEventsPerBatch = 1000;
constexpr std::size_t kMaxEventName = 40;
constexpr std::size_t kMaxAdvertisingId = 200;

// TLS 1.2 only with forward secrecy and authenticated encryption; TLS 1.3's suites all are.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
constexpr const char* kTls13Suites = "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";
constexpr const char* kGroups = "X25519:P-256:P-384";

Response Reply(int status, const Json& body) {
    Response res{static_cast<http::status>(status), 11};
    res.set(http::field::content_type, "application/json");
    res.body() = body.dump();
    return res;
}
Response Error(int status, const std::string& why) { return Reply(status, Json{{"error", why}}); }

// The lead byte gives the length of a sequence: 0xC3 >> 5 is 6, so two bytes, and the second must
// start with the bits 10, as 0xA9 does (0xA9 >> 6 is 2). A sequence cut off by the end of the
// string is refused before its missing bytes are read.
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
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative,
    // count as control characters and rule out non-ASCII text.
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The game's own rule for event names: 1 to 40 letters, digits and underscores, starting with a letter.
bool ValidEventName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEventName) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

bool ReadSettings(ServerOptions& options, std::string* error) {
    const auto path = options.dataDir / PartnerServer::kSettingsFile;
    FileRead read = options.readFile ? options.readFile(path) : ReadDataFile(path);
    if (read.status == FileRead::Status::Missing) return true;
    auto bad = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    if (read.status == FileRead::Status::Refused) {
        if (error) *error = read.error;
        return false;
    }
    Json j = Json::parse(read.text, nullptr, false);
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

// Analytics batches per device: a bucket of `burst` tokens refilled one per `refill` seconds.
class RateLimiter {
public:
    RateLimiter(int burst, double refill) : burst(std::max(1, burst)), refill(std::max(0.001, refill)) {}
    // 0 when the batch may go now, else the whole seconds until it may.
    int Take(const std::string& device) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex);
        if (buckets.size() > kMaxTracked) Prune(now);
        auto [it, fresh] = buckets.try_emplace(device, Bucket{static_cast<double>(burst), now});
        Bucket& b = it->second;
        if (!fresh) {
            b.tokens = std::min<double>(burst, b.tokens + std::chrono::duration<double>(now - b.last).count() / refill);
            b.last = now;
        }
        if (b.tokens >= 1) {
            b.tokens -= 1;
            return 0;
        }
        return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) * refill)));
    }

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    static constexpr std::size_t kMaxTracked = 100000;
    // Devices whose bucket has filled again hold nothing worth remembering.
    void Prune(std::chrono::steady_clock::time_point now) {
        std::erase_if(buckets, [&](const auto& kv) {
            return kv.second.tokens + std::chrono::duration<double>(now - kv.second.last).count() / refill >= burst;
        });
    }
    const int burst;
    const double refill;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

// Open connections, in all and per client address.
class ConnectionCount {
public:
    ConnectionCount(int total, int perAddress) : maxTotal(total), maxPerAddress(perAddress) {}
    bool TryAdd(const asio::ip::address& a) {
        std::lock_guard lock(mutex);
        int& mine = perAddress[a];
        if (total >= maxTotal || mine >= maxPerAddress) {
            if (mine == 0) perAddress.erase(a);
            return false;
        }
        ++mine;
        ++total;
        return true;
    }
    void Remove(const asio::ip::address& a) {
        std::lock_guard lock(mutex);
        auto it = perAddress.find(a);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        --total;
    }

private:
    const int maxTotal, maxPerAddress;
    std::mutex mutex;
    int total = 0;
    std::map<asio::ip::address, int> perAddress;
};

// What the routes need, shared by every connection.
struct Service {
    ServerOptions options;
    std::vector<std::string> games;
    EVP_PKEY* key = nullptr;
    PartnerStore* store = nullptr;
    RateLimiter limiter;
    ConnectionCount connections;

    explicit Service(const ServerOptions& o)
        : options(o),
          limiter(o.analyticsBurst, o.analyticsRefillSeconds),
          connections(o.maxConnections, o.maxConnectionsPerAddress) {}

    bool Served(const std::string& slug) const { return std::find(games.begin(), games.end(), slug) != games.end(); }
    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }

    // A game encrypts its advertising id once a run and sends that same text with every call: the
    // RSA private-key operation (about a millisecond) is done once per text, not once per request.
    // Only texts that opened are kept, so garbage headers cannot fill the memo.
    std::optional<std::string> Decrypt(const std::string& auth) const {
        {
            std::lock_guard lock(memoMutex);
            if (auto it = memo.find(auth); it != memo.end()) return it->second;
        }
        std::optional<std::string> id = DecryptAuthorization(key, auth);
        if (id) {
            std::lock_guard lock(memoMutex);
            if (memo.size() >= kMaxMemo) memo.clear();
            memo.emplace(auth, *id);
        }
        return id;
    }
    static constexpr std::size_t kMaxMemo = 8192;
    mutable std::mutex memoMutex;
    mutable std::unordered_map<std::string, std::string> memo;

    // The device of an "Authorization" header; empty with the refusal set when there is none.
    std::optional<std::string> Device(const Request& req, Response& refusal) const {
        const auto auth = req[http::field::authorization];
        if (auth.empty()) {
            refusal = Error(401, "missing Authorization");
            return std::nullopt;
        }
        std::optional<std::string> id = Decrypt(std::string(auth.data(), auth.size()));
        if (!id || !PlausibleId(*id)) {
            refusal = Error(401, "Authorization cannot be read");
            return std::nullopt;
        }
        return id;
    }

    Response Ping(const std::string& slug, const Request& req) {
        Response refusal;
        std::optional<std::string> id = Device(req, refusal);
        if (!id) return refusal;
        std::optional<std::string> partnerId = store->RecordPing(slug, *id);
        if (!partnerId) return Error(500, "storage failed");
        Log("partner service: " + slug + " ad view for partner id " + *partnerId);
        return Reply(200, Json{{"partnerId", *partnerId}});
    }

    Response Analytics(const std::string& slug, const Request& req) {
        Response refusal;
        std::optional<std::string> id = Device(req, refusal);
        if (!id) return refusal;
        if (int wait = limiter.Take(*id); wait > 0) {
            Response res = Error(429, "too many batches from this device");
            res.set(http::field::retry_after, std::to_string(wait));
            return res;
        }
        Json j = Json::parse(req.body(), nullptr, false);
        if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
            return Error(400, "body must be {\"events\":[...]}");
        if (j["events"].size() > kMaxEventsPerBatch)
            return Error(400, "more than " + std::to_string(kMaxEventsPerBatch) + " events in one batch");
        std::vector<PartnerStore::Event> events;
        for (const Json& e : j["events"]) {
            if (!e.is_object()) return Error(400, "an event must be an object");
            auto seq = e.find("seq"), name = e.find("name"), time = e.find("time");
            // An unsigned number above the signed range would wrap into another event's number.
            auto fitsInt64 = [](const Json& v) {
                return v.is_number_integer() &&
                       (!v.is_number_unsigned() ||
                        v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
            };
            if (seq == e.end() || !fitsInt64(*seq)) return Error(400, "an event needs an integer \"seq\" of 64 bits");
            if (name == e.end() || !name->is_string() || !ValidEventName(name->get<std::string>()))
                return Error(400, "an event needs a \"name\" of 1 to 40 letters, digits and underscores, "
                                  "starting with a letter");
            if (time == e.end() || !fitsInt64(*time) || time->get<std::int64_t>() < 0)
                return Error(400, "an event needs a \"time\" in seconds since 1970");
            events.push_back({seq->get<std::int64_t>(), name->get<std::string>(), time->get<std::int64_t>()});
        }
        std::optional<PartnerStore::BatchResult> stored = store->AddEvents(slug, *id, events);
        if (!stored) return Error(500, "storage failed");
        return Reply(200, Json{{"acked", stored->acked}});
    }

    Response Route(const Request& req) {
        std::string_view target(req.target().data(), req.target().size());
        if (auto q = target.find('?'); q != std::string_view::npos) target = target.substr(0, q);
        constexpr std::string_view prefix = "/games_api/";
        if (target.substr(0, prefix.size()) != prefix) return Error(404, "not found");
        target.remove_prefix(prefix.size());
        const auto slash = target.find('/');
        if (slash == std::string_view::npos) return Error(404, "not found");
        const std::string slug(target.substr(0, slash));
        const std::string_view op = target.substr(slash + 1);
        const bool post = req.method() == http::verb::post, get = req.method() == http::verb::get;
        if (!((op == "ping" && post) || (op == "analytics" && post) || (op == "config" && get)))
            return Error(404, "not found");
        if (!Served(slug)) return Error(404, "unknown game");
        if (op == "ping") return Ping(slug, req);
        if (op == "analytics") return Analytics(slug, req);
        return Reply(200, Json{{"displayPopup", options.displayPopup}});
    }
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ssl::context& tls, std::shared_ptr<Service> service, asio::ip::address peer)
        : stream(std::move(socket), tls), service(std::move(service)), peer(std::move(peer)) {}
    ~Session() { service->connections.Remove(peer); }

    void Start() {
        Deadline(service->options.requestSeconds);
        stream.async_handshake(ssl::stream_base::server,
                               [self = shared_from_this()](beast::error_code ec) {
                                   if (!ec) self->ReadRequest(false);
                               });
    }

private:
    void Deadline(double seconds) {
        beast::get_lowest_layer(stream).expires_after(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    }

    // One deadline covers the whole request, headers and body: a client that trickles bytes gains
    // nothing. The first request's deadline started with the handshake.
    void ReadRequest(bool resetDeadline = true) {
        if (resetDeadline) Deadline(service->options.requestSeconds);
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(service->options.maxHeaderBytes));
        parser->body_limit(service->options.maxBodyBytes);
        http::async_read_header(stream, buffer, *parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) return Refused(ec);
        const auto& req = parser->get();
        std::size_t count = 0;
        for (auto it = req.begin(); it != req.end(); ++it) ++count;
        if (count > service->options.maxHeaders) return Finish(Error(431, "too many headers"), true);
        // Nothing is inflated here: a compressed body of a few hundred bytes can hold gigabytes.
        if (const auto enc = req[http::field::content_encoding]; !enc.empty() && !beast::iequals(enc, "identity"))
            return Finish(Error(415, "Content-Encoding is not accepted"), true);
        if (beast::iequals(req[http::field::expect], "100-continue")) {
            continueReply.emplace(http::status::continue_, 11);
            return http::async_write(stream, *continueReply,
                                     [self = shared_from_this()](beast::error_code e, std::size_t) {
                                         if (!e) self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Refused(ec);
            Request req = self->parser->release();
            const bool keepAlive = req.keep_alive();
            Response res = self->service->Route(req);
            self->Finish(std::move(res), !keepAlive);
        });
    }

    // A request that cannot be read whole: answered when there is something to tell, else closed.
    void Refused(beast::error_code ec) {
        if (ec == http::error::header_limit) return Finish(Error(431, "headers too large"), true);
        if (ec == http::error::body_limit) return Finish(Error(413, "body too large"), true);
        if (ec == http::error::buffer_overflow) return Finish(Error(413, "request too large"), true);
        if (ec.category() == beast::error_code(http::error::end_of_stream).category() && ec != http::error::end_of_stream &&
            ec != http::error::partial_message && ec != http::error::short_read)
            return Finish(Error(400, "malformed request"), true);
        // Timed out, closed by the client, TLS failure: nobody to answer.
        beast::get_lowest_layer(stream).close();
    }

    void Finish(Response res, bool close) {
        response.emplace(std::move(res));
        response->keep_alive(!close);
        response->prepare_payload();
        Deadline(service->options.requestSeconds);
        http::async_write(stream, *response, [self = shared_from_this(), close](beast::error_code ec, std::size_t) {
            if (ec) return beast::get_lowest_layer(self->stream).close();
            if (close) return self->Shutdown();
            self->ReadRequest();
        });
    }

    void Shutdown() {
        Deadline(1);
        stream.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::get_lowest_layer(self->stream).close();
        });
    }

    beast::ssl_stream<beast::tcp_stream> stream;
    std::shared_ptr<Service> service;
    asio::ip::address peer;
    beast::flat_buffer buffer{64 * 1024};
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<http::response<http::empty_body>> continueReply;
    std::optional<Response> response;
};

std::string SslText() {
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    char buf[256] = "no detail";
    if (e) ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

}  // namespace

struct PartnerServer::Impl {
    // Destroyed bottom up: the loop (and with it every connection) before the TLS context they use.
    std::unique_ptr<ssl::context> tls;
    std::shared_ptr<Service> service;
    std::unique_ptr<asio::io_context> loop;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    std::unique_ptr<asio::steady_timer> acceptPause;
    KeyPtr key;

    void Accept() {
        acceptor->async_accept(asio::make_strand(*loop), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or memory: accepting again at once would only spin. The ones
                // already connected are served meanwhile and free what they hold.
                acceptPause = std::make_unique<asio::steady_timer>(*loop, std::chrono::milliseconds(50));
                acceptPause->async_wait([this](beast::error_code e) {
                    if (!e) Accept();
                });
                return;
            }
            {
                beast::error_code peerEc;
                const auto peer = socket.remote_endpoint(peerEc).address();
                if (!peerEc && service->connections.TryAdd(peer)) {
                    socket.set_option(tcp::no_delay(true), peerEc);
                    std::make_shared<Session>(std::move(socket), *tls, service, peer)->Start();
                } else {
                    socket.close(peerEc);  // over the cap: closed at once, nothing read
                }
            }
            Accept();
        });
    }
};

PartnerServer::PartnerServer(ServerOptions o) : options(std::move(o)), impl(std::make_unique<Impl>()) {}

// The thread has to be joined before the members go away: destroying a joinable std::thread
// terminates the program.
PartnerServer::~PartnerServer() { Stop(); }

// Upper case is refused, not converted, because the routes compare slugs exactly.
bool PartnerServer::IsValidSlug(const std::string& slug) {
    if (slug.empty() || slug.size() > 64) return false;
    return std::all_of(slug.begin(), slug.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string PartnerServer::BaseUrl() const {
    beast::error_code ec;
    const auto a = asio::ip::make_address(options.bindAddress, ec);
    if (ec || a.is_unspecified()) return "https://127.0.0.1:" + std::to_string(port);
    return "https://" + (a.is_v6() ? "[" + a.to_string() + "]" : a.to_string()) + ":" + std::to_string(port);
}
std::filesystem::path PartnerServer::CaFile() const { return KeyFiles{options.dataDir}.ca(); }
std::filesystem::path PartnerServer::PublicKeyFile() const { return KeyFiles{options.dataDir}.publicKey(); }
bool PartnerServer::Running() const { return !impl->threads.empty(); }

bool PartnerServer::Start(std::string* error) {
    if (Running()) return true;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl->acceptor.reset();
        impl->loop.reset();
        impl->service.reset();
        impl->tls.reset();
        impl->key.reset();
        return false;
    };
    if (options.dataDir.empty()) return fail("no data folder given");
    const bool ownCertificate = !options.certFile.empty() || !options.keyFile.empty();
    if (ownCertificate && (options.certFile.empty() || options.keyFile.empty()))
        return fail("a certificate needs both its file and its key file");
    const KeyFiles files{options.dataDir};
    auto read = [this](const std::filesystem::path& p) { return options.readFile ? options.readFile(p) : ReadDataFile(p); };
    std::string why, note;
    impl->key = EnsureKeyFiles(files, &why, &note, read, !ownCertificate);
    if (!impl->key) return fail("keys: " + why);
    if (!note.empty() && options.log) options.log("partner service: " + note + " in " + options.dataDir.string());
    if (!ReadSettings(options, &why)) return fail(why);
    if (!store) {
        store = OpenPartnerStore(options.database.empty() ? DefaultStoreUrl(options.dataDir) : options.database, &why,
                                 options.storeLimits);
        if (!store) return fail("database: " + why);
    }

    // TLS: the certificate given, or the one made here.
    const std::filesystem::path certPath = ownCertificate ? options.certFile : files.serverCert();
    const std::filesystem::path keyPath = ownCertificate ? options.keyFile : files.serverKey();
    FileRead cert = read(certPath), certKey = read(keyPath);
    for (const FileRead* r : {&cert, &certKey})
        if (r->status != FileRead::Status::Ok)
            return fail(r->status == FileRead::Status::Refused ? r->error
                                                              : (r == &cert ? certPath : keyPath).string() + " is missing");
    impl->tls = std::make_unique<ssl::context>(ssl::context::tls_server);
    SSL_CTX* ctx = impl->tls->native_handle();
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set_cipher_list(ctx, kTls12Ciphers) != 1 || SSL_CTX_set_ciphersuites(ctx, kTls13Suites) != 1 ||
        SSL_CTX_set1_groups_list(ctx, kGroups) != 1)
        return fail("TLS settings refused: " + SslText());
    beast::error_code ec;
    impl->tls->use_certificate_chain(asio::buffer(cert.text), ec);
    if (ec) return fail(certPath.string() + " holds no usable certificate: " + ec.message());
    impl->tls->use_private_key(asio::buffer(certKey.text), ssl::context::pem, ec);
    if (ec || SSL_CTX_check_private_key(ctx) != 1) {
        ERR_clear_error();
        return fail(keyPath.string() + " is not the key of " + certPath.string());
    }

    impl->service = std::make_shared<Service>(options);
    impl->service->games = options.games;
    impl->service->games.push_back(kDefaultGame);
    impl->service->key = impl->key.get();
    impl->service->store = store.get();

    const auto address = asio::ip::make_address(options.bindAddress, ec);
    if (ec) return fail("\"" + options.bindAddress + "\" is not an IP address to listen on");
    if (options.port < 0 || options.port > 65535) return fail("port " + std::to_string(options.port) + " is out of range");
    impl->loop = std::make_unique<asio::io_context>(std::max(1, options.threads));
    impl->acceptor = std::make_unique<tcp::acceptor>(*impl->loop);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
    const std::string where = options.bindAddress + ":" + (options.port ? std::to_string(options.port) : "(any port)");
    impl->acceptor->open(endpoint.protocol(), ec);
    // SO_REUSEADDR only lets a restart bind past connections closing down; it never shares a port that
    // another program listens on (that would take SO_REUSEPORT, which is not set).
    if (!ec) impl->acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl->acceptor->bind(endpoint, ec);
    if (ec == asio::error::address_in_use)
        return fail("cannot listen on " + where + ": the port is in use by another program");
    if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen on " + where + ": " + ec.message());
    port = impl->acceptor->local_endpoint().port();

    impl->Accept();
    for (int i = 0; i < std::max(1, options.threads); ++i)
        impl->threads.emplace_back([loop = impl->loop.get()] { loop->run(); });
    // Said once the start has succeeded: a start that fails prints its one reason only.
    if (options.log)
        options.log("partner service: listening on " + options.bindAddress + ":" + std::to_string(port) +
                    ", records in " + store->Describe());
    return true;
}

void PartnerServer::Stop() {
    if (!impl) return;
    if (impl->loop) impl->loop->stop();
    for (auto& t : impl->threads) t.join();
    impl->threads.clear();
    // Every connection is dropped with the loop's pending work, without waiting for its client.
    impl->acceptPause.reset();
    impl->acceptor.reset();
    impl->loop.reset();
    impl->service.reset();
    impl->tls.reset();
}

}  // namespace pf::partner
