/*
 * Simulates matches on a dealt board and measures how hard the deal is. A position is a value that
 * carries its tiles, bombs, hammers, slide turn and random state, so the depth-first search can
 * copy it, play a move on the copy and drop it, and a replay from the same start gives the same
 * result. SolveLevel deals boards from seeds, wraps each in a SolverBoard and has SolveDeal search
 * for a clearing, replay it for statistics and run random play-outs. The draws inside a position
 * happen in a fixed order, so reordering them changes the figures.
 */
#include "board/level_solver.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace pf {
namespace {

// SplitMix64: the solver's own generator, so its deals and play-outs never touch the game's shared one
// and every figure is a pure function of its seed.
std::uint64_t Mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An n of zero gives 0 and leaves the state where it was, so it uses up no draw.
std::uint64_t Below(std::uint64_t& state, std::uint64_t n) { return n ? Mix(state) % n : 0; }

// Fisher-Yates from the front: slot i swaps with a slot from i to the end, so n items take n - 1
// draws. Writing the test as i + 1 < size keeps an empty list from wrapping below zero.
template <class T>
void ShuffleWith(std::vector<T>& list, std::uint64_t& state) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const std::size_t j = i + static_cast<std::size_t>(Below(state, list.size() - i));
        std::swap(list[i], list[j]);
    }
}

// Sorts the occupied cells by picture and stops at the first group that holds a joinable pair. The
// map's order is unspecified, which is harmless because just a yes or no comes out.
bool HasMove(const BoardTileData& board) {
    std::unordered_map<int, std::vector<GridPoint>> groups;
    for (int x = 0; x < board.GetWidth(); ++x)
        for (int y = 0; y < board.GetHeight(); ++y)
            if (const int id = board.GetTileData(x, y); id != BoardTileData::EmptyTileCode) groups[id].push_back({x, y});
    for (const auto& [id, cells] : groups)
        if (board.FindFirstMatch(cells)) return true;
    return false;
}

}  // namespace

// The order of letters in `sides` is the order of the slides, which Slide walks as a cycle. A
// negative boom counts as no bombs.
SolverRules SolverRules::ForLevel(int level, const LevelConfig& config, int bombMatches) {
    SolverRules rules;
    // The slide takes the sides in this order (up, down, left, right), as the play scene lists them.
    if (config.up) rules.sides += 'U';
    if (config.down) rules.sides += 'D';
    if (config.left) rules.sides += 'L';
    if (config.right) rules.sides += 'R';
    rules.bombs = std::max(0, config.boom);
    rules.bombMatches = bombMatches;
    static constexpr int kHammerLevels[] = {7, 8, 10, 12, 13, 15};
    // Above level 15 there are two hammers; up to it the table decides. Level 10 gets two, level
    // 11 none, level 16 two.
    const bool hammers = level > 15 || std::find(std::begin(kHammerLevels), std::end(kHammerLevels), level) !=
                                           std::end(kHammerLevels);
    rules.hammers = hammers ? 2 : 0;
    return rules;
}

// ---- the board ----

SolverBoard::SolverBoard(const BoardTileData& dealt, const SolverRules& r, std::uint64_t seed)
    : board(dealt), rules(r), random(seed) {
    const int w = board.GetWidth(), h = board.GetHeight();
    // A cell holds an index into `tiles`, or -1 when empty. Groups, bomb and hammers refer to
    // tiles by that index too, so a slide can move a tile without touching them.
    cells.assign(static_cast<std::size_t>(w * h), -1);
    // The deal pass meets the tiles column by column, bottom to top: that is the order of the groups
    // and of the tiles within a group, which the hammers' choice of targets follows.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int id = board.GetTileData(x, y);
            if (id == BoardTileData::EmptyTileCode) continue;
            Cell(x, y) = static_cast<int>(tiles.size());
            // The picture number is itself the index into `groups`, so the table grows to the
            // largest number met and may hold empty groups in between.
            if (id >= static_cast<int>(groups.size())) groups.resize(static_cast<std::size_t>(id) + 1);
            if (groups[static_cast<std::size_t>(id)].empty()) groupOrder.push_back(id);
            groups[static_cast<std::size_t>(id)].push_back(static_cast<int>(tiles.size()));
            tiles.push_back({x, y, id, true});
        }
    // A picture with a single tile can't be matched, so its group is emptied while the tile stays
    // on the board. Such a tile keeps the count above zero, and the board ends Stuck rather than
    // Cleared.
    for (auto& g : groups)
        if (g.size() < 2) g.clear();
    if (rules.hammers > 0) {
        std::vector<int> live;
        for (int id : groupOrder)
            if (!groups[static_cast<std::size_t>(id)].empty()) live.push_back(id);
        // Hammers land on different pictures: the live groups are shuffled and the first tile of
        // each of the leading ones is taken. With fewer live groups than hammers, the surplus is
        // dropped. This draw comes before the first bomb's.
        ShuffleWith(live, random);
        for (int i = 0; i < rules.hammers && i < static_cast<int>(live.size()); ++i)
            hammerTiles.push_back(groups[static_cast<std::size_t>(live[static_cast<std::size_t>(i)])].front());
    }
    bombsToPlace = rules.bombs;
    PlaceBomb();
    if (board.GetTileCount() == 0) outcome = Outcome::Cleared;
    else if (Moves().empty()) outcome = Outcome::Stuck;
}

std::uint64_t SolverBoard::Draw(std::uint64_t n) { return Below(random, n); }

// Tests each pair within a group once (i < j), so four tiles of one picture give up to six moves.
// The list is empty once the game is over, and callers rely on its order being the same for the
// same position.
std::vector<SolverMove> SolverBoard::Moves() const {
    std::vector<SolverMove> moves;
    if (outcome != Outcome::Playing) return moves;
    for (int id : groupOrder) {
        const std::vector<int>& g = groups[static_cast<std::size_t>(id)];
        for (std::size_t i = 0; i < g.size(); ++i)
            for (std::size_t j = i + 1; j < g.size(); ++j) {
                const Tile& a = tiles[static_cast<std::size_t>(g[i])];
                const Tile& b = tiles[static_cast<std::size_t>(g[j])];
                if (board.FindMatch(a.x, a.y, b.x, b.y)) moves.push_back({g[i], g[j]});
            }
    }
    return moves;
}

// Takes one tile off the board and brings group, cell, hammers and bomb into line. The group must
// shrink before PlaceBomb runs, or the new bomb could land on the tile just removed. With two
// tiles left, removing one empties the group, so the bomb can't go to its partner; with four,
// three remain and it can.
void SolverBoard::Remove(int index) {
    Tile& t = tiles[static_cast<std::size_t>(index)];
    if (!t.alive) return;
    t.alive = false;
    // As the board does: the group goes as soon as fewer than two of its tiles remain.
    std::vector<int>& g = groups[static_cast<std::size_t>(t.picture)];
    std::erase(g, index);
    if (g.size() < 2) g.clear();
    Cell(t.x, t.y) = -1;
    board.ClearTile(t.x, t.y);
    if (auto it = std::find(hammerTiles.begin(), hammerTiles.end(), index); it != hammerTiles.end()) {
        hammerTiles.erase(it);
        // The hammer is just noted here; StrikeHammers fires it after both tiles of the match are
        // gone.
        setOff.push_back(index);
    }
    // The next bomb comes the moment its tile goes, possibly onto the other tile of the same pair.
    if (index == bombTile) {
        // Cleared first, so that no bomb is left ticking if PlaceBomb finds none to place or no
        // live group.
        bombTile = -1;
        PlaceBomb();
    }
}

void SolverBoard::PlaceBomb() {
    if (bombsToPlace <= 0) return;
    std::vector<int> live;
    for (int id : groupOrder)
        if (!groups[static_cast<std::size_t>(id)].empty()) live.push_back(id);
    if (live.empty()) return;
    // Draws a group first and then a tile in it, so tiles of rare pictures are likelier targets:
    // with groups of two and four, a tile of the first has a chance of 1/4, one of the second 1/8.
    const std::vector<int>& g = groups[static_cast<std::size_t>(live[static_cast<std::size_t>(Draw(live.size()))])];
    bombTile = g[static_cast<std::size_t>(Draw(g.size()))];
    bombLeft = rules.bombMatches;
    --bombsToPlace;
}

void SolverBoard::StrikeHammers() {
    // Wave after wave: a strike that takes a tile with a hammer on it sets that hammer off next.
    while (!setOff.empty()) {
        // The size is kept and the list emptied before striking, because Remove adds newly
        // triggered hammers to the same list.
        const std::size_t wave = setOff.size();
        setOff.clear();
        for (std::size_t k = 0; k < wave; ++k) {
            std::vector<int> live;
            for (int id : groupOrder)
                if (!groups[static_cast<std::size_t>(id)].empty()) live.push_back(id);
            if (live.empty()) break;
            // A copy, since Remove erases from the group while its two tiles are being taken. Live
            // groups hold at least two tiles, so g[0] and g[1] exist; a strike needs no path
            // between them.
            const std::vector<int> g = groups[static_cast<std::size_t>(live[static_cast<std::size_t>(Draw(live.size()))])];
            Remove(g[0]);
            Remove(g[1]);
        }
    }
}

// Moves on to the next side and packs the board against it. With ten tiles or fewer nothing moves
// and the turn is not used up.
void SolverBoard::Slide() {
    if (rules.sides.empty() || board.GetTileCount() <= 10) return;
    ++sideIndex;
    const char side = rules.sides[static_cast<std::size_t>(sideIndex) % rules.sides.size()];
    const int w = board.GetWidth(), h = board.GetHeight();
    auto move = [&](int from, int tx, int ty) {
        Tile& t = tiles[static_cast<std::size_t>(from)];
        if (t.x == tx && t.y == ty) return;
        Cell(t.x, t.y) = -1;
        board.SetTileData(t.x, t.y, BoardTileData::EmptyTileCode);
        t.x = tx;
        t.y = ty;
        Cell(tx, ty) = from;
        board.SetTileData(tx, ty, t.picture);
    };
    // Each line is packed against the side, its tiles keeping their order.
    const bool alongRows = side == 'L' || side == 'R';
    const int lines = alongRows ? h : w;
    const int length = alongRows ? w : h;
    const bool towardsHigh = side == 'R' || side == 'U';
    for (int line = 0; line < lines; ++line) {
        // `next` is the free slot nearest the side. Scanning starts from that side, so a tile
        // moves into a slot already vacated or stays put. Sliding right on a line of five with
        // tiles at 1 and 3: 3 goes to 4, then 1 goes to 3.
        int next = towardsHigh ? length - 1 : 0;
        for (int k = 0; k < length; ++k) {
            const int pos = towardsHigh ? length - 1 - k : k;
            const int x = alongRows ? pos : line, y = alongRows ? line : pos;
            const int tile = Cell(x, y);
            if (tile < 0) continue;
            move(tile, alongRows ? next : line, alongRows ? line : next);
            next += towardsHigh ? -1 : 1;
        }
    }
}

// One full turn: remove the pair, tick the bomb, fire hammers, check for a cleared board, slide,
// check for moves. The last check must follow the slide, which can open or close paths.
void SolverBoard::Play(SolverMove m) {
    if (outcome != Outcome::Playing) return;
    const int bombBefore = bombTile;
    Remove(m.a);
    Remove(m.b);
    // A bomb that rode through this match without going has one match fewer left.
    if (bombTile >= 0 && bombTile == bombBefore && --bombLeft <= 0) {
        outcome = Outcome::Exploded;
        return;
    }
    StrikeHammers();
    if (board.GetTileCount() == 0) {
        outcome = Outcome::Cleared;
        return;
    }
    Slide();
    if (Moves().empty()) outcome = Outcome::Stuck;
}

// Identifies a position for the search's memo, so any new state that affects later play has to be
// fed in here. Leaving out the generator when nothing more will be drawn lets different move
// orders that reach the same position share one entry.
std::uint64_t SolverBoard::Key() const {
    // FNV-1a over the cells' pictures and the state of the pieces.
    std::uint64_t h = 1469598103934665603ull;
    auto feed = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (int x = 0; x < board.GetWidth(); ++x)
        for (int y = 0; y < board.GetHeight(); ++y) feed(static_cast<std::uint64_t>(board.GetTileData(x, y) + 2));
    feed(static_cast<std::uint64_t>(bombTile + 2));
    feed(static_cast<std::uint64_t>(bombLeft));
    feed(static_cast<std::uint64_t>(bombsToPlace));
    for (int t : hammerTiles) feed(static_cast<std::uint64_t>(t) + 1000);
    // Just the place in the cycle counts: with four sides, slides 1 and 5 leave the same future.
    feed(static_cast<std::uint64_t>(sideIndex % std::max<std::size_t>(1, rules.sides.size())));
    // Hammers and bombs still to come draw from the generator; without them its state does not matter.
    if (!hammerTiles.empty() || bombsToPlace > 0) feed(random);
    return h;
}

// ---- the search ----

namespace {

// Depth-first search with a memo of settled positions. The memo and `deadEnds` carry over between
// questions on one object, while the budget starts afresh for each.
class Search {
public:
    explicit Search(int budget) : budget(budget) {}

    // True / false when settled; none when the budget ran out on the way.
    std::optional<bool> Clearable(const SolverBoard& board, std::vector<SolverMove>* path) {
        opened = 0;
        exhausted = false;
        const bool found = Descend(board, path);
        if (found) return true;
        if (exhausted) return std::nullopt;
        return false;
    }
    int deadEnds = 0;

private:
    bool Descend(const SolverBoard& board, std::vector<SolverMove>* path) {
        switch (board.State()) {
            case SolverBoard::Outcome::Cleared: return true;
            case SolverBoard::Outcome::Stuck:
            case SolverBoard::Outcome::Exploded: return false;
            case SolverBoard::Outcome::Playing: break;
        }
        const std::uint64_t key = board.Key();
        // The memo stores a verdict but no moves, so a position known to be clearable is opened
        // again when the caller wants the path. A known failure is final either way.
        if (auto it = known.find(key); it != known.end() && (!it->second || !path)) return it->second;
        // Counts positions opened, not memo hits or finished games. With a budget of 100 the 101st
        // sets `exhausted`, and the search unwinds without recording the positions it was in.
        if (++opened > budget) {
            exhausted = true;
            return false;
        }
        std::vector<SolverMove> moves = board.Moves();
        // The pair under a ticking bomb first: most boards with a bomb are lost by waiting.
        if (const int bomb = board.BombTile(); bomb >= 0)
            std::stable_partition(moves.begin(), moves.end(),
                                  [bomb](const SolverMove& m) { return m.a == bomb || m.b == bomb; });
        for (const SolverMove& m : moves) {
            SolverBoard next = board;
            next.Play(m);
            if (Descend(next, path)) {
                known[key] = true;
                // The path is built backwards as the recursion returns, so each earlier move goes
                // in at the front. A failed branch leaves it untouched.
                if (path) path->insert(path->begin(), m);
                return true;
            }
            if (exhausted) return false;
        }
        // Settled only when nothing below was cut short by the budget.
        known[key] = false;
        ++deadEnds;
        return false;
    }

    int budget;
    int opened = 0;
    bool exhausted = false;
    std::unordered_map<std::uint64_t, bool> known;
};

}  // namespace

std::optional<bool> LevelSolver::Clearable(const SolverBoard& start, int nodeBudget) {
    Search search(nodeBudget);
    return search.Clearable(start, nullptr);
}

// Looks for a clearing, then replays it move by move to gather its figures, then runs the random
// play-outs whatever the verdict was. The pair and forced-move figures are filled in just for a
// Cleared verdict.
DealFigures LevelSolver::SolveDeal(const SolverBoard& start, const Options& options, std::uint64_t seed) {
    DealFigures f;
    Search search(options.nodeBudget);
    std::vector<SolverMove> path;
    const std::optional<bool> clearable = search.Clearable(start, &path);
    f.verdict = !clearable ? DealFigures::Verdict::Unknown
                : *clearable ? DealFigures::Verdict::Cleared
                             : DealFigures::Verdict::NoClearing;
    // Dead ends of the search for a clearing only; the forced-move questions below meet others.
    f.deadEnds = search.deadEnds;
    if (f.verdict == DealFigures::Verdict::Cleared) {
        f.clearing = path;
        f.fewestPairs = std::numeric_limits<int>::max();
        SolverBoard board = start;
        long total = 0;
        for (const SolverMove& m : path) {
            const std::vector<SolverMove> moves = board.Moves();
            const int pairs = static_cast<int>(moves.size());
            f.fewestPairs = std::min(f.fewestPairs, pairs);
            total += pairs;
            // Forced: among several moves, the one taken keeps a clearing and no other does (a board
            // with a single move offers no choice to get wrong).
            if (options.countForcedMoves && pairs > 1) {
                // Another clearing is looked
                // for with the same budget; an unsettled one is not counted as forced.
                bool other = false;
                for (const SolverMove& alt : moves) {
                    if (alt == m) continue;
                    SolverBoard next = board;
                    next.Play(alt);
                    const std::optional<bool> c = search.Clearable(next, nullptr);
                    // An unsettled answer counts as another way out, so a small budget can lower
                    // the forced count but not raise it.
                    if (!c || *c) {
                        other = true;
                        break;
                    }
                }
                f.forcedMoves += !other;
            }
            board.Play(m);
        }
        f.meanPairs = path.empty() ? 0 : static_cast<double>(total) / static_cast<double>(path.size());
        // The path is empty when the start is already cleared; this replaces the starting maximum,
        // which no move has lowered.
        if (path.empty()) f.fewestPairs = 0;
    }
    // One stream feeds the choices of all the play-outs, so they differ from each other, while
    // each board starts from the same state.
    std::uint64_t state = seed ^ 0x5DEECE66Dull;
    for (int p = 0; p < options.playouts; ++p) {
        SolverBoard board = start;
        while (board.State() == SolverBoard::Outcome::Playing) {
            const std::vector<SolverMove> moves = board.Moves();
            // The index is valid because a board still Playing has at least one move: the
            // constructor and Play set Stuck otherwise. Each move removes tiles, so the loop ends.
            board.Play(moves[static_cast<std::size_t>(Below(state, moves.size()))]);
        }
        ++f.playouts;
        f.playoutsCleared += board.State() == SolverBoard::Outcome::Cleared;
        f.playoutsStuck += board.State() == SolverBoard::Outcome::Stuck;
        f.playoutsExploded += board.State() == SolverBoard::Outcome::Exploded;
    }
    return f;
}

// Deals pictures in pairs over shuffled locations. `seed` is a copy that the shuffles advance, so
// a further attempt gives a new deal. After the last attempt the board is returned even if no pair
// connects.
BoardTileData LevelSolver::Deal(const LevelConfig& config, const BoardConfig& shape, std::uint64_t seed) {
    BoardTileData board;
    board.Initialize(config, shape);
    if (!board.CanShuffleOnInit()) return board;
    std::vector<GridPoint> locations = board.GetShuffleLocations();
    // At least one picture, so that the modulo below has a divisor.
    const int kind = std::max(1, board.GetKind());
    // The board re-deals until a pair connects; so does the solver, within reason.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        ShuffleWith(locations, seed);
        std::vector<int> pictures(static_cast<std::size_t>(kind));
        std::iota(pictures.begin(), pictures.end(), 0);
        ShuffleWith(pictures, seed);
        for (std::size_t k = 0; 2 * k + 1 < locations.size(); ++k) {
            // Pictures are handed out in turn: with three shuffled to 2, 0, 1 and ten locations,
            // the five pairs get 2, 0, 1, 2, 0.
            const int id = pictures[k % pictures.size()];
            board.SetTileData(locations[2 * k].x, locations[2 * k].y, id);
            board.SetTileData(locations[2 * k + 1].x, locations[2 * k + 1].y, id);
        }
        if (HasMove(board)) break;
    }
    return board;
}

LevelSolverFigures SolveLevel(int level, const LevelConfig& config, const BoardConfig& shape, int deals,
                              const LevelSolver::Options& options, int bombMatches) {
    LevelSolverFigures out;
    const SolverRules rules = SolverRules::ForLevel(level, config, bombMatches);
    long playouts = 0, cleared = 0, stuck = 0, exploded = 0;
    double meanPairs = 0, forced = 0, deadEnds = 0;
    out.fewestPairs = std::numeric_limits<int>::max();
    for (int d = 0; d < deals; ++d) {
        // Derived from level and deal number alone, so a rerun repeats the figures. The different
        // XOR constants below start the board and the play-outs from different states than the
        // deal.
        const std::uint64_t seed = static_cast<std::uint64_t>(level) * 0x100000001B3ull + static_cast<std::uint64_t>(d) * 0x9E37ull;
        const BoardTileData dealt = LevelSolver::Deal(config, shape, seed);
        const SolverBoard start(dealt, rules, seed ^ 0xA5A5A5A5ull);
        const DealFigures f = LevelSolver::SolveDeal(start, options, seed ^ 0x3C3C3C3Cull);
        ++out.deals;
        playouts += f.playouts;
        cleared += f.playoutsCleared;
        stuck += f.playoutsStuck;
        exploded += f.playoutsExploded;
        deadEnds += f.deadEnds;
        switch (f.verdict) {
            case DealFigures::Verdict::Cleared:
                ++out.cleared;
                out.fewestPairs = std::min(out.fewestPairs, f.fewestPairs);
                meanPairs += f.meanPairs;
                forced += f.forcedMoves;
                break;
            case DealFigures::Verdict::NoClearing: ++out.noClearing; break;
            case DealFigures::Verdict::Unknown: ++out.unknown; break;
        }
    }
    if (!out.cleared) out.fewestPairs = 0;
    // The means of pairs and forced moves are over cleared deals, dead ends over all deals. With
    // 10 deals of which 6 cleared, the first two divide by 6 and the last by 10.
    out.meanPairs = out.cleared ? meanPairs / out.cleared : 0;
    out.forcedMoves = out.cleared ? forced / out.cleared : 0;
    out.deadEnds = out.deals ? deadEnds / out.deals : 0;
    if (playouts) {
        out.playoutClearShare = static_cast<double>(cleared) / static_cast<double>(playouts);
        out.playoutStuckShare = static_cast<double>(stuck) / static_cast<double>(playouts);
        out.playoutBombShare = static_cast<double>(exploded) / static_cast<double>(playouts);
    }
    return out;
}

}  // namespace pf
