// partner_load: how many pings the partner service answers per second, and how fast, as the games
// would call it (libcurl, verified TLS). It starts the real service in this process on a fresh data
// folder and runs, for each client count, a few seconds of back-to-back pings per client thread, with
// keep-alive on (each client reuses its connection) and off (a TLS handshake per ping). The slow-client
// run connects many clients that send their headers a byte at a time and measures pings beside them.
//
//   bench_partner_load [--seconds S] [--clients 1,8,64,256] [--slow N] [--database URL] [--instances 2]
//                      [--route config]
//
// --route config calls the route that touches no store: the network side alone (TLS, HTTP, the event
// loop), where pings measure it together with the store's commit.
// --database is handed to the service as it is (its default: SQLite in the data folder). With
// --instances 2 the clients are spread over two services started with copies of one data folder (so
// the same keys); that is one service only when the database is shared.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "partner/partner_server.h"
#include "platform/rsa/rsa_encryption.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct RunResult {
    long pings = 0, failures = 0;
    double seconds = 0, p50 = 0, p99 = 0;
};

std::size_t Discard(char*, std::size_t size, std::size_t n, void*) { return size * n; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Target {
    std::string url, caFile;
    bool get = false;
};

RunResult Run(const std::vector<Target>& targets, int clients, bool keepAlive, double seconds,
              const std::vector<std::string>& tokens) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> failures(static_cast<std::size_t>(clients), 0);
    std::atomic<bool> go{false};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            const Target& t = targets[static_cast<std::size_t>(c) % targets.size()];
            CURL* easy = curl_easy_init();
            curl_slist* headers = curl_slist_append(nullptr, ("Authorization: " + tokens[static_cast<std::size_t>(c) % tokens.size()]).c_str());
            curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
            curl_easy_setopt(easy, CURLOPT_CAINFO, t.caFile.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            if (!t.get) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
            curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
            if (!keepAlive) curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
            while (!go.load()) std::this_thread::yield();
            auto& mine = latencies[static_cast<std::size_t>(c)];
            while (Clock::now() < end) {
                const auto t0 = Clock::now();
                CURLcode rc = curl_easy_perform(easy);
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                if (rc != CURLE_OK || status != 200) {
                    ++failures[static_cast<std::size_t>(c)];
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(easy);
        });
    }
    const auto t0 = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    RunResult r;
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    for (long f : failures) r.failures += f;
    r.pings = static_cast<long>(all.size());
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        r.p50 = all[all.size() / 2];
        r.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return r;
}

// Clients that connect and then send a request's first bytes one at a time, as slowly as a server
// lets them: each holds a connection (and, on a server with a worker per connection, a worker).
class SlowClients {
public:
    SlowClients(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            // From addresses of their own (all of 127/8 is this machine), a few dozen per address as
            // from a crowd behind a few routers: the service caps connections per address, so slow
            // clients from the pinging address itself would only be refused.
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7f000100u + 2u + static_cast<uint32_t>(i / 32));
            if (fd >= 0) (void)::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) fds.push_back(fd);
            else if (fd >= 0) ::close(fd);
        }
        // A TLS ClientHello's first bytes, one byte per second per connection.
        trickle = std::thread([this] {
            const unsigned char hello[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xfc, 0x03, 0x03};
            std::size_t i = 0;
            while (!stop.load()) {
                for (int fd : fds) (void)::send(fd, &hello[i % sizeof hello], 1, MSG_NOSIGNAL);
                ++i;
                for (int k = 0; k < 10 && !stop.load(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~SlowClients() {
        stop = true;
        trickle.join();
        for (int fd : fds) ::close(fd);
    }
    std::size_t Connected() const { return fds.size(); }

private:
    std::vector<int> fds;
    std::atomic<bool> stop{false};
    std::thread trickle;
};

std::vector<int> ParseList(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
    return out;
}

void PrintRow(const std::string& what, int clients, const RunResult& r) {
    std::printf("| %-28s | %7d | %9.0f | %8.2f | %8.2f | %8ld |\n", what.c_str(), clients, r.pings / r.seconds, r.p50,
                r.p99, r.failures);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::vector<int> counts = {1, 8, 64, 256};
    int slow = 300, instances = 1;
    std::string database, route = "ping";
    bool keepAliveOnly = false, handshakeOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seconds") seconds = std::stod(next());
        else if (a == "--clients") counts = ParseList(next());
        else if (a == "--slow") slow = std::stoi(next());
        else if (a == "--database") database = next();
        else if (a == "--route") route = next();
        else if (a == "--instances") instances = std::max(1, std::stoi(next()));
        else if (a == "--keep-alive-only") keepAliveOnly = true;
        else if (a == "--handshake-only") handshakeOnly = true;
        else {
            std::cerr << "usage: bench_partner_load [--seconds S] [--clients 1,8,64,256] [--slow N] "
                         "[--database URL] [--instances N] [--route ping|config] [--keep-alive-only|--handshake-only]\n";
            return a == "--help" ? 0 : 2;
        }
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("pf-partner-load-" + std::to_string(rd()));
    std::vector<std::unique_ptr<pf::partner::PartnerServer>> servers;
    std::vector<Target> targets;
    for (int n = 0; n < instances; ++n) {
        const fs::path dir = root / ("instance" + std::to_string(n));
        if (n > 0) fs::copy(root / "instance0", dir, fs::copy_options::recursive);
        pf::partner::ServerOptions o;
        o.dataDir = dir;
        o.database = database;
        // Every load client comes from 127.0.0.1; a real crowd comes from many addresses.
        o.maxConnectionsPerAddress = 512;
        auto server = std::make_unique<pf::partner::PartnerServer>(o);
        std::string error;
        if (!server->Start(&error)) {
            std::cerr << "partner service: " << error << "\n";
            return 1;
        }
        targets.push_back({server->BaseUrl() + "/games_api/pairflow/" + (route == "config" ? "config" : "ping"),
                           server->CaFile().string(), route == "config"});
        servers.push_back(std::move(server));
    }
    const std::string pub = ReadAll(servers[0]->PublicKeyFile());
    std::vector<std::string> tokens;
    for (int i = 0; i < 64; ++i)
        tokens.push_back(pf::RsaEncryption::EncryptWithPublicPem("load-device-" + std::to_string(i), pub));

    std::printf("partner service, %d instance(s), %s, %s, %.1f s per run\n\n", instances,
                database.empty() ? "SQLite" : database.c_str(), route == "config" ? "GET config (no store)" : "pings",
                seconds);
    std::printf("| %-28s | %7s | %9s | %8s | %8s | %8s |\n", "run", "clients", "pings/s", "p50 ms", "p99 ms", "failed");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(9, '-').c_str(),
                std::string(11, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(),
                std::string(10, '-').c_str());
    for (int clients : counts) {
        if (!handshakeOnly) PrintRow("keep-alive", clients, Run(targets, clients, true, seconds, tokens));
        if (!keepAliveOnly) PrintRow("handshake per ping", clients, Run(targets, clients, false, seconds, tokens));
    }
    if (slow > 0) {
        SlowClients hold(servers[0]->Port(), slow);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string what = std::to_string(hold.Connected()) + " slow clients beside";
        PrintRow(what + ", keep-alive", 8, Run({targets[0]}, 8, true, seconds, tokens));
        PrintRow(what + ", handshake", 8, Run({targets[0]}, 8, false, seconds, tokens));
    }
    for (auto& s : servers) s->Stop();
    std::error_code ec;
    fs::remove_all(root, ec);
    curl_global_cleanup();
    return 0;
}
