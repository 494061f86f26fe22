#include "engine/log.h"

#include <sys/stat.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <map>
#include <memory>

namespace pf {
namespace {

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    // Takes console in its initialiser, so console must stay declared above it: members are built
    // in declaration order.
    spdlog::logger logger{"pairflow", console};
    LogLevel consoleLevel = LogLevel::Warning;
    bool toStderr = true;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;

    LogState() {
        console->set_pattern("[%l] %v");
        // The logger tests its own level before any sink's, so it stays at the lowest and leaves
        // the filtering to the sinks.
        logger.set_level(spdlog::level::trace);
        // Every line reaches the disk at once: the last lines before a crash are the ones that matter.
        logger.flush_on(spdlog::level::trace);
        ApplyConsoleLevel();
    }
    // Switching stderr off leaves consoleLevel alone, so switching it on again brings back the
    // level chosen last.
    void ApplyConsoleLevel() { console->set_level(toStderr ? ToSpd(consoleLevel) : spdlog::level::off); }
    static spdlog::level::level_enum ToSpd(LogLevel l) {
        switch (l) {
            case LogLevel::Debug: return spdlog::level::debug;
            case LogLevel::Info: return spdlog::level::info;
            case LogLevel::Warning: return spdlog::level::warn;
            case LogLevel::Error: return spdlog::level::err;
        }
        return spdlog::level::info;
    }
};

LogState& State() {
    static LogState s;
    return s;
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string Log::Clean(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(line.size(), kMaxLineBytes) + 8);
    std::size_t i = 0;
    // The limit counts output bytes, not input: bytes of 0x01 become four characters each, so such
    // a line stops after 1024 of them. An escape begun at 4095 ends at 4099.
    for (; i < line.size() && out.size() < kMaxLineBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (c >= 0x20 && c != 0x7F) {
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += '\t';
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // All input was used, so nothing is missing and no marker is added.
    if (i == line.size()) return out;
    out.resize(std::min(out.size(), kMaxLineBytes));
    // Cut at a character boundary, so the file stays valid UTF-8: a character copied only in part
    // goes.
    std::size_t start = out.size();
    while (start > 0 && IsContinuationByte(static_cast<unsigned char>(out[start - 1]))) --start;
    if (start > 0) {
        const unsigned char lead = static_cast<unsigned char>(out[start - 1]);
        // The lead byte tells how long its character is. With E2 82 as the last bytes at 4094 and
        // 4095, start is 4095 and length 3; 4094 + 3 exceeds 4096, so both bytes go. A complete
        // character ends exactly at the size and stays.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (start - 1 + length > out.size()) out.resize(start - 1);
    }
    out += " [... line cut, " + std::to_string(line.size()) + " bytes in all]";
    return out;
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    const std::string clean = Clean(line);
    // Sinks see every line whatever the level, so tests can check debug output too.
    for (auto& [id, sink] : s.sinks) sink(level, clean);
    // Passed as a string view, not as a format string, so braces in the text are printed as they
    // are.
    s.logger.log(LogState::ToSpd(level), spdlog::string_view_t(clean.data(), clean.size()));
}

void Log::SetLevel(LogLevel level) {
    auto& s = State();
    s.consoleLevel = level;
    s.ApplyConsoleLevel();
}

void Log::SetStderr(bool on) {
    auto& s = State();
    s.toStderr = on;
    s.ApplyConsoleLevel();
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    auto& s = State();
    // Only a regular file (or nothing yet): opening a named pipe for writing waits for a reader that
    // never comes, and the start would hang before the first frame.
    struct ::stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    try {
        // Rotating on open keeps the previous runs: a crash report can name the run before the last.
        s.file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileBytes, kKeptFiles,
                                                                        /*rotate_on_open=*/true);
    } catch (const spdlog::spdlog_ex&) {
        s.file.reset();
        return false;
    }
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.file->set_level(spdlog::level::trace);
    s.logger.sinks().push_back(s.file);
    return true;
}

void Log::CloseFile() {
    auto& s = State();
    if (!s.file) return;
    s.file->flush();
    auto& list = s.logger.sinks();
    // The logger and the state each hold a share of the sink; both must be dropped before it is
    // destroyed and its file closed.
    std::erase(list, std::static_pointer_cast<spdlog::sinks::sink>(s.file));
    s.file.reset();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids only count up, so a stale id cannot remove a sink added later.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
    // The callback holds this, which is why the class cannot be copied and the destructor must
    // unregister it. Each line is copied, since the view points into a local string of Write.
    id = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id); }
bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace pf
