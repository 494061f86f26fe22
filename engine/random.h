#pragma once
#include <cstdint>
#include <random>

#include "engine/math.h"

namespace pf {

// The one shared pseudo-random generator of the game. Unseeded (seeded from the OS) in the game,
// seedable in tests so a run can be replayed.
class Random {
public:
    // Uniform integer in [min, maxExclusive). Returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    static Vec2 InsideUnitCircle();

    static void Seed(uint32_t seed);
    static void SeedFromDevice();
    // Number of draws since start or the last Seed: lets tests check how many numbers an algorithm took.
    static uint64_t DrawCount();

    // Draws from `seed` while it lives, then gives the shared sequence back where it stood: a board
    // dealt from a seed is the same board whenever it is dealt, and the draws of the rest of the run
    // do not depend on how many numbers that deal took.
    class ScopedSeed {
    public:
        explicit ScopedSeed(uint32_t seed);
        ~ScopedSeed();
        ScopedSeed(const ScopedSeed&) = delete;
        ScopedSeed& operator=(const ScopedSeed&) = delete;

    private:
        std::mt19937 saved;
        uint64_t savedCount;
    };
};

}  // namespace pf
