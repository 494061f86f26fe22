/*
 * Parses the command line, then either prints the parser's text and exits or hands the options, a
 * scene-registration callback and the executable's folder to the engine's run loop.
 */
#include <cstdio>
#include <filesystem>

#include "content/scene_registry.h"
#include "engine/app_runner.h"
#include "engine/command_line.h"
#include "engine/graphics.h"
#include "presentation/art/app_icon.h"

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    // The link gives the real binary whatever the working directory; if it cannot be read, argv0
    // is resolved against that directory instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    pf::CommandLine cli = pf::ParseCommandLine(argc, argv);
    if (cli.exit) {
        std::fputs(cli.output.c_str(), cli.exitCode == 0 ? stdout : stderr);
        return cli.exitCode;
    }
    auto registerScenes = [](pf::SceneManager& scenes) {
        pf::RegisterGameScenes(scenes);
        // Without a window there is nothing to carry an icon, so none is drawn.
        if (pf::Graphics* graphics = pf::Graphics::Instance(); graphics && graphics->HasWindow()) {
            const pf::ArgbImage icon = pf::AppIcon::Draw(64);
            graphics->SetWindowIcon(icon.width, icon.height, icon.pixels.data());
        }
    };
    return pf::RunApp(cli.options, registerScenes, ExecutableDir(argv[0]));
}
