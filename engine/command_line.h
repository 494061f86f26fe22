#pragma once
#include <string>

#include "engine/app_options.h"

namespace pf {

struct CommandLine {
    AppOptions options;
    // Set when the program should stop right away: after --help or --version (code 0), or on a bad
    // command line (non-zero). `output` is what to print, on stdout for 0, stderr otherwise.
    bool exit = false;
    int exitCode = 0;
    std::string output;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace pf
