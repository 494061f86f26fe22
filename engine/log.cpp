#include "engine/log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace pf {
namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    // Sinks see every line whatever the level, so tests can check debug output too.
    for (auto& [id, sink] : s.sinks) sink(level, line);
    if (level < s.level) return;
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (s.file.is_open()) {
        s.file << Prefix(level) << line << '\n';
        s.file.flush();
    }
}

void Log::SetLevel(LogLevel level) { State().level = level; }
void Log::SetStderr(bool on) { State().toStderr = on; }
bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}
void Log::CloseFile() { State().file.close(); }
int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
    id = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id); }
bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace pf
