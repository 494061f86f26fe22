#include "engine/data_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace pf {
namespace {

struct DirState {
    fs::path overridden;
    fs::path resolved;
    bool ready = false;
    bool reported = false;  // a folder that cannot be made is logged once, not on every use
};

DirState& State() {
    static DirState s;
    return s;
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Durability of a rename needs the directory entry on disk as well.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path DataDir::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pairflow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/pairflow";
    return fs::current_path() / "pairflow-data";
}

void DataDir::Set(const fs::path& dir) {
    auto& s = State();
    s.overridden = dir;
    s.ready = false;
    s.reported = false;
}

bool DataDir::IsOverridden() {
    return !State().overridden.empty();
}

const fs::path& DataDir::Path() {
    auto& s = State();
    if (!s.ready) {
        s.resolved = s.overridden.empty() ? Default() : s.overridden;
        std::error_code ec;
        fs::create_directories(s.resolved, ec);
        if (ec || !fs::is_directory(s.resolved, ec)) {
            if (!s.reported)
                Log::Error("Cannot create the data folder " + s.resolved.string() + ": " +
                           (ec ? ec.message() : std::string("not a folder")));
            s.reported = true;
        } else {
            s.ready = true;
        }
    }
    return s.resolved;
}

bool DataDir::WriteAtomically(const fs::path& path, std::string_view content, std::string* error) {
    const fs::path temp = path.string() + ".tmp";
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    };
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot open " + temp.string());
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(::fileno(f)) == 0;
    if (!ok) {
        int saved = errno;
        std::fclose(f);
        errno = saved;
        return fail("cannot write " + temp.string());
    }
    if (std::fclose(f) != 0) return fail("cannot close " + temp.string());
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path.string());
    SyncDirectory(path.parent_path());
    return true;
}

fs::path DataDir::SetAside(const fs::path& file, bool copy) {
    const std::string base = file.string() + ".corrupt-" + Stamp();
    std::error_code ec;
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    if (copy) {
        fs::copy_file(file, aside, ec);
    } else {
        fs::rename(file, aside, ec);
    }
    return ec ? fs::path() : aside;
}

}  // namespace pf
