#include "services/embedded_partner_service.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "partner/partner_server.h"

namespace pf {
namespace {

struct State {
    std::unique_ptr<partner::PartnerServer> server;
    std::mutex logMutex;
    std::deque<std::string> lines;
};

State& S() {
    static State state;
    return state;
}

constexpr std::size_t kMaxQueuedLines = 200;

}  // namespace

bool EmbeddedPartnerService::Start(std::string* error) {
    State& s = S();
    if (s.server && s.server->Running()) return true;
    partner::ServerOptions options;
    options.dataDir = DataDir::Path() / kFolder;
    options.port = 0;
    // Only the game calls it: a few connections and two threads are plenty.
    options.threads = 2;
    options.maxConnections = 64;
    // Its keys, certificates and settings lie in the data folder: read like every other file there, so
    // a pipe, a folder or a link to a device in their place is a clear error, never a hang.
    options.readFile = [](const std::filesystem::path& path) {
        const DataDir::ReadResult r = DataDir::ReadFile(path, partner::kMaxDataFileBytes);
        partner::FileRead out;
        out.status = r.status == DataDir::ReadResult::Status::Ok        ? partner::FileRead::Status::Ok
                     : r.status == DataDir::ReadResult::Status::Refused ? partner::FileRead::Status::Refused
                                                                         : partner::FileRead::Status::Missing;
        out.text = r.text;
        out.error = r.error;
        return out;
    };
    // The game's log is not thread-safe: the server's threads only queue their lines.
    options.log = [](const std::string& line) {
        State& st = S();
        std::lock_guard lock(st.logMutex);
        if (st.lines.size() < kMaxQueuedLines) st.lines.push_back(line);
    };
    auto server = std::make_unique<partner::PartnerServer>(std::move(options));
    if (!server->Start(error)) return false;
    s.server = std::move(server);
    // A server still running when the process ends (a tool, an error path that skips the quit events)
    // must stop before OpenSSL's own clean-up at exit, or its threads and sessions are torn down after
    // the library under them. OpenSSL registered its clean-up while the server started; a handler
    // registered after it runs before it.
    static const bool stopAtExit = std::atexit([] {
        State& st = S();
        if (!st.server) return;
        st.server->Stop();
        st.server.reset();
    }) == 0;
    (void)stopAtExit;
    DrainLog();
    return true;
}

void EmbeddedPartnerService::Stop() {
    State& s = S();
    if (!s.server) return;
    s.server->Stop();
    s.server.reset();
    DrainLog();
}

bool EmbeddedPartnerService::Running() { return S().server && S().server->Running(); }

PartnerEndpoint EmbeddedPartnerService::Endpoint() {
    if (!Running()) return {};
    return {S().server->BaseUrl(), S().server->CaFile().string()};
}

std::string EmbeddedPartnerService::PublicKeyPem() {
    if (!Running()) return {};
    const DataDir::ReadResult r = DataDir::ReadFile(S().server->PublicKeyFile(), partner::kMaxDataFileBytes);
    if (r.status == DataDir::ReadResult::Status::Refused) Log::Error("PARTNER: " + r.error);
    return r.status == DataDir::ReadResult::Status::Ok ? r.text : std::string();
}

void EmbeddedPartnerService::DrainLog() {
    std::deque<std::string> lines;
    {
        State& s = S();
        std::lock_guard lock(s.logMutex);
        lines.swap(s.lines);
    }
    for (const std::string& line : lines) Log::Info(line);
}

partner::PartnerServer* EmbeddedPartnerService::Server() { return S().server.get(); }

}  // namespace pf
