/*
 * Finds resource files under one root folder and reads them as text. The root is either set
 * explicitly or worked out on the first lookup and then kept, so SetRoot should run before
 * anything is loaded. LoadText goes through Find, which tries the name against the root, and a
 * miss comes back as an empty optional, not an error.
 */
#include "engine/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pf {
namespace {
std::filesystem::path& RootRef() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { RootRef() = root; }

const std::filesystem::path& Resources::Root() {
    // No executable folder is known here, so only PF_ASSETS and the source root are considered.
    // Setting an empty root makes the next call choose again.
    if (RootRef().empty()) RootRef() = DefaultRoot({});
    return RootRef();
}

std::filesystem::path Resources::DefaultRoot(const std::filesystem::path& executableDir) {
    // An empty variable counts as unset; any other value is used without checking that the folder
    // exists.
    if (const char* env = std::getenv("PF_ASSETS"); env && *env) return env;
    // With an error code, is_directory reports failure as false instead of throwing.
    std::error_code ec;
    if (!executableDir.empty() && std::filesystem::is_directory(executableDir / "assets", ec))
        return executableDir / "assets";
#ifdef PF_INSTALLED_ASSETS
    // An installed game: <prefix>/bin/pairflow reads <prefix>/share/pairflow/assets.
    if (!executableDir.empty()) {
        const auto installed = (executableDir / PF_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
#endif
    return SourceRoot();
}

std::filesystem::path Resources::SourceRoot() {
#ifdef PF_SOURCE_ASSETS
    return PF_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::optional<std::filesystem::path> Resources::Find(const std::string& resourcePath) {
    // Resource paths never climb out of the root: an absolute path would replace the root altogether.
    if (resourcePath.find("..") != std::string::npos) return std::nullopt;
    if (resourcePath.starts_with('/') || std::filesystem::path(resourcePath).is_absolute()) return std::nullopt;
    std::error_code ec;
    for (const char* ext : {"", ".json", ".txt"}) {
        // The extension is appended, not replaced, and the first regular file wins; a folder with
        // the bare name is passed over.
        auto p = Root() / (resourcePath + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
    auto p = Find(resourcePath);
    if (!p) return std::nullopt;
    return ReadFileText(*p);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    // Binary mode keeps line endings as stored. An empty file gives an empty string, while one
    // that cannot be opened gives none.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace pf
