#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pf {

// Replaces the file at `path` with `content` so that a crash or a full disk at any moment leaves either
// the old file or the new one, never a mix: the text goes to "<path>.tmp" in the same directory, is
// flushed to storage, then renamed over the old file. On failure the old file is untouched, the
// temporary file is removed and `error` (when given) says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// The temporary file WriteFileAtomically writes first.
std::filesystem::path AtomicTempPath(const std::filesystem::path& path);

}  // namespace pf
