#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pf::testing {

// How loud 16-bit samples get: the count at the limits (clipped) and the largest magnitude.
struct Peaks {
    int fullScale = 0;
    int peak = 0;
};
inline Peaks Measure(const std::vector<int16_t>& s) {
    Peaks p;
    for (int16_t v : s) {
        p.fullScale += v == 32767 || v == -32768;
        p.peak = std::max(p.peak, std::abs(int(v)));
    }
    return p;
}

}  // namespace pf::testing
