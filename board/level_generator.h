#pragma once
#include <span>

#include "board/board_config.h"
#include "board/level_config.h"

namespace pf {

// A shape a generated level may use: its number, how many tile pairs it deals, and the share of its
// tiles walled in on all four sides at the start.
struct LevelTemplate {
    int shapeid = 0;
    int pairs = 0;
    double buried = 0;
};

// The difficulty ramp of the game, and the levels past the end of the authored list.
//
// The authored list takes its numbers from the same ramp, so generated levels continue where the list
// stops. Generation depends only on the level number and the shapes offered, never on the shared random
// generator: a replay of level 431 is the same level 431.
//
// The clock is what climbs: a player tapping every two seconds keeps a shrinking share of it to the
// end, one tapping every three seconds starts to run out of it around level 30. Bombs are the spice,
// not the wall: they ride only on open boards that stay in place, with few pictures, so a tile that
// carries one can be reached before it goes off.
class LevelGenerator {
public:
    // Distinct pictures dealt: from 4 on level 2 to the full pack of 20 around level 180; never more
    // than the board has pairs, and at most kBombKind on a level with bombs (more copies of each
    // picture, so the bomb's tile has a partner to join).
    static int KindFor(int level, int pairs, int boom = 0);
    // Seconds on the clock: a per-pair allowance that shrinks with the level (SecondsPerPair), more on
    // a board that slides towards several sides (SlideAllowance) and on one whose tiles are mostly
    // walled in (OpennessAllowance, from the shape's BuriedShare), to the nearest 5 s.
    static int TimeFor(int level, int pairs, int sides = 0, double buried = 0);
    // A crowded board shows few pairs at a time, and a person looks longer for each: the median
    // player needed about half a try more on boards with over half their tiles walled in.
    static double OpennessAllowance(double buried);
    // A board that slides towards two or more sides turns over under the player's eyes and deals more
    // dead ends (the solver sees a third to a half of random play-outs clear such a board, nearly all
    // of a still one): a person needs longer.
    static double SlideAllowance(int sides);
    static double SecondsPerPair(int level);
    // Star target: a per-pair amount that grows with the level (a match sends one star per path cell).
    static int ScoreFor(int level, int pairs);
    // Bombs on a level that has them: one at first, more as the levels climb.
    static int BombsFor(int level);

    // Share of a mask shape's tiles with tiles on all four sides: such a tile joins only a neighbour
    // of its own picture until the board around it is cleared.
    static double BuriedShare(const BoardConfig& shape);
    // Boards open enough to carry a bomb (and that do not slide: sliding packs the tiles back).
    static constexpr double kMaxBombBuried = 0.05;
    static constexpr int kBombKind = 4;

    // The level `level`, built on one of `shapes` (which must not be empty).
    static LevelConfig Generate(int level, std::span<const LevelTemplate> shapes);

private:
    static std::size_t PickShape(int level, std::size_t count);
};

}  // namespace pf
