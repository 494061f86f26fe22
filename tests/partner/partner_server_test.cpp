/*
 * Checks the service's key files, its HTTPS answers and the help text of the built program. The
 * key tests call EnsureKeyFiles directly and damage files between runs. PartnerServerTest writes a
 * settings file, starts a server on a folder of its own and sends requests over TLS verified
 * against that server's CA file; its tests then compare the replies with what Store() holds.
 * Further tests start a server without a settings file and with an unusable one.
 */
#include "partner/partner_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "partner/partner_keys.h"
#include "platform/rsa/rsa_encryption.h"

namespace pf::partner {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct TempFolder {
    fs::path path;
    // Only picks a name and creates nothing, so a test that writes a file before the service runs
    // has to create the folder first.
    TempFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("pf-partner-" + std::to_string(rd()) + std::to_string(rd()));
    }
    // The error_code form does not throw on a failed removal, which matters in a destructor: an
    // exception there would end the test program.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Binary mode keeps the CRLF line ends as they are on disk. A file that cannot be opened reads as
// an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mask leaves the nine read, write and execute bits, so a set-id or sticky bit does not
// disturb the comparison.
fs::perms Perms(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

TEST(PartnerKeys, FirstRunMakesTheKeyPairAndCertificatesLaterRunsKeepThem) {
    TempFolder dir;
    // The folder does not exist yet; the first run has to make it.
    KeyFiles files{dir.path / "svc"};
    std::string error, note;
    KeyPtr key = EnsureKeyFiles(files, &error, &note);
    ASSERT_TRUE(key) << error;
    EXPECT_NE(note.find("new RSA key pair"), std::string::npos);

    // The public key as the game's setting takes it: PKCS#1 PEM, 2048 bits, CRLF lines, 432 characters.
    const std::string pub = Read(files.publicKey());
    EXPECT_EQ(pub.size(), 432u);
    EXPECT_EQ(pub.rfind("-----BEGIN RSA PUBLIC KEY-----\r\n", 0), 0u);
    // The first line feed has to follow the first carriage return directly, so a file with bare
    // line feeds fails here.
    EXPECT_EQ(pub.find('\n'), pub.find("\r\n") + 1);
    EXPECT_EQ(Perms(files.privateKey()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Perms(files.caKey()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Perms(files.serverKey()), fs::perms::owner_read | fs::perms::owner_write);

    const std::string ca = Read(files.ca()), cert = Read(files.serverCert());
    // The note is emptied so that the check below sees only what the second run says.
    note.clear();
    KeyPtr again = EnsureKeyFiles(files, &error, &note);
    ASSERT_TRUE(again);
    EXPECT_EQ(note, "") << "nothing is made again";
    EXPECT_EQ(Read(files.publicKey()), pub);
    EXPECT_EQ(Read(files.ca()), ca);

    // A damaged server certificate is made again under the same authority; a damaged key is an error,
    // never silently replaced (every game holding the public key would be locked out).
    std::ofstream(files.serverCert()) << "garbage";
    note.clear();
    ASSERT_TRUE(EnsureKeyFiles(files, &error, &note));
    EXPECT_EQ(note.rfind("server.pem was damaged, kept as server.pem.damaged-", 0), 0u) << note;
    EXPECT_NE(note.find("; new server certificate"), std::string::npos) << note;
    // The authority stays the same, so a client that already trusts ca.pem accepts the new server
    // certificate as well.
    EXPECT_EQ(Read(files.ca()), ca);
    // The private key is damaged last, because from here on EnsureKeyFiles fails for this folder.
    std::ofstream(files.privateKey()) << "garbage";
    EXPECT_FALSE(EnsureKeyFiles(files, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(PartnerKeys, TheGameEncryptionOpensWithTheServiceKeyAndNothingElseDoes) {
    TempFolder dir;
    KeyFiles files{dir.path};
    std::string error;
    KeyPtr key = EnsureKeyFiles(files, &error);
    ASSERT_TRUE(key) << error;
    const std::string id = "6f1c2a9e-3b7d-4c1e-9a2b-0d4e5f6a7b8c";
    const std::string token = RsaEncryption::EncryptWithPublicPem(id, Read(files.publicKey()));
    // A 2048-bit key gives 256 bytes of ciphertext, and Base64 turns each started group of three
    // into four characters: 86 * 4 = 344.
    EXPECT_EQ(token.size(), 344u);
    EXPECT_EQ(DecryptAuthorization(key.get(), token), id);

    // Swapping A and B is sure to change the character and still leaves valid Base64, so the
    // refusal has to come from the decryption and not from the decoding.
    std::string flipped = token;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // token.substr(4) drops a whole Base64 group: it still decodes, but to 253 bytes instead of
    // 256. The last entry decodes to only 5 bytes.
    for (const std::string& bad : {std::string(), std::string("not base64!"), token.substr(4), flipped,
                                   RsaEncryption::Base64("short")})
        EXPECT_FALSE(DecryptAuthorization(key.get(), bad)) << bad;
}

class PartnerServerTest : public ::testing::Test {
protected:
    // The settings file has to be there before Start. It lists only otherslug, yet the tests reach
    // pairflow too, so that game is served without being listed. displayPopup is false, the
    // opposite of what a server without the file answers, which lets the config test tell that the
    // file was read.
    void SetUp() override {
        fs::create_directories(dir.path);
        std::ofstream(dir.path / PartnerServer::kSettingsFile) << R"({"games":["otherslug"],"displayPopup":false})";
        ServerOptions o;
        o.dataDir = dir.path;
        // Small enough that the 5000-character body of the refusal test goes over it.
        o.maxBodyBytes = 4096;
        server = std::make_unique<PartnerServer>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        publicKey = Read(server->PublicKeyFile());
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    // Each request gets a client, and so a connection, of its own; a refused request leaves
    // nothing behind for the next one. A certificate that does not verify against the CA file ends
    // the request without a reply.
    std::unique_ptr<httplib::SSLClient> Client() {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
        c->set_ca_cert_path(server->CaFile().c_str());
        c->enable_server_certificate_verification(true);
        c->set_connection_timeout(5, 0);
        c->set_read_timeout(5, 0);
        return c;
    }
    // Status 0 means that no reply came at all, so it matches none of the expected codes.
    struct Answer {
        int status = 0;
        Json body;
    };
    // An empty auth sends no Authorization header, rather than an empty one. A body that is not
    // JSON becomes a discarded value, which fails the callers' is_object checks.
    Answer Post(const std::string& path, const std::string& body, const std::string& auth = "") {
        auto c = Client();
        httplib::Headers h;
        if (!auth.empty()) h.emplace("Authorization", auth);
        auto r = c->Post(path.c_str(), h, body, "application/x-www-form-urlencoded");
        if (!r) return {};
        return {r->status, Json::parse(r->body, nullptr, false)};
    }
    Answer Get(const std::string& path) {
        auto c = Client();
        auto r = c->Get(path.c_str());
        if (!r) return {};
        return {r->status, Json::parse(r->body, nullptr, false)};
    }

    // Members are destroyed in reverse order, so the server is gone before its folder is removed.
    TempFolder dir;
    std::unique_ptr<PartnerServer> server;
    std::string publicKey;
};

TEST_F(PartnerServerTest, PingKeepsOnePartnerIdPerAdvertisingIdAndCountsEachView) {
    const std::string id = "0b8f6c1e-2d3a-4e5f-8a9b-1c2d3e4f5a6b";
    Answer first = Post("/games_api/pairflow/ping", "", RsaEncryption::EncryptWithPublicPem(id, publicKey));
    ASSERT_EQ(first.status, 200);
    // The reply holds partnerId and nothing else.
    ASSERT_TRUE(first.body.is_object() && first.body.size() == 1 && first.body["partnerId"].is_string());
    const std::string partnerId = first.body["partnerId"];
    EXPECT_EQ(partnerId.rfind("QP-", 0), 0u);
    EXPECT_EQ(partnerId.find_first_of(":|\""), std::string::npos);

    // Each report is a fresh encryption (random padding), the same id underneath.
    Answer second = Post("/games_api/pairflow/ping", "", RsaEncryption::EncryptWithPublicPem(id, publicKey));
    EXPECT_EQ(second.body["partnerId"], partnerId);
    Answer elsewhere = Post("/games_api/otherslug/ping", "", RsaEncryption::EncryptWithPublicPem(id, publicKey));
    EXPECT_EQ(elsewhere.body["partnerId"], partnerId) << "one partner id across the programme's games";
    Answer someoneElse =
        Post("/games_api/pairflow/ping", "", RsaEncryption::EncryptWithPublicPem("another-device", publicKey));
    EXPECT_NE(someoneElse.body["partnerId"], partnerId);

    // The store is asked with the plain id, not the token: the two pairflow tokens differ as text
    // but count for one device, and the view in the other game is counted apart.
    EXPECT_EQ(server->Store().AdViews("pairflow", id), 2);
    EXPECT_EQ(server->Store().AdViews("otherslug", id), 1);
    EXPECT_EQ(server->Store().PartnerIdOf(id), partnerId);
}

TEST_F(PartnerServerTest, RefusalsAnswerWithTheirStatusAndAJsonError) {
    // This token can be decrypted, so the cases that use it are refused for their path or body and
    // not for the device.
    const std::string good = RsaEncryption::EncryptWithPublicPem("some-id", publicKey);
    struct Case {
        const char* what;
        std::string path, auth, body;
        int status;
    };
    // The two large seqs are 2^63, one above the largest signed 64-bit value, and 2^64 - 1, which
    // would turn into -1 if it were simply cast. The two 401 cases of analytics carry the empty
    // list that the service accepts from a readable device, so the header alone decides.
    const Case cases[] = {
        {"missing Authorization", "/games_api/pairflow/ping", "", "", 401},
        {"Authorization not Base64", "/games_api/pairflow/ping", "'; DROP TABLE partners; --", "", 401},
        {"Authorization of another key", "/games_api/pairflow/ping", RsaEncryption::Base64(std::string(256, 'x')), "",
         401},
        {"unknown game", "/games_api/nosuchgame/ping", good, "", 404},
        {"no such path", "/elsewhere", good, "", 404},
        {"body over the limit", "/games_api/pairflow/ping", good, std::string(5000, 'a'), 413},
        {"analytics without events", "/games_api/pairflow/analytics", good, R"({"event":[]})", 400},
        {"analytics not JSON", "/games_api/pairflow/analytics", good, "{events", 400},
        {"analytics seq not an integer", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":"1","name":"a","time":5}]})", 400},
        {"analytics seq above the signed 64-bit range", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":9223372036854775808,"name":"a","time":5}]})", 400},
        {"analytics seq far above it", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":18446744073709551615,"name":"a","time":5}]})", 400},
        {"analytics without a name", "/games_api/pairflow/analytics", good, R"({"events":[{"seq":1,"time":5}]})", 400},
        {"analytics name with a dash", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":1,"name":"popup-20","time":5}]})", 400},
        {"analytics name starting with a digit", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":1,"name":"20_popup","time":5}]})", 400},
        {"analytics name of 41 characters", "/games_api/pairflow/analytics", good,
         R"({"events":[{"seq":1,"name":")" + std::string(41, 'a') + R"(","time":5}]})", 400},
        {"analytics without a device", "/games_api/pairflow/analytics", "", R"({"events":[]})", 401},
        {"analytics of an unreadable device", "/games_api/pairflow/analytics", "bm90IGEga2V5", R"({"events":[]})",
         401},
        {"analytics of an unknown game", "/games_api/nosuchgame/analytics", good, R"({"events":[]})", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = Post(c.path, c.body, c.auth);
        EXPECT_EQ(a.status, c.status);
        // Fatal, because looking up "error" in a value that is not an object would throw.
        ASSERT_TRUE(a.body.is_object());
        EXPECT_TRUE(a.body["error"].is_string());
    }
    EXPECT_EQ(Get("/games_api/nosuchgame/config").status, 404);
    EXPECT_EQ(server->Store().EventCount("pairflow"), 0) << "a refused batch stores nothing";
}

TEST_F(PartnerServerTest, ConfigAndAnalyticsFollowTheAgreedContract) {
    Answer config = Get("/games_api/pairflow/config");
    EXPECT_EQ(config.status, 200);
    EXPECT_EQ(config.body, Json::parse(R"({"displayPopup":false})")) << "from the service's settings file";

    const std::string device = RsaEncryption::EncryptWithPublicPem("some-id", publicKey);
    // The second seq is 2^63 - 1, the largest allowed. It has to come back digit for digit; on a
    // way through a double it would be rounded up to 2^63.
    Answer batch = Post("/games_api/pairflow/analytics",
                        R"({"events":[{"seq":7,"name":"popup_20_show","time":1766570000},)"
                        R"({"seq":9223372036854775807,"name":"popup_20_clicked","time":1766570012}]})",
                        device);
    EXPECT_EQ(batch.status, 200);
    EXPECT_EQ(batch.body, Json::parse(R"({"acked":[7,9223372036854775807]})"));
    // An empty list is a valid batch, unlike a body without "events".
    EXPECT_EQ(Post("/games_api/pairflow/analytics", R"({"events":[]})", device).body, Json::parse(R"({"acked":[]})"));
    EXPECT_EQ(server->Store().EventCount("pairflow"), 2);
}

TEST(PartnerServerDefaults, WithoutASettingsFileOnlyPairflowIsServedAndThePopupIsOn) {
    TempFolder dir;
    ServerOptions o;
    o.dataDir = dir.path;
    PartnerServer server(o);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::SSLClient c("127.0.0.1", server.Port());
    c.set_ca_cert_path(server.CaFile().c_str());
    c.enable_server_certificate_verification(true);
    auto ok = c.Get("/games_api/pairflow/config");
    ASSERT_TRUE(ok);
    // Compared as text, so spacing counts here too, unlike in the parsed comparison of the
    // fixture's config test.
    EXPECT_EQ(ok->body, R"({"displayPopup":true})");
    EXPECT_EQ(c.Get("/games_api/otherslug/config")->status, 404);
    server.Stop();
    // A second Stop has to do no harm.
    server.Stop();
    EXPECT_FALSE(server.Running());
}

TEST(PartnerServerDefaults, ABrokenSettingsFileStopsTheStartWithItsReason) {
    TempFolder dir;
    fs::create_directories(dir.path);
    // The slug would lead out of its place in a path; one such entry is enough to refuse the whole
    // start, and the error has to name the settings file.
    std::ofstream(dir.path / PartnerServer::kSettingsFile) << R"({"games":["../etc"]})";
    ServerOptions o;
    o.dataDir = dir.path;
    PartnerServer server(o);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_NE(error.find("partner_settings.json"), std::string::npos) << error;
    EXPECT_FALSE(server.Running());
}

TEST(PartnerProgram, HelpNamesItsOptions) {
    // The macro is a string literal, joined with the option at compile time. The output is read to
    // its end before pclose, so the program is not cut off while it still writes, and pclose gives
    // 0 only for exit code 0.
    FILE* p = ::popen(PF_PARTNER_BINARY " --help", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_NE(out.find("--data-dir"), std::string::npos) << out;
    for (const char* option : {"--port", "--bind", "--cert", "--key", "--database", "postgresql://"})
        EXPECT_NE(out.find(option), std::string::npos) << out;
}

}  // namespace
}  // namespace pf::partner
