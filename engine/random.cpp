/*
 * Both Range overloads draw from one shared Mersenne Twister and bump one counter, and the other
 * draws go through them, so saving and restoring that pair rewinds everything.
 */
#include "engine/random.h"

#include <cmath>
#include <random>

namespace pf {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
uint64_t drawCount = 0;
}  // namespace

int Random::Range(int min, int maxExclusive) {
    // Counted even for an empty range, where the generator does not advance.
    ++drawCount;
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, so Range(0, 6) yields 0 to 5.
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(Generator());
}

float Random::Range(float min, float max) {
    ++drawCount;
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(Generator());
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec2 Random::InsideUnitCircle() {
    // Polar form with sqrt so points are uniform over the disc, not bunched at the centre.
    float angle = Range(0.0f, 6.2831853f);
    // A draw of 0.25 gives radius 0.5: a quarter of the points in a quarter of the area.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
    drawCount = 0;
}

void Random::SeedFromDevice() { Generator().seed(std::random_device{}()); }

uint64_t Random::DrawCount() { return drawCount; }

Random::ScopedSeed::ScopedSeed(uint32_t seed) : saved(Generator()), savedCount(drawCount) { Generator().seed(seed); }

Random::ScopedSeed::~ScopedSeed() {
    Generator() = saved;
    drawCount = savedCount;
}

}  // namespace pf
