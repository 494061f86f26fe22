/*
 * Declares the options with CLI11, which writes parsed values straight into the fields of the
 * result. Help, version and errors all leave the parser as exceptions, which become an exit code
 * and a text for the caller, so nothing is printed and the process is not ended here.
 */
#include "engine/command_line.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <sstream>

namespace pf {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    AppOptions& o = result.options;
    CLI::App app{"PairFlow: tap two matching tiles that a path of at most three straight lines can join.",
                 "pairflow"};
    app.set_version_flag("--version", std::string("pairflow ") + PF_VERSION);
    app.add_option("--data-dir", o.dataDir, "Folder for progress, preferences and the log")->type_name("DIR");
    app.add_option("--assets", o.assets, "Folder of the game's assets")->type_name("DIR");
    app.add_flag("--headless", o.headless,
                 "No window and no sound; every frame advances 1/60 s at full speed");
    // Zero and negative counts fail the check, so `--frames 0` ends with exit code 2. The empty
    // description keeps the range out of the help text.
    app.add_option("--frames", o.frames, "Quit after N frames, as closing the window would")
        ->type_name("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()).description(""));
    app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG image")->type_name("FILE");
    app.add_option("--scene", o.scene, "Open this scene first")->type_name("NAME");
    uint32_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator, to replay a run")->type_name("N");
    app.add_flag("--autoplay", o.autoplay, "Let the game play itself");
    app.add_flag("--dev", o.dev, "Developer options");
    app.add_flag("--verbose", o.verbose, "Print every log line, not only warnings and errors");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // These streams catch what app.exit would otherwise print. The options may be partly
        // filled on this path, so callers should look at `exit` first.
        std::ostringstream out, err;
        // Help and version end with 0; any mistake on the command line with the usual 2.
        result.exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        result.exit = true;
        result.output = result.exitCode == 0 ? out.str() : err.str();
        return result;
    }
    // Copied only when given, so `--seed 0` counts as a chosen seed.
    if (seedOption->count() > 0) o.seed = seed;
    return result;
}

}  // namespace pf
