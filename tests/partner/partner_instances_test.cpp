// Several service instances, started with copies of one data folder over one PostgreSQL database,
// are one service to the games.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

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
    options.databaseUrl = db.url;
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

    constexpr int kThreads = 8, kPings = 6, kDevices = 3;
    std::vector<std::map<std::string, std::set<std::string>>> seen(kThreads);
    std::atomic<int> failures{0}, ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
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
        views += b->Store().AdViews("pairflow", device);
    }
    EXPECT_EQ(views, kThreads * kPings);
    a->Stop();
    b->Stop();
}

}  // namespace
}  // namespace pf::partner
