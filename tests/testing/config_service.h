/*
 * Construction makes the certificates in a temporary directory, registers one handler for
 * configuration and one for analytics, then starts the accept loop on a background thread. The
 * handlers share the scripted replies, the counters and the last device with the test thread, and
 * one mutex guards them. Setters change what later requests are answered, and getters return
 * copies of what the handlers recorded. A test checks `ok` before using the server. `PollUntil`
 * drives the client from the calling thread while the server answers on its own.
 */
#pragma once
// A local HTTPS server speaking the game service's configuration and analytics contract, with a
// certificate authority of its own made with the openssl tool. Header-only: the test programs that
// use it link cpp-httplib with its pkg-config flags.
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/web_request.h"
#include "testing/serve_in_background.h"

namespace pf::testing {

class ConfigService {
public:
    // AckNone still answers 200, with an empty "acked" list, so the client sees a success that
    // accepted nothing. RateLimited refuses before the body is parsed, Fail500 only once the body
    // has an events array.
    enum class Analytics { AckAll, AckNone, Fail500, RateLimited };

    // If an openssl step fails, construction ends early with `ok` false and no server or thread.
    // The no_proxy variable keeps a proxy set in the environment from taking the loopback
    // requests.
    ConfigService() {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        std::random_device rd;
        // Two random numbers in the name keep test programs running at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() / ("pf-cfg-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        // A client checks the host in the URL against subjectAltName, so the address that
        // BaseUrl() uses has to be listed here.
        std::ofstream(dir / "ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n";
        const std::string d = dir.string();
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // Order matters: the last step signs server.csr with ca.key, so both must exist by then.
        // The other CA signs nothing.
        const std::string steps[] = {
            "openssl req -x509" + key + " -keyout " + d + "/ca.key -out " + d + "/ca.crt -days 2 -subj /CN=CfgTestCA",
            "openssl req -x509" + key + " -keyout " + d + "/other.key -out " + d +
                "/other.crt -days 2 -subj /CN=OtherCA",
            "openssl req" + key + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=localhost",
            "openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.crt -CAkey " + d +
                "/ca.key -CAcreateserial -out " + d + "/server.crt -days 2 -extfile " + d + "/ext.cnf",
        };
        for (const auto& s : steps)
            if (std::system((s + " >/dev/null 2>&1").c_str()) != 0) return;
        server = std::make_unique<httplib::SSLServer>((dir / "server.crt").c_str(), (dir / "server.key").c_str());
        server->Get(R"(/games_api/([^/]+)/config)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++configRequests;
            // Counted before this check, so a request for an unknown game still raises
            // configRequests.
            if (req.matches[1] != slug) return Error(res, 404, "unknown game");
            if (configStatus != 200) return Error(res, configStatus, "broken");
            res.set_content(configBody, "application/json");
        });
        server->Post(R"(/games_api/([^/]+)/analytics)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            if (req.matches[1] != slug) return Error(res, 404, "unknown game");
            // Counted after the game check but before the other refusals: a 404 leaves the count
            // and lastDevice alone, while a 401, 429, 400 or 500 raises it.
            ++analyticsRequests;
            // As the partner service: a batch names its device, and a device that sends too often is
            // told when to come back.
            lastDevice = req.get_header_value("Authorization");
            if (lastDevice.empty()) return Error(res, 401, "missing Authorization");
            if (analytics == Analytics::RateLimited) {
                res.set_header("Retry-After", retryAfter);
                return Error(res, 429, "too many batches from this device");
            }
            // With exceptions off, malformed JSON yields a discarded value, which is not an object
            // and so gets the 400 below.
            auto j = nlohmann::json::parse(req.body, nullptr, false);
            if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) return Error(res, 400, "bad body");
            if (analytics == Analytics::Fail500) return Error(res, 500, "down");
            std::vector<int64_t> acked;
            for (const auto& e : j["events"]) {
                if (!e.is_object() || !e.contains("seq") || !e["seq"].is_number_integer() || !e.contains("name") ||
                    !e["name"].is_string() || !e.contains("time") || !e["time"].is_number_integer())
                    return Error(res, 400, "bad event");
                if (analytics == Analytics::AckAll) {
                    acked.push_back(e["seq"].get<int64_t>());
                    received.push_back(e["name"].get<std::string>());
                }
            }
            // Reached only by batches answered with 200, those under AckNone included.
            ++batches;
            // Under AckAll, events with seq 4 and 5 are answered {"acked":[4,5]}.
            res.set_content(nlohmann::json{{"acked", acked}}.dump(), "application/json");
        });
        // One request per connection: the client's connection cache would otherwise hold the server's
        // thread until its keep-alive ran out, and stopping would wait for it.
        server->set_keep_alive_max_count(1);
        // The system picks a free port. Binding before the thread starts means BaseUrl() is
        // complete when the constructor returns.
        port = server->bind_to_any_port("127.0.0.1");
        thread = ServeInBackground(*server);
        ok = port > 0;
    }
    // The join comes before the members are destroyed, because the handlers capture `this` and use
    // the mutex and counters.
    ~ConfigService() {
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }
    std::string CaFile() const { return (dir / "ca.crt").string(); }
    // A certificate that did not sign server.crt: a client that trusts only this one has to refuse
    // the connection.
    std::string OtherCaFile() const { return (dir / "other.crt").string(); }

    // What the service does; set under the lock from the test thread.
    void SetConfig(int status, std::string body) {
        std::lock_guard lock(mutex);
        configStatus = status;
        configBody = std::move(body);
    }
    void SetAnalytics(Analytics a) {
        std::lock_guard lock(mutex);
        analytics = a;
    }
    std::vector<std::string> Received() {
        std::lock_guard lock(mutex);
        return received;
    }
    int Batches() {
        std::lock_guard lock(mutex);
        return batches;
    }
    // Every analytics request, refused or not, and the device the last one named.
    int AnalyticsRequests() {
        std::lock_guard lock(mutex);
        return analyticsRequests;
    }
    std::string LastDevice() {
        std::lock_guard lock(mutex);
        return lastDevice;
    }
    // Kept as text and sent unchanged as the header, so a test can also send a value that is not a
    // number.
    void SetRetryAfter(std::string seconds) {
        std::lock_guard lock(mutex);
        retryAfter = std::move(seconds);
    }
    int ConfigRequests() {
        std::lock_guard lock(mutex);
        return configRequests;
    }

    bool ok = false;
    // The handlers compare each request's path with this. It has no locking setter, so change it
    // only while no request is running.
    std::string slug = "pairflow";

private:
    // Takes no lock itself: the handlers call it with the mutex held, and locking again would
    // deadlock.
    static void Error(httplib::Response& res, int status, const char* message) {
        res.status = status;
        res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
    }

    std::filesystem::path dir;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    int configStatus = 200;
    std::string configBody = R"({"displayPopup": true})";
    Analytics analytics = Analytics::AckAll;
    std::vector<std::string> received;
    int batches = 0, configRequests = 0, analyticsRequests = 0;
    std::string lastDevice, retryAfter = "60";
};

// Polls the network as frames would, calling `step` each time, until `done` or 10 s of wall time.
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    // The steady clock keeps a change of system time from moving the deadline.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // `done` is tested before the deadline, so a condition that already holds returns true without
    // polling at all.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        WebRequests::Poll();
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace pf::testing
