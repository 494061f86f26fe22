#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace pf {

// Read-only game resources (level list, board shapes, settings, generated art) found under one root
// folder, addressed by a resource path without extension ("Text/Shape12").
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Finds the root: an explicit --assets folder, else $PF_ASSETS, else assets/ next to the executable,
    // else the source tree's assets/.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& executableDir);
    // The asset folder of the source tree this program was built from (tools run from the build tree).
    static std::filesystem::path SourceRoot();

    // The text of a resource: tries the path as given, then with ".json" and ".txt". None when missing.
    static std::optional<std::string> LoadText(const std::string& resourcePath);
    static std::optional<std::filesystem::path> Find(const std::string& resourcePath);
};

std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace pf
