// Several service instances, started with copies of one data folder over one PostgreSQL database,
// are one service to the games.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

// Runs two service instances over one PostgreSQL database and checks that both give a device the
// same partner id. One test keeps both servers in this process, pings them from several threads
// over HTTPS and then reads the stores directly; the other starts the built program twice through
// ServiceProgram and sees only the replies. In both, the first instance has to be up before its
// folder is copied, since the second must read tokens made with the first one's public key.
// Without a PostgreSQL URL both are skipped.
extern char** environ;

#include "partner/partner_server.h"
#include "partner/test_database.h"
#include "platform/rsa/rsa_encryption.h"

namespace pf::partner {
namespace {

using testing_db::PostgresUrl;
using testing_db::TestDatabase;

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PartnerInstances, TwoServicesOverOnePostgresGiveEachDeviceOneIdAndCountEveryView) {
    if (!PostgresUrl()) GTEST_SKIP() << "no PostgreSQL server given: set PF_TEST_POSTGRES_URL (tools/test.sh starts one)";
    TestDatabase db("postgresql");
    ASSERT_FALSE(db.url.empty()) << db.error;
    const auto first = db.folder / "first", second = db.folder / "second";

    std::string error;
    ServerOptions options;
    options.dataDir = first;
    options.database = db.url;
    auto a = std::make_unique<PartnerServer>(options);
    ASSERT_TRUE(a->Start(&error)) << error;
    // The second machine gets a copy of the first one's folder: the same keys and certificates.
    std::filesystem::copy(first, second, std::filesystem::copy_options::recursive);
    options.dataDir = second;
    auto b = std::make_unique<PartnerServer>(options);
    ASSERT_TRUE(b->Start(&error)) << error;
    ASSERT_EQ(Read(a->PublicKeyFile()), Read(b->PublicKeyFile()));
    const std::string publicKey = Read(a->PublicKeyFile());
    PartnerServer* servers[2] = {a.get(), b.get()};

    // The device is (t + i) % 3 and the server (t + i) % 2, so six pings in a row take each thread
    // through all six pairs. Thread 0 reports device 0 to a, 1 to b, 2 to a, 0 to b, 1 to a and 2
    // to b.
    constexpr int kThreads = 8, kPings = 6, kDevices = 3;
    // Each thread writes only its own element, so the maps need no lock; they are read after the
    // join.
    std::vector<std::map<std::string, std::set<std::string>>> seen(kThreads);
    std::atomic<int> failures{0}, ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Every thread waits until all eight run, so that the first pings of a still unknown
            // device can race.
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPings; ++i) {
                const std::string device = "6f1c2a9e-0000-4c1e-9a2b-00000000000" + std::to_string((t + i) % kDevices);
                PartnerServer& server = *servers[(t + i) % 2];
                httplib::SSLClient c("127.0.0.1", server.Port());
                c.set_ca_cert_path(server.CaFile().c_str());
                c.enable_server_certificate_verification(true);
                c.set_connection_timeout(5, 0);
                c.set_read_timeout(10, 0);
                httplib::Headers h{{"Authorization", RsaEncryption::EncryptWithPublicPem(device, publicKey)}};
                auto r = c.Post("/games_api/pairflow/ping", h, "", "application/x-www-form-urlencoded");
                if (!r || r->status != 200) {
                    ++failures;
                    continue;
                }
                // With exceptions off, a reply that is not JSON becomes a discarded value that
                // fails is_object; an exception leaving the thread would end the whole test
                // program.
                const auto body = nlohmann::json::parse(r->body, nullptr, false);
                if (body.is_object() && body["partnerId"].is_string()) seen[t][device].insert(body["partnerId"]);
                else ++failures;
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures, 0);

    std::int64_t views = 0;
    for (int d = 0; d < kDevices; ++d) {
        const std::string device = "6f1c2a9e-0000-4c1e-9a2b-00000000000" + std::to_string(d);
        const std::string id = a->Store().PartnerIdOf(device);
        ASSERT_FALSE(id.empty()) << device;
        EXPECT_EQ(b->Store().PartnerIdOf(device), id);
        for (const auto& s : seen) {
            if (s.count(device)) {
                EXPECT_EQ(s.at(device), std::set<std::string>{id}) << "every reply, from either instance";
            }
        }
        // The sum is read through b alone, though half of the 48 pings went to a.
        views += b->Store().AdViews("pairflow", device);
    }
    EXPECT_EQ(views, kThreads * kPings);
    a->Stop();
    b->Stop();
}

// One `pairflow-partner` program, stopped as a service manager stops it.
class ServiceProgram {
public:
    // Starts the program and blocks until its first output line has come. If no address is read,
    // the port stays 0, which the tests check before they go on.
    ServiceProgram(const std::filesystem::path& dataDir, const std::string& database) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string dir = dataDir.string();
        // Port 0 lets the system choose a free port, so two programs can run side by side; the
        // printed line tells which one it was.
        std::vector<std::string> args = {PF_PARTNER_BINARY, "--data-dir", dir, "--port", "0", "--database", database};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, PF_PARTNER_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        // The parent then closes its write end: while that stayed open, a program that died
        // without printing would never give end of file, and the loop below would wait for its
        // time limit.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The first line names the address: "pairflow-partner: https://127.0.0.1:<port> (trust ...)".
        std::string line;
        // The limit of 20000 ms holds for each byte, not for the whole line.
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (pid > 0 && ::poll(&p, 1, 20000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        const std::string mark = "https://127.0.0.1:";
        if (const std::size_t at = line.find(mark); at != std::string::npos)
            port = std::atoi(line.c_str() + at + mark.size());
    }
    ~ServiceProgram() { Stop(); }
    ServiceProgram(const ServiceProgram&) = delete;
    ServiceProgram& operator=(const ServiceProgram&) = delete;
    // Returns the raw wait status: 0 only for an exit with code 0, not for a death by the signal.
    // A second call, such as the destructor's, gives the stored status.
    int Stop() {
        if (pid <= 0) return status;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
        // Forgetting the pid keeps a later call from signalling a process that has since taken the
        // same number.
        pid = -1;
        return status;
    }
    int port = 0;

private:
    pid_t pid = -1;
    int status = -1;
};

TEST(PartnerInstances, TwoProgramsOverOnePostgresAgreeOnEveryId) {
    if (!PostgresUrl()) GTEST_SKIP() << "no PostgreSQL server given: set PF_TEST_POSTGRES_URL (tools/test.sh starts one)";
    TestDatabase db("postgresql");
    ASSERT_FALSE(db.url.empty()) << db.error;
    const auto first = db.folder / "first", second = db.folder / "second";
    ServiceProgram a(first, db.url);
    ASSERT_GT(a.port, 0) << "the first program did not start";
    std::filesystem::copy(first, second, std::filesystem::copy_options::recursive);
    ServiceProgram b(second, db.url);
    ASSERT_GT(b.port, 0) << "the second program did not start";
    const std::string publicKey = Read(first / "partner_public.pem");

    // Gives the partner id, or a text without the QP- prefix that then shows in the failed
    // comparison.
    auto ping = [&](int port, const std::filesystem::path& dir, const std::string& device) {
        httplib::SSLClient c("127.0.0.1", port);
        c.set_ca_cert_path((dir / "ca.pem").c_str());
        c.enable_server_certificate_verification(true);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(10, 0);
        httplib::Headers h{{"Authorization", RsaEncryption::EncryptWithPublicPem(device, publicKey)}};
        auto r = c.Post("/games_api/pairflow/ping", h, "", "application/x-www-form-urlencoded");
        if (!r || r->status != 200) return std::string("failed");
        const auto body = nlohmann::json::parse(r->body, nullptr, false);
        return body.is_object() && body["partnerId"].is_string() ? body["partnerId"].get<std::string>()
                                                                 : std::string("no id");
    };
    // The first ping makes the id, b has to find it in the database, and a has to give it again.
    for (const char* device : {"device-one", "device-two", "device-three"}) {
        SCOPED_TRACE(device);
        const std::string fromA = ping(a.port, first, device);
        EXPECT_EQ(fromA.rfind("QP-", 0), 0u) << fromA;
        EXPECT_EQ(ping(b.port, second, device), fromA);
        EXPECT_EQ(ping(a.port, first, device), fromA);
    }
    EXPECT_EQ(a.Stop(), 0);
    EXPECT_EQ(b.Stop(), 0);
}

}  // namespace
}  // namespace pf::partner
