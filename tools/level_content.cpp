// Builds the game's level list and board shapes from the description in tools/levels/ and writes them
// under assets/Text/. With --check it writes nothing and fails when the shipped files differ.
//
//   level_content [--source DIR] [--out DIR] [--check]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/level_content_builder.h"
#include "engine/resources.h"

namespace {

namespace fs = std::filesystem;

// Returns 2, so a bad command line can be told from the 1 that main gives for a failed read, build
// or write and for differing files.
int Usage() {
    std::fprintf(stderr, "usage: level_content [--source DIR] [--out DIR] [--check]\n");
    return 2;
}

// Returns false only when writing fails. A difference under --check is counted in `differing` but
// still returns true, so the caller goes on and one run names every differing file.
bool WriteIfChanged(const fs::path& path, const std::string& text, bool check, int& differing) {
    auto current = pf::ReadFileText(path);
    // A file that cannot be read counts as different; one that already matches is not rewritten.
    if (current && *current == text) return true;
    ++differing;
    if (check) {
        std::fprintf(stderr, "differs: %s\n", path.string().c_str());
        return true;
    }
    // Binary mode keeps Windows from turning \n into \r\n.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = pf::Resources::SourceRoot();
    // For an asset root of /game/assets this gives /game/tools/levels.
    fs::path source = assets.parent_path() / "tools" / "levels";
    fs::path out = assets / "Text";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") check = true;
        else if (arg == "--source" && i + 1 < argc) source = argv[++i];
        else if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else return Usage();
    }

    auto shapes = pf::ReadFileText(source / "shapes.txt");
    auto levels = pf::ReadFileText(source / "levels.txt");
    if (!shapes || !levels) {
        std::fprintf(stderr, "cannot read shapes.txt and levels.txt in %s\n", source.string().c_str());
        return 1;
    }
    // Everything is built in memory first, so a faulty description leaves the output folder
    // untouched.
    auto content = pf::LevelContentBuilder::Build(*shapes, *levels);
    if (!content) {
        std::fprintf(stderr, "%s\n", content.Error().c_str());
        return 1;
    }
    std::error_code ec;
    if (!check) fs::create_directories(out, ec);

    int differing = 0;
    for (const auto& [number, shape] : content->shapes)
        if (!WriteIfChanged(out / pf::LevelContentBuilder::ShapeFileName(number),
                            pf::LevelContentBuilder::ShapeFileText(shape), check, differing))
            return 1;
    if (!WriteIfChanged(out / pf::LevelContentBuilder::kLevelListFileName,
                        pf::LevelContentBuilder::LevelListText(content->levels), check, differing))
        return 1;

    std::printf("%zu levels, %zu shapes, %d file(s) %s\n", content->levels.size(), content->shapes.size(), differing,
                check ? "differ" : "written");
    // With 3 differing files, --check exits with 1; a normal run has just written them and exits
    // with 0.
    return check && differing ? 1 : 0;
}
