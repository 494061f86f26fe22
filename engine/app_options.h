#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pf {

// How the program was started (from the command line). Game code reads it, e.g. to let the
// self-playing demo take over when `autoplay` is set.
struct AppOptions {
    std::string dataDir;           // empty: the default data folder
    std::string assets;            // empty: found next to the program or in the source tree
    bool headless = false;         // no window, no sound device, fixed 1/60 s frames
    int frames = 0;                // quit after this many frames; 0 runs until the window closes
    std::string screenshot;        // PNG of the last frame
    std::string scene;             // first scene; empty: build index 0
    std::optional<uint32_t> seed;  // seeds the shared random generator
    bool autoplay = false;
    bool dev = false;      // developer options
    bool verbose = false;  // every log line on stderr, not only warnings and errors

    static AppOptions& Get();
};

}  // namespace pf
