#include "board/level_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf {
namespace {

// SplitMix64: small, fast, and good enough to vary levels; seeded from the level number alone.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n) (n > 0); the modulo bias is irrelevant at these sizes.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }

private:
    std::uint64_t state;
};

LevelRandom RandomFor(int level, std::uint64_t stream) {
    return LevelRandom(static_cast<std::uint64_t>(static_cast<std::uint32_t>(level)) * 0x100000001B3ull ^
                       (stream * 0xC2B2AE3D27D4EB4Full));
}

constexpr int kLastAuthoredRampLevel = 200;

// 0 at level 2, 1 at the end of the authored ramp.
double RampProgress(int level) {
    return std::clamp((static_cast<double>(level) - 2.0) / (kLastAuthoredRampLevel - 2.0), 0.0, 1.0);
}

// 0 at the end of the authored ramp, 1 two hundred levels later.
double EndlessProgress(int level) {
    return std::clamp((static_cast<double>(level) - kLastAuthoredRampLevel) / 200.0, 0.0, 1.0);
}

}  // namespace

int LevelGenerator::KindFor(int level, int pairs) {
    const int ramp = 4 + static_cast<int>((static_cast<double>(level) - 2.0) * 16.0 / 178.0);
    const int kind = std::clamp(ramp, 4, LevelConfig::kMaxKind);
    return std::max(1, std::min(kind, pairs));
}

int LevelGenerator::TimeFor(int level, int pairs) {
    const double secondsPerPair = 7.5 - 3.5 * RampProgress(level) - 0.5 * EndlessProgress(level);
    const double seconds = std::max(60.0, std::ceil(pairs * secondsPerPair / 5.0) * 5.0);
    return static_cast<int>(seconds);
}

int LevelGenerator::ScoreFor(int level, int pairs) {
    const double perPair = 2.3 + 1.0 * RampProgress(level) + 0.3 * EndlessProgress(level);
    return std::max(10, static_cast<int>(std::lround(pairs * perPair)));
}

std::size_t LevelGenerator::PickShape(int level, std::size_t count) {
    auto rng = RandomFor(level, 1);
    return static_cast<std::size_t>(rng.Below(count));
}

LevelConfig LevelGenerator::Generate(int level, std::span<const LevelTemplate> shapes) {
    // Never the same shape twice in a row: the previous level's pick is a pure function too.
    std::size_t pick = PickShape(level, shapes.size());
    if (shapes.size() > 1 && pick == PickShape(level - 1, shapes.size())) pick = (pick + 1) % shapes.size();
    const LevelTemplate& shape = shapes[pick];

    LevelConfig config;
    config.shapeid = shape.shapeid;
    config.kind = KindFor(level, shape.pairs);
    config.time = TimeFor(level, shape.pairs);
    config.score = ScoreFor(level, shape.pairs);

    auto rng = RandomFor(level, 2);
    // About two levels in five carry bombs, a few more of them the further the player gets.
    if (rng.Below(5) < 2) {
        const int extra = static_cast<int>(std::min<double>(3.0, std::floor(EndlessProgress(level) * 3.0)));
        config.boom = std::min(2 + extra + static_cast<int>(rng.Below(2)), shape.pairs);
    }
    // Half of the levels slide: any non-empty combination of the four sides.
    if (rng.Below(2) == 0) {
        const auto sides = 1 + rng.Below(15);
        config.up = sides & 1u;
        config.down = sides & 2u;
        config.left = sides & 4u;
        config.right = sides & 8u;
    }
    return config;
}

}  // namespace pf
