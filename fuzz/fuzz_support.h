#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

// A broken promise of the code under test: reported like a crash, so the fuzzer keeps the input.
#define PF_FUZZ_CHECK(cond)                                                               \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace pf::fuzz {

// The parsers log what they read; at a million inputs that would be all the fuzzer does.
inline void QuietLog() {
    Log::SetStderr(false);
    Log::SetLevel(LogLevel::Error);
}

}  // namespace pf::fuzz
