/*
 * Runs a stereo sine wave of a chosen loudness through a fresh limiter and measures the peaks of
 * what comes back in the same buffer. Loud cases must end just under the ceiling, neither at full
 * scale nor silenced. Quiet ones must come out changed by the fixed makeup gain alone.
 */
#include "engine/audio_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "testing/sample_peaks.h"

namespace pf {
namespace {

using testing::Measure;
using testing::Peaks;

TEST(AudioLimiterTest, QuietSoundsPassAtTheirLevelAndLoudSumsStayUnderTheCeiling) {
    struct Case {
        const char* name;
        float amplitude;  // of the mixed (headroomed) input, as a fraction of full scale
        bool limited;
    };
    const Case cases[] = {
        {"one sound at full volume", AudioLimiter::kHeadroom, false},
        {"a soft sound", 0.1f, false},
        {"three loud sounds at once", 3 * AudioLimiter::kHeadroom * 0.8f, true},
        {"the mixer's own limit", 1.f, true},
    };
    const int ceiling = int(AudioLimiter::kCeiling * 32768) + 1;
    for (const Case& c : cases) {
        AudioLimiter limiter(44100, 2);
        std::vector<int16_t> s(2 * 4410);
        // i / 2 gives both channels of a frame the same value. The upper clamp is 32767 / 32768
        // because 1.0 * 32768 would not fit in int16_t.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = int16_t(std::lround(std::clamp(c.amplitude * std::sin(0.05 * double(i / 2)), -1.0, 32767 / 32768.0) * 32768));
        limiter.Process(s.data(), int(s.size() / 2));
        const Peaks p = Measure(s);
        EXPECT_EQ(p.fullScale, 0) << c.name;
        EXPECT_LE(p.peak, ceiling) << c.name;
        const int unlimited = int(c.amplitude * AudioLimiter::kMakeup * 32768);
        if (c.limited)
            EXPECT_GT(p.peak, ceiling * 9 / 10) << c.name << ": limited, not silenced";
        else
            EXPECT_NEAR(p.peak, unlimited, unlimited / 50 + 2) << c.name;
    }
}

}  // namespace
}  // namespace pf
