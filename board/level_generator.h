#pragma once
#include <span>

#include "board/level_config.h"

namespace pf {

// A shape a generated level may use: its number and how many tile pairs it deals.
struct LevelTemplate {
    int shapeid = 0;
    int pairs = 0;
};

// The difficulty ramp of the game, and the levels past the end of the authored list.
//
// The authored list takes its numbers from the same ramp, so generated levels continue where the list
// stops. Generation depends only on the level number and the shapes offered, never on the shared random
// generator: a replay of level 431 is the same level 431.
class LevelGenerator {
public:
    // Distinct pictures dealt: from 4 on level 2 to the full pack of 20 around level 180; never more
    // than the board has pairs.
    static int KindFor(int level, int pairs);
    // Seconds on the clock: a per-pair allowance that shrinks with the level, rounded up to 5 s.
    static int TimeFor(int level, int pairs);
    // Star target: a per-pair amount that grows with the level (a match sends one star per path cell).
    static int ScoreFor(int level, int pairs);

    // The level `level`, built on one of `shapes` (which must not be empty).
    static LevelConfig Generate(int level, std::span<const LevelTemplate> shapes);

private:
    static std::size_t PickShape(int level, std::size_t count);
};

}  // namespace pf
