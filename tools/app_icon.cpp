// Writes the game's icon as PNGs for the desktop: app_icon DIR NAME writes
// DIR/<size>x<size>/apps/NAME.png for each installed size (the hicolor theme's layout).
#include <cstdio>
#include <filesystem>
#include <string>

#include "presentation/art/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_icon DIR NAME\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (int size : pf::AppIcon::kInstalledSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto path = dir / folder / "apps" / (std::string(argv[2]) + ".png");
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!pf::AppIcon::Draw(size).SavePng(path.string())) {
            std::fprintf(stderr, "app_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
