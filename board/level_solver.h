#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"

namespace pf {

// What a level does besides matching, as its solver plays it.
struct SolverRules {
    // Sides in the order the slide takes them ('U', 'D', 'L', 'R'), empty for a board that stays.
    std::string sides;
    // Bombs of the level, one on the board at a time.
    int bombs = 0;
    // Matches a bomb survives: it must be cleared by the match that many after it was placed. The
    // countdown is seconds in the game; the solver counts matches a player makes in that time.
    int bombMatches = 5;
    // Hammers placed at the start (0 or 2 in the game).
    int hammers = 0;

    // The rules of a shipped level: its sides, its bombs, and the hammers the play controller adds.
    static SolverRules ForLevel(int level, const LevelConfig& config, int bombMatches = 5);
};

// One move: two tiles of the same picture that connect, by the index of the tiles in the deal.
struct SolverMove {
    int a = 0;
    int b = 0;
    friend bool operator==(const SolverMove&, const SolverMove&) = default;
};

// A board as the game plays it after every match: the pair goes, hammers that were set off strike
// (wave after wave), the next bomb takes its place, then one slide. The chance in hammers and bombs
// comes from the board's own generator, so a state and a move always give the same next state.
// The picture swap booster and the automatic shuffle are left out: a board with tiles and no move is
// stuck.
class SolverBoard {
public:
    enum class Outcome { Playing, Cleared, Stuck, Exploded };

    // A dealt board (`board` as initialised and dealt) under `rules`; `seed` drives hammers and bombs.
    SolverBoard(const BoardTileData& board, const SolverRules& rules, std::uint64_t seed);

    // Every connectable pair of equal tiles, picture groups in the order the deal met them.
    std::vector<SolverMove> Moves() const;
    // Plays a move from Moves().
    void Play(SolverMove move);
    Outcome State() const { return outcome; }
    int TileCount() const { return board.GetTileCount(); }
    // The tile under the bomb, -1 when none is on the board.
    int BombTile() const { return bombTile; }
    const BoardTileData& Board() const { return board; }
    // A digest of everything that decides the future: cells, pieces, slide turn and the generator.
    std::uint64_t Key() const;

private:
    struct Tile {
        int x = 0, y = 0, picture = 0;
        bool alive = true;
    };
    std::uint64_t Draw(std::uint64_t n);
    void Remove(int tile);
    void PlaceBomb();
    void StrikeHammers();
    void Slide();
    int& Cell(int x, int y) { return cells[static_cast<std::size_t>(x * board.GetHeight() + y)]; }

    BoardTileData board;
    SolverRules rules;
    std::vector<int> cells;  // tile index per cell, column by column; -1 empty
    std::vector<Tile> tiles;
    std::vector<int> groupOrder;              // pictures in the order the deal met them
    std::vector<std::vector<int>> groups;     // per picture, its tiles in deal order; dropped below two
    std::vector<int> hammerTiles;             // tiles still carrying a hammer
    std::vector<int> setOff;                  // hammers whose tile went, waiting to strike
    int bombTile = -1;
    int bombLeft = 0;
    int bombsToPlace = 0;
    int sideIndex = 0;
    std::uint64_t random = 0;
    Outcome outcome = Outcome::Playing;
};

// The figures of one deal.
struct DealFigures {
    enum class Verdict { Cleared, NoClearing, Unknown };
    Verdict verdict = Verdict::Unknown;
    std::vector<SolverMove> clearing;  // the moves of the clearing found
    int fewestPairs = 0;               // fewest playable pairs on a board along the clearing
    double meanPairs = 0;              // mean playable pairs along it
    int forcedMoves = 0;               // boards along it where one move alone keeps a clearing
    int deadEnds = 0;                  // boards met with moves but no clearing
    int playouts = 0;
    int playoutsCleared = 0;  // random play-outs (a connectable pair at random each move) that clear
    int playoutsStuck = 0;
    int playoutsExploded = 0;
};

// The solver: from a dealt board, can it be cleared, and how; and how random play fares on it.
class LevelSolver {
public:
    struct Options {
        int playouts = 16;
        // Boards the search may open per question; past it the answer is Unknown.
        int nodeBudget = 20000;
        bool countForcedMoves = true;
    };

    // Search, path figures and play-outs for one dealt board.
    static DealFigures SolveDeal(const SolverBoard& start, const Options& options, std::uint64_t seed);
    // True / false when the search settled it within `nodeBudget` boards, none otherwise.
    static std::optional<bool> Clearable(const SolverBoard& start, int nodeBudget);

    // A board of the level dealt as the game deals it (re-dealt until a pair connects, as the board
    // does), from `seed`; a fixed board is laid out as it is.
    static BoardTileData Deal(const LevelConfig& config, const BoardConfig& shape, std::uint64_t seed);
};

// A level's solver figures over several deals.
struct LevelSolverFigures {
    int deals = 0;
    int cleared = 0;     // deals the search cleared
    int noClearing = 0;  // deals proven to have no clearing
    int unknown = 0;     // deals the search could not settle within its budget
    double playoutClearShare = 0;
    double playoutStuckShare = 0;
    double playoutBombShare = 0;
    int fewestPairs = 0;  // over the cleared deals
    double meanPairs = 0;
    double forcedMoves = 0;  // mean per cleared deal
    double deadEnds = 0;     // mean per deal
};

LevelSolverFigures SolveLevel(int level, const LevelConfig& config, const BoardConfig& shape, int deals,
                              const LevelSolver::Options& options, int bombMatches = 5);

}  // namespace pf
