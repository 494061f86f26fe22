/*
 * Checks a web address, then hands it to whichever opener the slot holds. The system opener starts
 * one child process per address and keeps its pid until that child is collected. Collection
 * happens only inside Open, Running and the destructor, so an ended child stays listed until one
 * of them runs.
 */
#include "platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "engine/service_slot.h"

extern char** environ;

namespace pf {
namespace {

// Built on the first call, so it doesn't depend on the initialization order of other files'
// globals.
ServiceSlot<IUrlOpener, SystemUrlOpener>& Slot() {
    static ServiceSlot<IUrlOpener, SystemUrlOpener> opener;
    return opener;
}

// Only `s` is lowercased, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

SystemUrlOpener::~SystemUrlOpener() { Reap(false); }

void SystemUrlOpener::Reap(bool wait) {
    std::erase_if(children, [this, wait](const Child& child) {
        int status = 0;
        pid_t r = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
        if (r == child.pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Info("Could not open " + child.url + ": " + program + " ended with status " +
                      std::to_string(WEXITSTATUS(status)));
        // With WNOHANG a running child gives 0 and stays listed. ECHILD means there is no such
        // child left to wait for, so keeping the entry would retain it forever.
        return r == child.pid || (r < 0 && errno == ECHILD);
    });
}

std::size_t SystemUrlOpener::Running() {
    Reap(false);
    return children.size();
}

bool SystemUrlOpener::Open(const std::string& url) {
    Reap(false);
    // The argument array needs writable char pointers, hence the local copies, which must outlive
    // the spawn call.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    // Its output goes nowhere (where the null device can be written, which some sandboxes forbid).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const bool quiet = ::access("/dev/null", W_OK) == 0;
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), quiet ? &actions : nullptr, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from `rc`, not errno.
    if (rc != 0) {
        Log::Info("Could not open " + url + ": " + program + " did not start (" + std::strerror(rc) + ")");
        return false;
    }
    children.push_back({pid, url});
    return true;
}

bool UrlOpener::IsWebUrl(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() > 2048) return false;
    // Bytes above 0x7f pass, so unescaped UTF-8 is accepted.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // A host must follow: not empty, not starting with a path, query or fragment.
    if (rest >= url.size()) return false;
    char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("Refusing to open \"" + url + "\": not an http or https address");
        return false;
    }
    return Current().Open(url);
}

void UrlOpener::Set(std::unique_ptr<IUrlOpener> opener) { Slot().Set(std::move(opener)); }

IUrlOpener& UrlOpener::Current() { return Slot().Get(); }

}  // namespace pf
