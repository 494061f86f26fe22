#include "board/level_generator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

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

int LevelGenerator::KindFor(int level, int pairs, int boom) {
    const int ramp = 4 + static_cast<int>((static_cast<double>(level) - 2.0) * 16.0 / 178.0);
    int kind = std::clamp(ramp, 4, LevelConfig::kMaxKind);
    if (boom > 0) kind = std::min(kind, kBombKind);
    return std::max(1, std::min(kind, pairs));
}

double LevelGenerator::SecondsPerPair(int level) {
    // Measured with tools/difficulty_report and its three players (a person's uneven pace, a search
    // that slows on crowded boards with few pairs, slips and hints). The median player (1.4 s a tap)
    // spends about 2.1 s a pair early and 2.6 s late; the allowance leaves it some 40% of the clock on
    // the first levels and closes in on it from level 150 on, where about one try in three runs out
    // and the +30 s continue finishes the level. The fast player keeps a shrinking 60 to 40%; the slow
    // one (2.0 s a tap) leans on the continue from the middle of the list on.
    struct Point {
        double level, seconds;
    };
    static constexpr Point kRamp[] = {{3, 4.2},   {15, 3.5},   {30, 3.1},  {60, 2.96}, {100, 2.85},
                                      {150, 2.7}, {200, 2.64}, {225, 2.6}, {300, 2.5}, {500, 2.42}};
    const double l = level;
    if (l <= kRamp[0].level) return kRamp[0].seconds;
    for (std::size_t i = 1; i < std::size(kRamp); ++i)
        if (l <= kRamp[i].level) {
            const Point a = kRamp[i - 1], b = kRamp[i];
            return a.seconds + (b.seconds - a.seconds) * (l - a.level) / (b.level - a.level);
        }
    return kRamp[std::size(kRamp) - 1].seconds;
}

double LevelGenerator::SlideAllowance(int sides) {
    return sides <= 0 ? 1.0 : sides == 1 ? 1.04 : sides == 2 ? 1.14 : 1.2;
}

double LevelGenerator::OpennessAllowance(double buried) { return 1.0 + 0.3 * std::max(0.0, buried - 0.3); }

int LevelGenerator::TimeFor(int level, int pairs, int sides, double buried) {
    const double perPair = SecondsPerPair(level) * SlideAllowance(sides) * OpennessAllowance(buried);
    const double seconds = std::max(40.0, std::round(pairs * perPair / 5.0) * 5.0);
    return static_cast<int>(seconds);
}

int LevelGenerator::ScoreFor(int level, int pairs) {
    const double perPair = 2.3 + 1.0 * RampProgress(level) + 0.3 * EndlessProgress(level);
    return std::max(10, static_cast<int>(std::lround(pairs * perPair)));
}

int LevelGenerator::BombsFor(int level) { return level <= 60 ? 1 : level <= 140 ? 2 : 3; }

double LevelGenerator::BuriedShare(const BoardConfig& shape) {
    const int w = shape.BoardWidth();
    const int h = shape.BoardHeight();
    auto tile = [&](int x, int r) {
        if (x < 0 || r < 0 || x >= w || r >= h) return false;
        const std::size_t i = static_cast<std::size_t>(r * w + x);
        if (i >= shape.datas.size()) return false;
        return shape.containTileIndex ? shape.datas[i] >= 0 : shape.datas[i] == 0;
    };
    int tiles = 0, buried = 0;
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            if (!tile(x, r)) continue;
            ++tiles;
            buried += tile(x - 1, r) && tile(x + 1, r) && tile(x, r - 1) && tile(x, r + 1);
        }
    return tiles ? static_cast<double>(buried) / tiles : 0;
}

std::size_t LevelGenerator::PickShape(int level, std::size_t count) {
    auto rng = RandomFor(level, 1);
    return static_cast<std::size_t>(rng.Below(count));
}

LevelConfig LevelGenerator::Generate(int level, std::span<const LevelTemplate> shapes) {
    // Never the same shape twice in a row: the previous level's pick is a pure function too.
    std::size_t pick = PickShape(level, shapes.size());
    if (shapes.size() > 1 && pick == PickShape(level - 1, shapes.size())) pick = (pick + 1) % shapes.size();
    const LevelTemplate* shape = &shapes[pick];

    auto rng = RandomFor(level, 2);
    // About one level in four carries bombs, on one of the open boards, which stays in place.
    std::vector<const LevelTemplate*> open;
    for (const LevelTemplate& t : shapes)
        if (t.buried <= kMaxBombBuried) open.push_back(&t);
    const bool bombs = rng.Below(4) == 0 && !open.empty();
    if (bombs) shape = open[static_cast<std::size_t>(RandomFor(level, 3).Below(open.size()))];

    LevelConfig config;
    config.shapeid = shape->shapeid;
    config.kind = KindFor(level, shape->pairs);
    config.time = TimeFor(level, shape->pairs, 0, shape->buried);
    config.score = ScoreFor(level, shape->pairs);
    if (bombs) {
        config.boom = std::min(BombsFor(level), shape->pairs);
        config.kind = KindFor(level, shape->pairs, config.boom);
        return config;
    }
    // Half of the other levels slide: any non-empty combination of the four sides.
    if (rng.Below(2) == 0) {
        const auto sides = 1 + rng.Below(15);
        config.up = sides & 1u;
        config.down = sides & 2u;
        config.left = sides & 4u;
        config.right = sides & 8u;
        config.time = TimeFor(level, shape->pairs, std::popcount(static_cast<unsigned>(sides)), shape->buried);
    }
    return config;
}

}  // namespace pf
