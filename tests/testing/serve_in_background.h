#pragma once
// Runs a test server's accept loop on a thread of its own.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace pf::testing {

// Returns once the loop runs. httplib's stop() does nothing before the loop has started, so a test
// that stops a server it never used (on a machine loaded enough that the thread had not run yet)
// would otherwise wait on the join for ever.
inline std::thread ServeInBackground(httplib::Server& server) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread t([&server, finished] {
        server.listen_after_bind();
        *finished = true;
    });
    while (!server.is_running() && !*finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return t;
}

}  // namespace pf::testing
