// The partner service tried as an attacker would: each case against the real service over TLS.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "partner/partner_keys.h"
#include "partner/partner_server.h"
#include "platform/rsa/rsa_encryption.h"
#include "../data/data_test_dir.h"

namespace pf::partner {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

using TempFolder = testdata::TempDir;

std::string Read(const fs::path& p) { return testdata::ReadText(p).value_or(""); }

// A TCP connection to the service from a loopback address of its choice (all of 127/8 is this machine).
int Connect(int port, const char* from = "127.0.0.1") {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in src{};
    src.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &src.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the server closed the connection within `seconds` (the read sees its end or a reset).
bool ClosedWithin(int fd, double seconds) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    char buf[4096];
    do {  // at least one look, even for no time at all
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, seconds > 0 ? 50 : 0) > 0) {
            ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
        }
    } while (Clock::now() < end);
    return false;
}

// A TLS client that writes whatever bytes a test wants and reads the replies, verifying the service's
// certificate as the game does.
class RawTls {
public:
    struct Options {
        int maxVersion = 0;  // 0: any
        const char* ciphers = nullptr;
        const char* groups = nullptr;
        const char* from = "127.0.0.1";
    };
    RawTls(int port, const fs::path& ca, Options o) {
        // Writing on a connection the service has closed is what these tests provoke.
        ::signal(SIGPIPE, SIG_IGN);
        ctx = SSL_CTX_new(TLS_client_method());
        SSL_CTX_load_verify_locations(ctx, ca.c_str(), nullptr);
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
        if (o.maxVersion) SSL_CTX_set_max_proto_version(ctx, o.maxVersion);
        if (o.maxVersion && o.maxVersion < TLS1_2_VERSION) {
            SSL_CTX_set_min_proto_version(ctx, o.maxVersion);
            SSL_CTX_set_security_level(ctx, 0);
        }
        if (o.ciphers) SSL_CTX_set_cipher_list(ctx, o.ciphers);
        if (o.groups) SSL_CTX_set1_groups_list(ctx, o.groups);
        fd = Connect(port, o.from);
        if (fd < 0) return;
        ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        SSL_set1_host(ssl, "127.0.0.1");
        connected = SSL_connect(ssl) == 1;
        ERR_clear_error();
    }
    ~RawTls() {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
        SSL_CTX_free(ctx);
    }
    bool Connected() const { return connected; }
    SSL* Ssl() const { return ssl; }
    bool Send(const std::string& bytes) {
        return connected && SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // One reply: its status (0 when none came within the time) and body.
    std::pair<int, std::string> Reply(double seconds = 5) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            if (auto r = Take()) return *r;
            pollfd p{fd, POLLIN, 0};
            if (SSL_pending(ssl) == 0 && ::poll(&p, 1, 50) <= 0) continue;
            char buf[8192];
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
        }
        ERR_clear_error();
        return {0, {}};
    }
    std::string Headers() const { return lastHeaders; }

private:
    std::optional<std::pair<int, std::string>> Take() {
        const auto end = in.find("\r\n\r\n");
        if (end == std::string::npos) return std::nullopt;
        std::string head = in.substr(0, end);
        std::size_t length = 0;
        const auto cl = head.find("Content-Length: ");
        if (cl != std::string::npos) length = std::stoul(head.substr(cl + 16));
        if (in.size() < end + 4 + length) return std::nullopt;
        const int status = std::stoi(head.substr(9, 3));
        std::string body = in.substr(end + 4, length);
        in.erase(0, end + 4 + length);
        lastHeaders = head;
        return std::make_pair(status, body);
    }
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    int fd = -1;
    bool connected = false;
    std::string in, lastHeaders;
};

class HostileClients : public ::testing::Test {
protected:
    void StartWith(ServerOptions o) {
        o.dataDir = dir.path / "svc";
        server = std::make_unique<PartnerServer>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        publicKey = Read(server->PublicKeyFile());
        device = RsaEncryption::EncryptWithPublicPem("device-under-test", publicKey);
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    RawTls Tls(RawTls::Options o = {}) { return RawTls(server->Port(), server->CaFile(), o); }
    std::string Request(const std::string& method, const std::string& path, const std::string& headers,
                        const std::string& body) {
        return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
    }
    std::string Ping() {
        return Request("POST", "/games_api/pairflow/ping",
                       "Authorization: " + device + "\r\nContent-Length: 0\r\n", "");
    }
    int ValidPing(double timeoutSeconds) {
        httplib::SSLClient c("127.0.0.1", server->Port());
        c.set_ca_cert_path(server->CaFile().c_str());
        c.enable_server_certificate_verification(true);
        c.set_connection_timeout(static_cast<time_t>(timeoutSeconds), 0);
        c.set_read_timeout(static_cast<time_t>(timeoutSeconds), 0);
        auto r = c.Post("/games_api/pairflow/ping", {{"Authorization", device}}, "", "application/x-www-form-urlencoded");
        return r ? r->status : 0;
    }

    TempFolder dir;
    std::unique_ptr<PartnerServer> server;
    std::string publicKey, device;
};

TEST_F(HostileClients, OversizedOrEncodedRequestsAreRefusedBeforeTheyAreReadWhole) {
    ServerOptions o;
    o.maxBodyBytes = 4096;
    StartWith(o);
    const std::string auth = "Authorization: " + device + "\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 100; ++i) manyHeaders += "X-Filler-" + std::to_string(i) + ": x\r\n";
    // Chunks that add up past the limit, none of them large, and no length said up front.
    std::string chunks;
    for (int i = 0; i < 10; ++i) chunks += "400\r\n" + std::string(1024, 'a') + "\r\n";
    chunks += "0\r\n\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a gzip body", Request("POST", "/games_api/pairflow/analytics",
                                auth + "Content-Encoding: gzip\r\nContent-Length: 20\r\n", std::string(20, '\x1f')),
         415},
        {"a brotli body, chunked", Request("POST", "/games_api/pairflow/analytics",
                                           auth + "Content-Encoding: br\r\nTransfer-Encoding: chunked\r\n",
                                           "14\r\n" + std::string(20, '\x0b') + "\r\n0\r\n\r\n"),
         415},
        {"a chunked body over the limit", Request("POST", "/games_api/pairflow/analytics",
                                                  auth + "Transfer-Encoding: chunked\r\n", chunks),
         413},
        {"a length over the limit", Request("POST", "/games_api/pairflow/ping", auth + "Content-Length: 999999\r\n", ""),
         413},
        {"a hundred headers", Request("GET", "/games_api/pairflow/config", manyHeaders, ""), 431},
        {"one header of 10 KB", Request("GET", "/games_api/pairflow/config", "X-Big: " + std::string(10240, 'b') + "\r\n", ""),
         431},
        {"a request line that is not HTTP", "GARBAGE\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawTls tls = Tls();
        ASSERT_TRUE(tls.Connected());
        tls.Send(c.request);
        auto [status, body] = tls.Reply();
        EXPECT_EQ(status, c.status);
        Json j = Json::parse(body, nullptr, false);
        EXPECT_TRUE(j.is_object() && j["error"].is_string()) << body;
    }
    EXPECT_EQ(server->Store().EventCount("pairflow"), 0);
}

TEST_F(HostileClients, SlowClientsHoldNoWorkerAndOneDeadlineCoversAWholeRequest) {
    ServerOptions o;
    o.requestSeconds = 30;  // the slow clients stay connected for the whole check
    o.maxConnectionsPerAddress = 40;
    StartWith(o);
    // Hundreds of clients from other addresses, each holding a connection open with a few bytes.
    std::vector<int> slow;
    for (int i = 0; i < 300; ++i) {
        const std::string from = "127.0.1." + std::to_string(2 + i / 30);
        int fd = Connect(server->Port(), from.c_str());
        ASSERT_GE(fd, 0) << from;
        ::send(fd, "\x16\x03", 2, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    // Promptly: well before any of them would time out (a service with a worker per connection
    // makes this ping wait for a free worker, 30 s here).
    EXPECT_EQ(ValidPing(5), 200) << "a valid ping is answered while they are connected";
    for (int fd : slow) EXPECT_FALSE(ClosedWithin(fd, 0)) << "the slow clients were still connected";
    for (int fd : slow) ::close(fd);
    server->Stop();
    o.requestSeconds = 1.5;
    StartWith(o);

    // A client that keeps sending a header byte every 0.2 s never resets the deadline: it is cut off
    // once the request's time is out, although it never stopped sending.
    RawTls trickler = Tls();
    ASSERT_TRUE(trickler.Connected());
    const std::string head = "GET /games_api/pairflow/config HTTP/1.1\r\nX-Slow: " + std::string(200, 's');
    const auto t0 = Clock::now();
    bool cut = false;
    for (char c : head) {
        if (!trickler.Send(std::string(1, c))) {
            cut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (Clock::now() - t0 > std::chrono::seconds(8)) break;
    }
    EXPECT_TRUE(cut) << "the trickling client was never cut off";
}

TEST_F(HostileClients, ConnectionsAreCappedPerAddressAndInAll) {
    ServerOptions o;
    o.maxConnectionsPerAddress = 3;
    o.maxConnections = 5;
    o.requestSeconds = 30;
    StartWith(o);
    std::vector<int> held;
    for (int i = 0; i < 3; ++i) held.push_back(Connect(server->Port(), "127.0.2.1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int fd : held) EXPECT_FALSE(ClosedWithin(fd, 0.05)) << "connections within the cap stay";
    int fourth = Connect(server->Port(), "127.0.2.1");
    EXPECT_TRUE(ClosedWithin(fourth, 5)) << "one over the address's cap is closed at once";
    ::close(fourth);
    EXPECT_EQ(ValidPing(5), 200) << "another address is still served";

    // The ping's own connection gives its place back only once the service has read its close, which a
    // loaded machine may delay: a connection refused meanwhile is asked for again.
    for (const char* from : {"127.0.2.2", "127.0.2.3"}) {
        int fd = -1;
        for (int i = 0; i < 25 && fd < 0; ++i) {
            fd = Connect(server->Port(), from);
            if (fd >= 0 && ClosedWithin(fd, 0.2)) {
                ::close(fd);
                fd = -1;
            }
        }
        ASSERT_GE(fd, 0) << from << " was never let in below the total";
        held.push_back(fd);
    }
    int sixth = Connect(server->Port(), "127.0.2.4");
    EXPECT_TRUE(ClosedWithin(sixth, 5)) << "one over the total is closed at once";
    ::close(sixth);
    ::close(held.back());
    held.pop_back();
    // The service learns of the close when its loop next reads that socket: on a busy machine that may
    // take longer than a fixed pause, so the ping is tried again for a few seconds.
    int status = 0;
    for (int i = 0; i < 25 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        status = ValidPing(5);
    }
    EXPECT_EQ(status, 200) << "a closed connection gives its place back";
    for (int fd : held) ::close(fd);
}

TEST_F(HostileClients, KeepAliveServesManyPingsOnOneConnection) {
    StartWith({});
    RawTls tls = Tls();
    ASSERT_TRUE(tls.Connected());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tls.Send(Ping())) << "the connection was closed after " << i << " pings";
        auto [status, body] = tls.Reply();
        EXPECT_EQ(status, 200) << body;
    }
    EXPECT_EQ(server->Store().AdViews("pairflow", "device-under-test"), 5);
    // A body the client announces with "Expect: 100-continue" (libcurl's habit above 1 KB) is asked for.
    const std::string batch = R"({"events":[{"seq":1,"name":"popup_20_show","time":1766570000}]})";
    tls.Send(Request("POST", "/games_api/pairflow/analytics",
                     "Authorization: " + device + "\r\nExpect: 100-continue\r\nContent-Length: " +
                         std::to_string(batch.size()) + "\r\n",
                     ""));
    EXPECT_EQ(tls.Reply().first, 100);
    tls.Send(batch);
    EXPECT_EQ(tls.Reply().first, 200);
}

TEST_F(HostileClients, AnalyticsIsRateLimitedPerDeviceWithRetryAfter) {
    ServerOptions o;
    o.analyticsBurst = 2;
    o.analyticsRefillSeconds = 60;
    StartWith(o);
    const std::string body = R"({"events":[]})";
    auto batchFrom = [&](const std::string& token) {
        return Request("POST", "/games_api/pairflow/analytics",
                       "Authorization: " + token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", body);
    };
    RawTls tls = Tls();
    for (int i = 0; i < 2; ++i) {
        tls.Send(batchFrom(RsaEncryption::EncryptWithPublicPem("device-under-test", publicKey)));
        EXPECT_EQ(tls.Reply().first, 200);
    }
    tls.Send(batchFrom(RsaEncryption::EncryptWithPublicPem("device-under-test", publicKey)));
    auto [status, reply] = tls.Reply();
    EXPECT_EQ(status, 429) << reply;
    const std::string headers = tls.Headers();
    const auto at = headers.find("Retry-After: ");
    ASSERT_NE(at, std::string::npos) << headers;
    const int wait = std::stoi(headers.substr(at + 13));
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
    tls.Send(batchFrom(RsaEncryption::EncryptWithPublicPem("another-device", publicKey)));
    EXPECT_EQ(tls.Reply().first, 200) << "another device has its own allowance";
}

TEST_F(HostileClients, TlsOffersOnlyForwardSecretAeadSuitesAndPrefersX25519) {
    StartWith({});
    struct Case {
        const char* what;
        RawTls::Options options;
        bool accepted;
    };
    const Case cases[] = {
        {"TLS 1.3", {0, nullptr, nullptr}, true},
        {"TLS 1.2 with ECDHE and AES-GCM", {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256", nullptr}, true},
        {"TLS 1.2 with ECDHE and ChaCha20", {TLS1_2_VERSION, "ECDHE-ECDSA-CHACHA20-POLY1305", nullptr}, true},
        {"TLS 1.2 with CBC", {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA256:ECDHE-ECDSA-AES128-SHA", nullptr}, false},
        {"TLS 1.2 without forward secrecy", {TLS1_2_VERSION, "AES128-GCM-SHA256", nullptr}, false},
        {"TLS 1.1", {TLS1_1_VERSION, "ALL", nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawTls tls = Tls(c.options);
        EXPECT_EQ(tls.Connected(), c.accepted);
    }
    // A TLS 1.2 client that would rather have P-256 still gets X25519: the service's order rules.
    RawTls tls = Tls({TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256", "P-256:X25519"});
    ASSERT_TRUE(tls.Connected());
    EXPECT_EQ(SSL_get_negotiated_group(tls.Ssl()), NID_X25519);
}

TEST_F(HostileClients, StopIsImmediateWhatAClientLeftHalfSent) {
    ServerOptions o;
    o.requestSeconds = 30;
    StartWith(o);
    // The game quitting with its own request abandoned half-way: the service must not wait it out.
    RawTls abandoned = Tls();
    ASSERT_TRUE(abandoned.Connected());
    abandoned.Send("POST /games_api/pairflow/ping HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t0 = Clock::now();
    server->Stop();
    // Far below the 30 s the abandoned request could hold it, with room for a loaded machine.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 10.0);
    EXPECT_FALSE(server->Running());
}

TEST(PartnerListen, APortInUseIsRefusedWithOneClearLine) {
    TempFolder a, b;
    ServerOptions first;
    first.dataDir = a.path;
    PartnerServer one(first);
    std::string error;
    ASSERT_TRUE(one.Start(&error)) << error;
    ServerOptions second;
    second.dataDir = b.path;
    second.port = one.Port();
    PartnerServer two(second);
    EXPECT_FALSE(two.Start(&error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(two.Running());

    const std::string cmd = std::string(PF_PARTNER_BINARY) + " --data-dir " + b.path.string() + " --port " +
                            std::to_string(one.Port()) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("in use"), std::string::npos) << out;
}

TEST(PartnerCertificate, ARealCertificateIsServedAndNoLocalAuthorityIsMade) {
    TempFolder issuer, data;
    std::string error;
    ASSERT_TRUE(EnsureKeyFiles(KeyFiles{issuer.path}, &error)) << error;
    const KeyFiles given{issuer.path};
    ServerOptions o;
    o.dataDir = data.path;
    o.certFile = given.serverCert();
    o.keyFile = given.serverKey();
    PartnerServer server(o);
    ASSERT_TRUE(server.Start(&error)) << error;
    EXPECT_FALSE(fs::exists(KeyFiles{data.path}.ca()));
    EXPECT_TRUE(fs::exists(KeyFiles{data.path}.privateKey())) << "the device key is the service's own";
    httplib::SSLClient c("127.0.0.1", server.Port());
    c.set_ca_cert_path(given.ca().c_str());
    c.enable_server_certificate_verification(true);
    auto r = c.Get("/games_api/pairflow/config");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    server.Stop();

    // A key of another certificate is refused at start, naming both files.
    TempFolder other;
    ASSERT_TRUE(EnsureKeyFiles(KeyFiles{other.path}, &error));
    o.keyFile = KeyFiles{other.path}.serverKey();
    PartnerServer wrong(o);
    EXPECT_FALSE(wrong.Start(&error));
    EXPECT_NE(error.find(o.keyFile.string()), std::string::npos) << error;
}

TEST(PartnerKeyFiles, HostileFilesInTheDataFolderNeverLeakOrHangAKey) {
    // A world-readable file left under the temporary name: the new key is still the owner's only.
    {
        TempFolder dir;
        KeyFiles files{dir.path};
        fs::path tmp = files.privateKey();
        tmp += ".tmp";
        std::ofstream(tmp) << "left by a crash";
        ::chmod(tmp.c_str(), 0666);
        std::string error;
        ASSERT_TRUE(EnsureKeyFiles(files, &error)) << error;
        EXPECT_EQ(fs::status(files.privateKey()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists(tmp));
    }
    // A link under the temporary name is removed, never written through.
    {
        TempFolder dir, elsewhere;
        KeyFiles files{dir.path};
        fs::path tmp = files.privateKey();
        tmp += ".tmp";
        const fs::path target = elsewhere.path / "stolen.pem";
        std::ofstream(target) << "untouched";
        fs::create_symlink(target, tmp);
        std::string error;
        ASSERT_TRUE(EnsureKeyFiles(files, &error)) << error;
        EXPECT_EQ(Read(target), "untouched");
        EXPECT_FALSE(fs::is_symlink(files.privateKey()));
    }
    // A dangling link at the private key is an error naming it; no new key takes its place.
    {
        TempFolder dir;
        KeyFiles files{dir.path};
        fs::create_symlink(dir.path / "gone.pem", files.privateKey());
        std::string error;
        EXPECT_FALSE(EnsureKeyFiles(files, &error));
        EXPECT_NE(error.find(files.privateKey().string()), std::string::npos) << error;
        EXPECT_TRUE(fs::is_symlink(files.privateKey()));
        EXPECT_FALSE(fs::exists(files.publicKey()));
    }
    // A damaged authority is moved aside, with its text, before a new one is made.
    {
        TempFolder dir;
        KeyFiles files{dir.path};
        std::string error;
        ASSERT_TRUE(EnsureKeyFiles(files, &error));
        std::ofstream(files.ca()) << "damaged authority";
        std::string note;
        ASSERT_TRUE(EnsureKeyFiles(files, &error, &note)) << error;
        EXPECT_NE(note.find("new certificate authority"), std::string::npos) << note;
        bool kept = false;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("ca.pem.damaged-", 0) == 0) kept = Read(e.path()) == "damaged authority";
        EXPECT_TRUE(kept) << note;
    }
    // A pipe, a folder or a device at any key file or the settings: a clear error, never a hang.
    const char* names[] = {"partner_private.pem", "ca.pem", "server_key.pem", PartnerServer::kSettingsFile};
    for (const char* name : names) {
        for (const char* kind : {"pipe", "folder", "device"}) {
            SCOPED_TRACE(std::string(name) + " as a " + kind);
            TempFolder dir;
            std::string error;
            ASSERT_TRUE(EnsureKeyFiles(KeyFiles{dir.path}, &error));
            const fs::path at = dir.path / name;
            fs::remove(at);
            if (std::string(kind) == "pipe") ::mkfifo(at.c_str(), 0600);
            else if (std::string(kind) == "folder") fs::create_directory(at);
            else fs::create_symlink("/dev/zero", at);
            ServerOptions o;
            o.dataDir = dir.path;
            PartnerServer server(o);
            // The key and the settings are the operator's: the start stops and says why. A certificate
            // is the service's own: it is moved aside and made again.
            const bool operatorsFile = std::string(name) == "partner_private.pem" || std::string(name) == PartnerServer::kSettingsFile;
            const bool started = server.Start(&error);
            EXPECT_EQ(started, !operatorsFile) << error;
            if (!started) {
                EXPECT_NE(error.find(name), std::string::npos) << error;
            }
            server.Stop();
        }
    }
}

TEST(PartnerDatabase, ADatabaseTheServiceCannotWriteIsRefusedAtStart) {
    // As the service's own user would meet it: a read-only database file. Root writes anything, so
    // then the check runs in a child that has given root up.
    TempFolder dir;
    std::string error;
    {
        ServerOptions o;
        o.dataDir = dir.path;
        PartnerServer first(o);
        ASSERT_TRUE(first.Start(&error)) << error;
    }
    const fs::path db = dir.path / PartnerServer::kDatabaseFile;
    ::chmod(db.c_str(), 0444);
    auto tryStart = [&]() -> int {
        ServerOptions o;
        o.dataDir = dir.path;
        PartnerServer server(o);
        std::string why;
        if (server.Start(&why)) return 0;
        return why.find("cannot be written") != std::string::npos && why.find(db.string()) != std::string::npos ? 1 : 2;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(tryStart(), 1);
        return;
    }
    const uid_t nobody = 65534;
    for (const auto& e : fs::recursive_directory_iterator(dir.path)) ::lchown(e.path().c_str(), nobody, nobody);
    ::chown(dir.path.c_str(), nobody, nobody);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        ::_exit(tryStart());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: started anyway, 2: another reason, 3: could not give root up";
}

}  // namespace
}  // namespace pf::partner
