#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// One logger for the whole program (spdlog underneath). Lines are plain text:
//   - the log file in the data directory takes every line, debug included, with time and level; the
//     files of the previous runs are kept beside it (pairflow.1.log is the last run, and so on);
//   - stderr shows warnings and errors only, or every line when verbose (--verbose);
//   - sinks (tests) see every line whatever the levels.
// A line longer than kMaxLineBytes is cut (at a character boundary) and marked, and control
// characters are shown escaped, so that outside text (a player's name) can neither flood the file
// nor forge lines of its own.
class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // The lowest level that reaches stderr (Warning unless verbose).
    static void SetLevel(LogLevel level);
    static void SetVerbose(bool verbose) { SetLevel(verbose ? LogLevel::Debug : LogLevel::Warning); }
    static void SetStderr(bool on);
    // Opens the log file, moving the files of earlier runs one number up (at most kKeptFiles kept);
    // false when it cannot be written. A file that grows past kMaxFileBytes also moves up.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kKeptFiles = 3;
    // What Write makes of a line: escaped control characters, cut to kMaxLineBytes with a marker.
    static std::string Clean(std::string_view line);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    int id;
    std::vector<std::string> lines;
};

}  // namespace pf
