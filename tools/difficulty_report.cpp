// The designer's measure of the difficulty ramp, from two sides.
//
// Players: the self-playing driver, as a person (a median tap time with its spread, a search that takes
// longer on crowded boards with few pairs, slips, the hint when stuck), plays every level of a range in
// the real play scene over several seeds; per level and player the tool counts the tries it took to
// win, the losses by time and by bomb, the continues taken and the clock left at the win.
// Solver: the level's rules played on many deals without a clock: whether a deal can be cleared, how
// random play fares, how many pairs a clearing keeps in view, its forced moves and the dead ends met.
//
//   difficulty_report [--levels 2-300] [--players fast,median,slow] [--seeds 3] [--deals 12]
//                     [--max-tries 20] [-j 2] [--out DIR] [--title TEXT] [--before OLD.md] [--quiet]
//                     [--no-solver] [--note NOTE.md]
//
// --out DIR writes DIR/difficulty.md with its plot DIR/difficulty.png, and DIR/difficulty.json with one
// record per level and player, for other tools.
//
// A try ends with a win or with a loss: a time-out (the ask-continue offer, whatever the player
// answers) or a bomb. So tries per win = 1 + losses. A level not won within --max-tries tries (or in
// an hour of game time) is reported as not won and counted at --max-tries.
//
// Each level is played in a process of its own forked from a fresh start (a new play scene, player
// and driver), with the shared generator seeded from the seed and the level number: a level's figures
// depend only on the seed, the player and the level's own content, never on the range, the order or
// -j. Seeds and players run in parallel processes (-j), and so do the solver's levels.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "board/level_data_set.h"
#include "board/level_solver.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/text_cache.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/game_play_controller.h"
#include "popups/popup_system.h"
#include "tiles/game_play_state.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

// The three players the ramp is tuned against. Their pace is a person's: each tap log-normal around
// the median, a search for the next pair that grows with the tiles on the board and shrinks with the
// pairs in view, a share of wrong second taps, and the hint after a long search while one is owned.
// The median player's match costs about 2.6 s on a typical board, the fast one's 1.8 s, the slow one's
// 3.8 s; a slow search on a crowded board with two pairs left takes several times that.
struct NamedPlayer {
    // Matched against the names given to --players and looked up again by WriteTargets, which
    // leaves out the rows of a player it cannot find. Renaming one therefore drops its targets
    // from the report.
    const char* name;
    PlayerModel model;
};
// A player is carried through the tool as its index in this table: in Options, in LevelRun, in the
// result lines and as the key of Table. RunAll walks the chosen players backwards to start the
// slow one first, and the plot draws them in the same reverse order, so keep the entries sorted
// from fast to slow. A new entry joins the default set by itself, because main takes std::size of
// the table.
const NamedPlayer kPlayers[] = {
    {"fast", {.name = "fast", .medianTap = 0.9f, .spread = 0.30f, .mistakeShare = 0.02f, .hintAfter = 20.0f}},
    {"median", {.name = "median", .medianTap = 1.4f, .spread = 0.40f, .mistakeShare = 0.04f, .hintAfter = 15.0f}},
    {"slow", {.name = "slow", .medianTap = 2.0f, .spread = 0.50f, .mistakeShare = 0.06f, .hintAfter = 12.0f}},
};

// Matches a bomb's countdown lasts for the solver: the median player's matches in its 15 s.
constexpr int kSolverBombMatches = 5;

// Filled by main and read-only from then on. The forked workers get it through the copy of memory
// that fork gives them, so a new option needs no passing on.
struct Options {
    int firstLevel = 2;
    int lastLevel = 300;
    // After main has normalised it, sorted and without duplicates, but it may have gaps:
    // "30-60,97" leaves 61 to 96 unplayed. firstLevel and lastLevel are then its two ends.
    std::vector<int> levels;   // the levels played, within first..last
    std::vector<int> players;  // indexes into kPlayers
    std::vector<uint32_t> seeds{1, 2, 3};
    int deals = 12;
    bool solver = true;
    int maxTries = 20;
    int jobs = 2;
    std::string out;  // a folder
    std::string title = "Difficulty ramp";
    std::string before;  // an earlier report to link to, for comparison
    std::string note;    // a markdown file appended to the report: the designer's closing note
    bool quiet = false;
};

// One level played once to its win (or given up) by one player at one seed.
struct LevelRun {
    // The index into kPlayers.
    int player = 0;
    uint32_t seed = 0;
    int level = 0;
    bool won = false;
    int tries = 0;  // 1 + losses; --max-tries when not won
    int timeOuts = 0;
    int bombLosses = 0;
    int continues = 0;     // +30 s taken after a time-out
    int clock = 0;         // seconds on the level's clock, 0 when it has none
    int bombs = 0;         // bombs of the level
    // The value -1 also goes through the result file, and Tabulate uses it to keep such runs out
    // of the clock averages.
    float timeLeft = -1;   // seconds on the clock at the win, -1 without a clock or a win
    double seconds = 0;    // game time from the level's start to its end
    int mistakes = 0;
    int hints = 0;
};

// ---- playing ----

uint32_t LevelSeed(uint32_t seed, int level) {
    // Unsigned arithmetic, so a large seed wraps round instead of overflowing. Seed 1 at level 2
    // gives 1000003 + 2 * 7919 = 1015841. Changing the formula changes every figure, so reports
    // made before and after would no longer compare.
    return seed * 1000003u + static_cast<uint32_t>(level) * 7919u;
}

// Nothing in the game reports a result here: the run is read from outside while the engine steps.
// Time-outs come from the popup event, bomb losses and continues from polling after each step, and
// the win from the user's level number moving on. Call it in a process where nothing has been
// played yet, as Worker does, since it starts over only the progress, the preferences, the data
// folder, the generator and the scene.
LevelRun PlayLevel(Engine& engine, const fs::path& data, int player, uint32_t seed, int level, int maxTries) {
    LevelRun run;
    run.player = player;
    run.seed = seed;
    run.level = level;

    // A fresh player who has reached this level.
    UserData::Unload();
    // Progress and preferences held in memory are dropped before the folder is emptied, and
    // UserData::Load comes only after that, so it finds no progress file of an earlier level.
    PlayerPrefs::DeleteAll();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) fs::remove_all(entry.path(), ec);
    UserData::Load(false);
    // Set after Load, which would otherwise decide the level, and before the scene is loaded. The
    // loop below takes any later change of this number as the win.
    UserData::current->userStatus.level = level;
    // The shared generator is seeded before the scene loads, so that random draws made during
    // loading repeat too.
    Random::Seed(LevelSeed(seed, level));
    GamePlayState::Pause();
    if (!engine.Scenes().LoadSceneNow("GamePlayScene")) {
        std::fprintf(stderr, "difficulty_report: the play scene did not load\n");
        // Ends only the level's own child process. Worker sees the non-zero status, reports the
        // level as not finished and goes on with the next one.
        std::exit(2);
    }
    AutoPlayer* driver = AutoPlayer::Ensure();
    // The driver gets its own seed, different from the shared generator's but fixed by the same
    // seed and level, so its choices repeat from run to run.
    driver->SetModel(kPlayers[player].model, LevelSeed(seed, level) ^ 0x5bd1e995u);
    GamePlayController* controller = engine.FindObjectOfType<GamePlayController>();
    if (controller) {
        // A level without a running clock is recorded as 0, which TimeLeftShare later reads as
        // having no share to show.
        run.clock = controller->timeCount ? controller->levelConfig.time : 0;
        run.bombs = controller->levelConfig.boom;
    }

    // Declared outside the if so that the subscription lasts through the whole loop. It also comes
    // after run, which the handler captures by reference, so it is destroyed before run is.
    Subscription timeUps;
    if (PopupSystem* popups = PopupSystem::Instance())
        timeUps = popups->ShowPopupEvent().Subscribe([&run](PopupBase* popup) {
            // The offer itself is the loss, so it is counted when the popup shows and not when it
            // is answered.
            if (popup && popup->GetType() == PopupType::AskContinue) ++run.timeOuts;
        });
    // Bombs already counted for their present explosion. A bomb that stays exploded for 90 frames
    // is inserted on the first and adds one loss, not 90; once it reads as not exploded it is
    // taken out, so the same object can count again in a later try.
    std::set<const BombController*> exploded;
    const double start = Time::time();
    const double frame = 1.0 / 60.0;
    // In seconds of game time, not of real time: at 60 steps a second this allows about 216000
    // steps. It ends a run that neither wins nor loses.
    const double gameTimeCap = 3600;
    float lastClock = controller ? controller->remainingTime : 0;
    for (;;) {
        // A fixed step instead of the real time passed keeps a run independent of the machine's
        // speed and load.
        engine.Step(frame);
        for (BombController* bomb : engine.FindObjectsOfType<BombController>(true)) {
            if (!bomb->HasExploded()) exploded.erase(bomb);
            else if (exploded.insert(bomb).second) ++run.bombLosses;
        }
        // Tested before the limits below, so a win seen in the same step in which a limit is
        // reached still counts as a win.
        if (UserData::current && UserData::current->userStatus.level != level) {
            run.won = true;
            if (auto* c = engine.FindObjectOfType<GamePlayController>(); c && c->timeCount) run.timeLeft = c->remainingTime;
            break;
        }
        // A continue puts 30 s on a clock that stood at 0; a replay starts it again from the full time.
        if (auto* c = engine.FindObjectOfType<GamePlayController>(); c && c->timeCount) {
            // The jump is recognised between two steps: a clock at 0 that next reads 29.98 is a
            // continue, while one that next reads 120 is a replay and is left out by the upper
            // bound. The bounds around 30 leave room for time that passes before the clock is
            // read. As lastClock is then about 30, the next step does not count the same continue
            // again.
            if (lastClock <= 0.5f && c->remainingTime > 20 && c->remainingTime <= 30.5f) ++run.continues;
            lastClock = c->remainingTime;
        }
        // With the default of 20, the run is given up at the 20th loss, whatever mix of time-outs
        // and bombs made it.
        if (run.timeOuts + run.bombLosses >= maxTries || Time::time() - start > gameTimeCap) break;
    }
    run.seconds = Time::time() - start;
    // Two time-outs and one bomb before a win make 4 tries. A run given up counts as maxTries even
    // when the hour ended it after fewer losses, so it weighs on the averages as a hard level.
    run.tries = run.won ? 1 + run.timeOuts + run.bombLosses : maxTries;
    run.mistakes = driver->mistakes;
    run.hints = driver->hintsUsed;
    return run;
}

// Called in each worker process after the fork; the parent that collects the figures loads no
// assets. PF_ASSETS takes precedence over the source folder, and PF_VERBOSE turns the log on by
// merely being set, even to an empty value.
void SetUpResources() {
    if (const char* assets = std::getenv("PF_ASSETS")) Resources::SetRoot(assets);
    else Resources::SetRoot(Resources::SourceRoot());
    Log::SetStderr(std::getenv("PF_VERBOSE") != nullptr);
}

// One player and seed over the levels, in this process; results as text lines into `resultFile`.
void Worker(const Options& o, int player, uint32_t seed, const fs::path& resultFile) {
    // The process id keeps workers running side by side out of each other's folders. The path is
    // worked out before the levels are forked, so the level children use their worker's folder and
    // not one named after their own id.
    const fs::path data = fs::temp_directory_path() / ("pairflow-difficulty-" + std::to_string(getpid()));
    std::error_code ec;
    // A folder left by an earlier process that had the same id would otherwise bring its files
    // into this run.
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    DataDir::Set(data / "");  // the player's file name is appended to this text as it is
    SetUpResources();

    {
        // The inner scope destroys the engine before the user data and preferences are unloaded
        // and the folder is deleted below.
        Engine engine(EngineConfig{});
        RegisterGameScenes(engine.Scenes());
        // The play scene loaded once here warms the art and fonts every level would otherwise make
        // again; nothing is played.
        UserData::Load(false);
        GamePlayState::Pause();
        engine.Scenes().LoadSceneNow("GamePlayScene");
        // Each level in a child of this process, forked before anything has been played: the ad
        // manager's timers, the game clock and every other static start where a fresh run starts,
        // so a level plays the same whatever was played before it.
        for (int level : o.levels) {
            // Output still buffered at the fork would be copied into the child and written a
            // second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                const LevelRun r = PlayLevel(engine, data, player, seed, level, o.maxTries);
                // Appending is enough without a lock: the file belongs to one player and seed, and
                // the worker waits for each level before starting the next. The fields must keep
                // the order in which ReadRuns reads them, and won is written as 0 or 1 because
                // that is what reading a bool accepts. A line that cannot be written is missed
                // later by main's count of runs.
                if (FILE* out = std::fopen(resultFile.string().c_str(), "a")) {
                    std::fprintf(out, "%d %u %d %d %d %d %d %d %d %d %g %g %d %d\n", r.player, r.seed, r.level,
                                 r.won ? 1 : 0, r.tries, r.timeOuts, r.bombLosses, r.continues, r.clock, r.bombs,
                                 r.timeLeft, r.seconds, r.mistakes, r.hints);
                    std::fclose(out);
                }
                if (!o.quiet)
                    std::fprintf(stderr, "  %s seed %u level %d: %s in %d tries (%d time-outs, %d bombs)\n",
                                 kPlayers[player].name, seed, level, r.won ? "won" : "NOT WON", r.tries, r.timeOuts,
                                 r.bombLosses);
                // _exit does not flush the standard streams, so that is done by hand. It also
                // skips destructors and exit handlers, which leaves the worker's engine and folder
                // to the worker itself.
                std::fflush(nullptr);
                _exit(0);
            }
            int status = 0;
            // A failed fork is tested first, because waitpid with -1 would wait for any child
            // instead. One level that fails does not stop the others, and the worker still exits
            // with 0; the missing result line is what makes main return 1.
            if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::fprintf(stderr, "difficulty_report: level %d (%s, seed %u) did not finish\n", level,
                             kPlayers[player].name, seed);
        }
    }
    // Comes after the last child has ended, as the children play in this folder.
    UserData::Unload();
    PlayerPrefs::Unload();
    fs::remove_all(data, ec);
}

// The solver over every `stride`-th level from `offset`, in this process.
void SolverWorker(const Options& o, std::size_t offset, std::size_t stride, const fs::path& resultFile) {
    // Needs neither an engine nor a data folder: the solver works on the level texts alone.
    SetUpResources();
    auto text = Resources::LoadText("Text/Levels");
    // Without a usable level list this share has no figures at all. The non-zero status sets
    // failed in RunAll, which then prints that the figures are incomplete.
    if (!text) _exit(1);
    LevelDataSet set(*text, "Text/Levels");
    if (!set.IsListValid()) _exit(1);
    // Taking turns instead of cutting the list into blocks gives each share early and late levels
    // alike. With two shares and levels 2 to 7, share 0 solves 2, 4 and 6, and share 1 solves 3, 5
    // and 7.
    for (std::size_t i = offset; i < o.levels.size(); i += stride) {
        const int level = o.levels[i];
        auto config = set.GetLevelConfig(level);
        auto board = set.GetBoardData(level);
        // A level skipped here gets no record, so main finds fewer solver levels than levels asked
        // for and returns 1.
        if (!config || !board) continue;
        const LevelSolverFigures f =
            SolveLevel(level, **config, *board, o.deals, LevelSolver::Options{}, kSolverBombMatches);
        // Opened and closed for every level, so the levels already solved are in the file if the
        // process dies later. The field order must match ReadSolver.
        if (FILE* out = std::fopen(resultFile.string().c_str(), "a")) {
            std::fprintf(out, "%d %d %d %d %d %.6f %.6f %.6f %d %.6f %.6f %.6f\n", level, f.deals, f.cleared,
                         f.noClearing, f.unknown, f.playoutClearShare, f.playoutStuckShare, f.playoutBombShare,
                         f.fewestPairs, f.meanPairs, f.forcedMoves, f.deadEnds);
            std::fclose(out);
        }
    }
}

// A file that was never created reads as an empty list, so a worker that died early adds nothing
// instead of stopping the report.
std::vector<LevelRun> ReadRuns(const fs::path& file) {
    std::vector<LevelRun> runs;
    std::ifstream in(file);
    LevelRun r;
    // A run is kept only when all 14 fields were read. A last line cut short is dropped, and
    // reading stops at the first field that does not parse.
    while (in >> r.player >> r.seed >> r.level >> r.won >> r.tries >> r.timeOuts >> r.bombLosses >> r.continues >>
           r.clock >> r.bombs >> r.timeLeft >> r.seconds >> r.mistakes >> r.hints)
        runs.push_back(r);
    return runs;
}

// Keyed by level, so the shares can be merged in any order and come out sorted.
std::map<int, LevelSolverFigures> ReadSolver(const fs::path& file) {
    std::map<int, LevelSolverFigures> out;
    std::ifstream in(file);
    int level = 0;
    LevelSolverFigures f;
    while (in >> level >> f.deals >> f.cleared >> f.noClearing >> f.unknown >> f.playoutClearShare >>
           f.playoutStuckShare >> f.playoutBombShare >> f.fewestPairs >> f.meanPairs >> f.forcedMoves >> f.deadEnds)
        out[level] = f;
    return out;
}

// The runs stand in the order of the jobs, not of the levels; Tabulate does the sorting.
struct Results {
    std::vector<LevelRun> runs;
    std::map<int, LevelSolverFigures> solver;
};

// Every player and seed, and every share of the solver's levels, in its own process, at most `jobs`
// at a time.
Results RunAll(const Options& o) {
    struct Job {
        int player;  // -1: a share of the solver's levels
        // For a share of the solver this holds the number of the share, which SolverWorker takes
        // as its offset.
        uint32_t seed;
        fs::path file;
    };
    std::vector<Job> jobs;
    // Only text files pass from the workers back to this process, since memory changed in a forked
    // child is not seen here.
    const fs::path dir = fs::temp_directory_path() / ("pairflow-difficulty-runs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Slow players take longest: start them first so the last process to finish is a short one.
    for (auto it = o.players.rbegin(); it != o.players.rend(); ++it)
        for (uint32_t seed : o.seeds)
            jobs.push_back({*it, seed, dir / ("player" + std::to_string(*it) + "-seed" + std::to_string(seed) + ".txt")});
    // As many solver shares as parallel processes, and at least one even with -j 0. With the
    // defaults that makes 3 players * 3 seeds + 2 shares = 11 jobs.
    const std::size_t solverShares = o.solver ? static_cast<std::size_t>(std::max(1, o.jobs)) : 0;
    for (std::size_t k = 0; k < solverShares; ++k)
        jobs.push_back({-1, static_cast<uint32_t>(k), dir / ("solver" + std::to_string(k) + ".txt")});

    std::size_t next = 0;
    int running = 0;
    bool failed = false;
    while (next < jobs.size() || running > 0) {
        // Free places are filled first; the wait below is reached only when the limit is met or no
        // job is left to start.
        if (next < jobs.size() && running < std::max(1, o.jobs)) {
            // The reference stays valid because the list is complete before the first job starts.
            const Job& job = jobs[next++];
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                // The job's file name and settings are already in the child's copy of memory, so
                // nothing has to be sent to it.
                if (job.player < 0) SolverWorker(o, job.seed, solverShares, job.file);
                else Worker(o, job.player, job.seed, job.file);
                std::fflush(nullptr);
                // The child must end here. Returning would let it carry on with this loop and
                // start jobs of its own.
                _exit(0);
            }
            if (pid < 0) {
                std::perror("fork");
                failed = true;
                break;
            }
            ++running;
            continue;
        }
        int status = 0;
        // Waits for whichever child ends first, which frees one place for the next job.
        if (wait(&status) > 0) {
            --running;
            // A worker killed by a signal has no exit code, so both conditions are needed to
            // notice a crash.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
        }
    }
    Results results;
    // Read in the order of the jobs and not of their ending, so the merged list does not depend on
    // which process was quicker.
    for (const Job& job : jobs) {
        if (job.player < 0) {
            for (auto& [level, f] : ReadSolver(job.file)) results.solver[level] = f;
        } else {
            auto part = ReadRuns(job.file);
            results.runs.insert(results.runs.end(), part.begin(), part.end());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Only a message: the exit status comes from main, which counts the results that arrived.
    if (failed) std::fprintf(stderr, "difficulty_report: a worker failed; the figures are incomplete\n");
    return results;
}

// ---- figures ----

// One level for one player, over the seeds.
struct LevelFigures {
    // Sums over the runs of the level, except maxTries, which is the worst single run, and clock
    // and bombs, which describe the level itself.
    int runs = 0;
    int wins = 0;
    int tries = 0;
    int maxTries = 0;
    int timeOuts = 0;
    int bombLosses = 0;
    int continues = 0;
    int runsWithContinue = 0;
    int clock = 0;
    int bombs = 0;
    double timeLeft = 0;  // summed over timed wins
    int timedWins = 0;
    int mistakes = 0;
    int hints = 0;
    // Tries of 1, 2 and 1 average 1.33. Runs that were not won take part with the --max-tries
    // figure they were given.
    double AvgTries() const { return runs ? static_cast<double>(tries) / runs : 0; }
    // Share of the clock left at a win, -1 without one.
    double TimeLeftShare() const { return timedWins && clock > 0 ? timeLeft / timedWins / clock : -1; }
    // Counts runs and not continues, so a run that took three of them weighs no more than a run
    // that took one.
    double ContinueShare() const { return runs ? static_cast<double>(runsWithContinue) / runs : 0; }
};

using Table = std::map<int, std::map<int, LevelFigures>>;  // player → level → figures

// The first run of a player and level creates a zeroed entry through operator[]. Both maps are
// sorted, and the plot's lines and the report's rows rely on that order.
Table Tabulate(const std::vector<LevelRun>& runs) {
    Table t;
    for (const LevelRun& r : runs) {
        LevelFigures& f = t[r.player][r.level];
        ++f.runs;
        f.wins += r.won;
        f.tries += r.tries;
        f.maxTries = std::max(f.maxTries, r.tries);
        f.timeOuts += r.timeOuts;
        f.bombLosses += r.bombLosses;
        f.continues += r.continues;
        f.runsWithContinue += r.continues > 0;
        f.clock = r.clock;
        f.bombs = r.bombs;
        f.mistakes += r.mistakes;
        f.hints += r.hints;
        // Wins on levels without a clock carry -1 and stay out, so the sum and timedWins always
        // belong together.
        if (r.won && r.timeLeft >= 0) {
            f.timeLeft += r.timeLeft;
            ++f.timedWins;
        }
    }
    return t;
}

// Figures over a set of levels for one player.
struct Summary {
    int levels = 0;
    int levelsWonEverySeed = 0;
    int levelsFirstTry = 0;  // won at the first try on every seed
    // The highest average over the seeds, while levelsMaxTriesOver5 looks at single runs: tries of
    // 1, 1 and 7 average 3 and still count there.
    double maxAvgTries = 0;
    int worstLevel = 0;
    double avgTries = 0;
    int timeOuts = 0;
    int bombLosses = 0;
    int continues = 0;
    // Always a whole number; it is a double so that it can be divided by the number of levels
    // without a cast.
    double levelsWithContinue = 0;  // levels where most runs took a continue
    double timeLeft = -1;           // mean share of the clock left at a win
    int levelsMaxTriesOver5 = 0;
};

// Both ends are included, and levels without figures are passed over and not counted as zero. Each
// level weighs the same, whatever its number of runs. For an empty range the averages stay 0 and
// timeLeft stays -1.
Summary Summarise(const std::map<int, LevelFigures>& levels, int a, int b) {
    Summary s;
    double left = 0;
    int timed = 0;
    for (const auto& [level, f] : levels) {
        if (level < a || level > b) continue;
        ++s.levels;
        s.levelsWonEverySeed += f.wins == f.runs;
        // Every run adds at least one try, so the two sums are equal only when each run took
        // exactly one.
        s.levelsFirstTry += f.tries == f.runs;
        // The strict comparison keeps the lowest level on a tie, as the map is walked upwards.
        if (f.AvgTries() > s.maxAvgTries) {
            s.maxAvgTries = f.AvgTries();
            s.worstLevel = level;
        }
        s.avgTries += f.AvgTries();
        s.timeOuts += f.timeOuts;
        s.bombLosses += f.bombLosses;
        s.continues += f.continues;
        // More than half: 2 of 3 seeds count, 1 of 2 does not.
        s.levelsWithContinue += f.ContinueShare() > 0.5;
        s.levelsMaxTriesOver5 += f.maxTries > 5;
        // Levels without a timed win have their own divisor, since counting them as 0 would make
        // the clock look tighter than it was.
        if (f.TimeLeftShare() >= 0) {
            left += f.TimeLeftShare();
            ++timed;
        }
    }
    if (s.levels) s.avgTries /= s.levels;
    if (timed) s.timeLeft = left / timed;
    return s;
}

// The deal counts are totals over the levels, while the doubles become means per level once
// SummariseSolver has divided them.
struct SolverSummary {
    int levels = 0, deals = 0, cleared = 0, noClearing = 0, unknown = 0;
    double clearShare = 0, stuckShare = 0, bombShare = 0, meanPairs = 0, forced = 0, deadEnds = 0;
    // Starts above any real count so that the first level's figure replaces it; SummariseSolver
    // turns it into 0 when none did.
    int fewestPairs = 1 << 30;
};

SolverSummary SummariseSolver(const std::map<int, LevelSolverFigures>& solver, int a, int b) {
    SolverSummary s;
    for (const auto& [level, f] : solver) {
        if (level < a || level > b) continue;
        ++s.levels;
        s.deals += f.deals;
        s.cleared += f.cleared;
        s.noClearing += f.noClearing;
        s.unknown += f.unknown;
        s.clearShare += f.playoutClearShare;
        s.stuckShare += f.playoutStuckShare;
        s.bombShare += f.playoutBombShare;
        s.meanPairs += f.meanPairs;
        s.forced += f.forcedMoves;
        s.deadEnds += f.deadEnds;
        // A level where no deal was cleared is left out, because the figure describes what a
        // clearing keeps in view.
        if (f.cleared) s.fewestPairs = std::min(s.fewestPairs, f.fewestPairs);
    }
    if (s.levels) {
        s.clearShare /= s.levels;
        s.stuckShare /= s.levels;
        s.bombShare /= s.levels;
        s.meanPairs /= s.levels;
        s.forced /= s.levels;
        s.deadEnds /= s.levels;
    }
    // The shift binds tighter than the comparison, so this compares with the starting value 1 <<
    // 30.
    if (s.fewestPairs == 1 << 30) s.fewestPairs = 0;
    return s;
}

// snprintf cuts a text too long for the buffer and still terminates it, so an extreme value is
// shortened instead of overrunning.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A negative share means there is no figure, which differs from 0%. A share of 0.256 prints as
// 26%.
std::string Percent(double share) { return share < 0 ? "—" : Fixed(share * 100, 0) + "%"; }

// Prints a row for every level asked for, also when no result came back; clock and bombs then show
// 0. An exclamation mark after the average marks a level that was not won on every seed.
void PrintLevels(const Table& t, const std::map<int, LevelSolverFigures>& solver, const Options& o) {
    std::printf("level clock bombs");
    for (const auto& [player, levels] : t) std::printf(" | %s: tries max t-out bomb cont left", kPlayers[player].name);
    if (!solver.empty()) std::printf(" | solver: cleared random fewest mean forced dead");
    std::printf("\n");
    for (int level : o.levels) {
        // Clock and bombs belong to the level, so they can be taken from whichever player has
        // figures for it.
        const LevelFigures* any = nullptr;
        for (const auto& [player, levels] : t)
            if (auto it = levels.find(level); it != levels.end()) any = &it->second;
        std::printf("%5d %5d %5d", level, any ? any->clock : 0, any ? any->bombs : 0);
        for (const auto& [player, levels] : t) {
            auto it = levels.find(level);
            if (it == levels.end()) continue;
            const LevelFigures& f = it->second;
            std::printf(" | %10.2f%s %3d %5d %4d %4d %4s", f.AvgTries(), f.wins < f.runs ? "!" : " ", f.maxTries,
                        f.timeOuts, f.bombLosses, f.continues, Percent(f.TimeLeftShare()).c_str());
        }
        if (auto it = solver.find(level); it != solver.end()) {
            const LevelSolverFigures& f = it->second;
            std::printf(" | %3d/%-3d %5s %3d %5.1f %5.1f %5.1f", f.cleared, f.deals, Percent(f.playoutClearShare).c_str(),
                        f.fewestPairs, f.meanPairs, f.forcedMoves, f.deadEnds);
        }
        std::printf("\n");
    }
}

// ---- the plot ----

struct Rgb {
    Uint8 r, g, b;
};
// Chosen by the player's index modulo 5, so a sixth player would share the first one's colour;
// change the modulus in WritePlot along with this list.
const Rgb kPlayerColours[] = {{40, 150, 70}, {40, 100, 200}, {210, 70, 50}, {150, 80, 180}, {200, 150, 30}};

void DrawText(SDL_Surface* target, const std::string& text, int x, int y, Rgb colour, int size = 13,
              bool alignRight = false) {
    // A missing font or a failed rendering only leaves the label out; the plot is still written.
    TTF_Font* font = Fonts::Get(Fonts::Face::Regular, size);
    if (!font || text.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!s) return;
    // With alignRight, x is the right edge: a text 20 pixels wide at x = 54 starts at 34.
    SDL_Rect at{alignRight ? x - s->w : x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, target, &at);
    SDL_FreeSurface(s);
}

// Three panels sharing the level axis: tries per win (average over the seeds), the share of the clock
// left at a win, one line per player, and the share of random play-outs the solver saw clear a deal.
bool WritePlot(const Table& t, const std::map<int, LevelSolverFigures>& solver, const Options& o, const fs::path& file) {
    const int W = 900, H = 800;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // Draws into the surface in memory, so the plot needs neither a window nor a display.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);

    const int left = 60, right = W - 20;
    struct Panel {
        int top, bottom;
        double yMax;
        double step;
    };
    // The axis reaches at least 3, so a range won almost without losses is not blown up to look
    // dramatic.
    double maxTries = 3;
    for (const auto& [player, levels] : t)
        for (const auto& [level, f] : levels) maxTries = std::max(maxTries, f.AvgTries());
    // Rounded up to a whole try, so 3.33 gives an axis to 4, and held at --max-tries, which no
    // average exceeds unless a win followed that many losses.
    maxTries = std::min<double>(std::ceil(maxTries), o.maxTries);
    const double triesStep = maxTries <= 6 ? 1 : maxTries <= 12 ? 2 : 5;
    const Panel tries{40, 340, maxTries, triesStep};
    const Panel share{400, 560, 1.0, 0.25};
    const Panel random{620, 760, 1.0, 0.25};
    // At least one level wide, so that a report on a single level does not divide by zero in X.
    const double x0 = o.firstLevel, x1 = std::max(o.lastLevel, o.firstLevel + 1);
    // For levels 2 to 300, level 151 lies at 60 + 149 / 298 * 820 = 470, the middle of the panel.
    auto X = [&](double level) { return static_cast<int>(left + (level - x0) / (x1 - x0) * (right - left)); };
    auto Y = [](const Panel& p, double v) {
        // Clamped so that a value beyond the axis is drawn on the panel's edge and not into its
        // neighbour. On the tries panel with an axis to 3, a value of 1 lies at 340 - 1 / 3 * 300
        // = 240.
        v = std::clamp(v, 0.0, p.yMax);
        return static_cast<int>(p.bottom - v / p.yMax * (p.bottom - p.top));
    };

    // Grids first, lines over them, text last (drawn straight into the surface once the renderer is done).
    std::vector<std::tuple<std::string, int, int, Rgb, int, bool>> labels;
    const Rgb ink{60, 60, 60};
    for (const Panel* p : {&tries, &share, &random}) {
        // The small margin keeps the top grid line should the sum of the steps drift. The present
        // steps of 1, 2, 5 and 0.25 add up exactly; a step such as 0.1 would not.
        for (double v = 0; v <= p->yMax + 1e-9; v += p->step) {
            SDL_SetRenderDrawColor(r, 225, 225, 225, 255);
            SDL_RenderDrawLine(r, left, Y(*p, v), right, Y(*p, v));
            labels.emplace_back(p == &tries ? Fixed(v, 0) : Fixed(v * 100, 0) + "%", left - 6, Y(*p, v) - 8, ink, 12, true);
        }
        const int levelStep = (x1 - x0) > 150 ? 25 : (x1 - x0) > 60 ? 10 : 5;
        // Starts at the first multiple of the step inside the range: from level 2 with a step of
        // 25, (2 + 24) / 25 * 25 = 25.
        for (int level = (static_cast<int>(x0) + levelStep - 1) / levelStep * levelStep; level <= x1; level += levelStep) {
            SDL_SetRenderDrawColor(r, 235, 235, 235, 255);
            SDL_RenderDrawLine(r, X(level), p->top, X(level), p->bottom);
            labels.emplace_back(std::to_string(level), X(level) - 8, p->bottom + 4, ink, 12, false);
        }
        SDL_SetRenderDrawColor(r, 120, 120, 120, 255);
        SDL_RenderDrawLine(r, left, p->bottom, right, p->bottom);
        SDL_RenderDrawLine(r, left, p->top, left, p->bottom);
    }
    labels.emplace_back(o.title + ": tries per win (average over " + std::to_string(o.seeds.size()) + " seeds)", left,
                        12, Rgb{20, 20, 20}, 15, false);
    labels.emplace_back("clock left at the win", left, share.top - 24, Rgb{20, 20, 20}, 15, false);
    labels.emplace_back("solver: random play-outs that clear the deal", left, random.top - 24, Rgb{20, 20, 20}, 15,
                        false);
    labels.emplace_back("level", right, random.bottom + 20, ink, 12, true);

    // Uses the colour last set on the renderer, so the caller sets it first. A negative value
    // breaks the line, and the first point after a break is drawn as a dot, which keeps a level
    // between two gaps visible. Levels that are simply absent are bridged.
    auto drawLine = [&](const Panel& p, const std::vector<std::pair<int, double>>& points, int thickness) {
        bool havePrev = false;
        int px = 0, py = 0;
        for (const auto& [level, v] : points) {
            if (v < 0) {
                havePrev = false;
                continue;
            }
            const int x = X(level), y = Y(p, v);
            // A thick line is made of copies shifted up and down: a thickness of 4 draws them at
            // offsets -2, -1, 0 and 1.
            if (havePrev)
                for (int d = 0; d < thickness; ++d) SDL_RenderDrawLine(r, px, py + d - thickness / 2, x, y + d - thickness / 2);
            else
                SDL_RenderDrawPoint(r, x, y);
            px = x;
            py = y;
            havePrev = true;
        }
    };
    // Slow players first and thickest, so a quicker player drawn over the same figures still shows.
    int shown = 0;
    // shown counts the players drawn so far and sets both the thickness and the place in the
    // legend.
    for (auto it = t.rbegin(); it != t.rend(); ++it, ++shown) {
        const auto& [player, levels] = *it;
        const Rgb c = kPlayerColours[player % 5];
        // With three players this gives 6, 4 and 2 pixels.
        const int thickness = 2 + 2 * (static_cast<int>(t.size()) - 1 - shown);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        std::vector<std::pair<int, double>> triesLine, shareLine;
        for (const auto& [level, f] : levels) {
            triesLine.push_back({level, f.AvgTries()});
            shareLine.push_back({level, f.TimeLeftShare()});
        }
        drawLine(tries, triesLine, thickness);
        drawLine(share, shareLine, thickness);
        // The legend sits on the middle panel's title line, where nothing is drawn.
        const int lx = right - 110 * (shown + 1);
        // Filled in the player's colour, which is still set because drawLine does not change it.
        // Each player takes 110 pixels, leftwards from the right edge: 770, 660, 550.
        SDL_Rect swatch{lx, share.top - 16, 18, 4};
        SDL_RenderFillRect(r, &swatch);
        labels.emplace_back(kPlayers[player].name, lx + 22, share.top - 23, c, 13, false);
    }
    std::vector<std::pair<int, double>> randomLine;
    for (const auto& [level, f] : solver) randomLine.push_back({level, f.playoutClearShare});
    SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
    drawLine(random, randomLine, 2);
    // The renderer may hold its drawing back in a batch. It has to reach the surface before the
    // labels are blitted there directly, or lines could be missing from the picture or cover the
    // text.
    SDL_RenderFlush(r);
    for (const auto& [text, x, y, colour, size, alignRight] : labels) DrawText(surface, text, x, y, colour, size, alignRight);
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok;
}

// ---- the JSON records ----

bool WriteJson(const Table& t, const std::map<int, LevelSolverFigures>& solver, const Options& o, const fs::path& file) {
    // The ordered kind writes keys in the order they are added here, so two reports can be
    // compared line by line.
    nlohmann::ordered_json root;
    root["seeds"] = o.seeds.size();
    // A 0 tells the reader of the file that the solver was not run.
    root["deals"] = o.solver ? o.deals : 0;
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (int p : o.players) {
        const PlayerModel& m = kPlayers[p].model;
        players.push_back({{"name", m.name},
                           {"medianTap", m.medianTap},
                           {"spread", m.spread},
                           {"mistakeShare", m.mistakeShare},
                           {"hintAfter", m.hintAfter}});
    }
    root["players"] = players;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (int level : o.levels) {
        // Stays null when the solver has no figures for the level, and the checks below use that
        // to leave the key out.
        nlohmann::ordered_json solverRecord;
        if (auto it = solver.find(level); it != solver.end()) {
            const LevelSolverFigures& f = it->second;
            solverRecord = {{"deals", f.deals},
                            {"cleared", f.cleared},
                            {"noClearing", f.noClearing},
                            {"unknown", f.unknown},
                            {"randomClearShare", f.playoutClearShare},
                            {"randomStuckShare", f.playoutStuckShare},
                            {"randomBombShare", f.playoutBombShare},
                            {"fewestPairs", f.fewestPairs},
                            {"meanPairs", f.meanPairs},
                            {"forcedMoves", f.forcedMoves},
                            {"deadEnds", f.deadEnds}};
        }
        for (const auto& [player, levels] : t) {
            auto it = levels.find(level);
            if (it == levels.end()) continue;
            const LevelFigures& f = it->second;
            // clockLeft is written as -1 when there is no timed win, so a tool reading the file
            // has to test for it before averaging.
            nlohmann::ordered_json record{{"level", level},
                                          {"player", kPlayers[player].name},
                                          {"clock", f.clock},
                                          {"bombs", f.bombs},
                                          {"runs", f.runs},
                                          {"wins", f.wins},
                                          {"triesPerWin", f.AvgTries()},
                                          {"maxTries", f.maxTries},
                                          {"lossesByTime", f.timeOuts},
                                          {"lossesByBomb", f.bombLosses},
                                          {"continues", f.continues},
                                          {"clockLeft", f.TimeLeftShare()},
                                          {"mistakes", f.mistakes},
                                          {"hints", f.hints}};
            // Repeated in the record of each player, so that every record can be read by itself.
            if (!solverRecord.is_null()) record["solver"] = solverRecord;
            records.push_back(record);
        }
        // With an empty player list there is no record to attach the solver's figures to, so the
        // level gets one of its own.
        if (t.empty() && !solverRecord.is_null()) records.push_back({{"level", level}, {"solver", solverRecord}});
    }
    root["levels"] = records;
    std::ofstream out(file);
    out << root.dump(1) << "\n";
    // Flushed before the test below, so that a write failing only at the end, on a full disk for
    // instance, is still reported.
    out.flush();
    return static_cast<bool>(out);
}

// ---- the markdown report ----

std::string RangeText(int a, int b) { return std::to_string(a) + "–" + std::to_string(b); }

// The bands of 25 levels the report and the targets read, clipped to the range played.
std::vector<std::pair<int, int>> Bands(const Options& o) {
    std::vector<std::pair<int, int>> bands;
    const int band = 25;
    // The bands keep to fixed borders whatever the range starts with: 2 to 60 gives 2–25, 26–50
    // and 51–60. After the first, each band starts one past a multiple of 25.
    for (int a = o.firstLevel; a <= o.lastLevel; a = (a - 1) / band * band + band + 1)
        bands.push_back({a, std::min(o.lastLevel, (a - 1) / band * band + band)});
    return bands;
}

// The ramp's targets, each with its figure. "Late" is the last 100 levels of the range.
void WriteTargets(std::ostream& out, const Table& t, const std::map<int, LevelSolverFigures>& solver, const Options& o) {
    // Returns null for a player who was not played, and the rows of that player's targets are then
    // left out instead of being judged on nothing.
    auto find = [&](const char* name) -> const std::map<int, LevelFigures>* {
        for (const auto& [player, levels] : t)
            if (std::string(kPlayers[player].name) == name) return &levels;
        return nullptr;
    };
    // For 2 to 300 this is 201; a range of fewer than 100 levels is late from its first level.
    const int lateFrom = std::max(o.firstLevel, o.lastLevel - 99);
    // Never empty, since main sets the range from a non-empty list of levels; front and back below
    // depend on that.
    const auto bands = Bands(o);
    auto verdict = [](bool met) { return met ? "met" : "missed"; };
    out << "\n## Targets\n\n| target | figure | |\n|---|---|---|\n";
    if (const auto* fast = find("fast")) {
        const Summary all = Summarise(*fast, o.firstLevel, o.lastLevel);
        const Summary first = Summarise(*fast, bands.front().first, bands.front().second);
        const Summary last = Summarise(*fast, bands.back().first, bands.back().second);
        // Whole-number form of 95 percent: of 299 levels, 285 must be won at the first try,
        // because 284 * 100 is below 299 * 95 = 28405.
        const bool nearlyAll = all.levelsFirstTry * 100 >= all.levels * 95;
        out << "| fast: nearly every level won at the first try, with a shrinking margin | " << all.levelsFirstTry
            << " of " << all.levels << " levels at the first try on every seed; clock left " << Percent(first.timeLeft)
            << " in " << RangeText(bands.front().first, bands.front().second) << ", " << Percent(last.timeLeft) << " in "
            << RangeText(bands.back().first, bands.back().second) << " | "
            << verdict(nearlyAll && last.timeLeft < first.timeLeft) << " |\n";
    }
    if (const auto* median = find("median")) {
        const Summary first = Summarise(*median, bands.front().first, bands.front().second);
        // The starting values lie outside what is expected, so the first late band replaces both.
        // Only bands that begin at or after lateFrom take part: for a range ending at 290,
        // lateFrom is 191 and the band 176–200 is left out.
        double lateLow = 99, lateHigh = 0;
        for (auto [a, b] : bands)
            if (a >= lateFrom) {
                const Summary s = Summarise(*median, a, b);
                lateLow = std::min(lateLow, s.avgTries);
                lateHigh = std::max(lateHigh, s.avgTries);
            }
        const Summary all = Summarise(*median, o.firstLevel, o.lastLevel);
        int outliers = 0;
        std::string outlierLevels;
        for (const auto& [level, f] : *median) {
            // The mean of up to six neighbours, three on each side. At the ends of the range or
            // beside a gap only those that exist are counted.
            double around = 0;
            int n = 0;
            for (int d = -3; d <= 3; ++d)
                if (auto it = median->find(level + d); d != 0 && it != median->end()) {
                    around += it->second.AvgTries();
                    ++n;
                }
            // With neighbours averaging 1.33, a level counts from above 2.33 tries. A level
            // without any neighbour is not judged.
            if (n && f.AvgTries() > around / n + 1.0) {
                ++outliers;
                outlierLevels += " " + std::to_string(level);
            }
        }
        // The early limit of 1.05 leaves room for a few slips: in 2–25 with three seeds, 72 runs
        // may hold 3 losses (75 / 72 = 1.04) but not 4. The 1e-9 margins keep an average of
        // exactly 1.3 or 1.6 from failing through rounding.
        out << "| median: tries per win from 1.0 early to 1.3–1.6 in the late bands | " << Fixed(first.avgTries, 2)
            << " in " << RangeText(bands.front().first, bands.front().second) << "; " << Fixed(lateLow, 2) << " to "
            << Fixed(lateHigh, 2) << " in the bands from " << lateFrom << " | "
            << verdict(first.avgTries <= 1.05 && lateLow >= 1.3 - 1e-9 && lateHigh <= 1.6 + 1e-9) << " |\n";
        out << "| median: no level above 3 tries per win | worst " << Fixed(all.maxAvgTries, 2) << " (level "
            << all.worstLevel << ") | " << verdict(all.maxAvgTries <= 3.0) << " |\n";
        out << "| median: no level much harder than its neighbours (over 1 try above the mean of the 6 around it) | "
            << outliers << " levels" << (outliers ? ":" + outlierLevels : "") << " | " << verdict(outliers == 0) << " |\n";
    }
    if (const auto* slow = find("slow")) {
        const Summary all = Summarise(*slow, o.firstLevel, o.lastLevel);
        const Summary late = Summarise(*slow, lateFrom, o.lastLevel);
        out << "| slow: every level won within 5 tries | " << all.levelsWonEverySeed << " of " << all.levels
            << " levels won on every seed; " << all.levelsMaxTriesOver5 << " levels with a run over 5 tries; worst mean "
            << Fixed(all.maxAvgTries, 2) << " (level " << all.worstLevel << ") | "
            << verdict(all.levelsWonEverySeed == all.levels && all.levelsMaxTriesOver5 == 0) << " |\n";
        // With 100 late levels, 50 mostly continued ones still meet the target.
        out << "| slow: the continue on at most half of the late levels | most runs took it on "
            << static_cast<int>(late.levelsWithContinue) << " of " << late.levels << " levels from " << lateFrom << " | "
            << verdict(late.levelsWithContinue * 2 <= late.levels) << " |\n";
    }
    // Summed over every player in the table, so the verdict depends on who was played. A tie, 0 to
    // 0 included, reads as missed.
    int byTime = 0, byBomb = 0;
    for (const auto& [player, levels] : t) {
        const Summary s = Summarise(levels, o.firstLevel, o.lastLevel);
        byTime += s.timeOuts;
        byBomb += s.bombLosses;
    }
    out << "| the clock, not the bomb, decides most losses | " << byTime << " losses by time, " << byBomb
        << " by bomb | " << verdict(byTime > byBomb) << " |\n";
    // Written only when the range holds both sides of the comparison, the last band up to 200 and
    // at least one level after it.
    if (const auto* median = find("median"); median && o.lastLevel > 200 && o.firstLevel <= 176) {
        const Summary listEnd = Summarise(*median, 176, 200);
        const Summary endless = Summarise(*median, 201, o.lastLevel);
        out << "| endless levels follow the late bands | median " << Fixed(listEnd.avgTries, 2) << " tries in 176–200, "
            << Fixed(endless.avgTries, 2) << " in " << RangeText(201, o.lastLevel) << " | "
            << verdict(std::abs(endless.avgTries - listEnd.avgTries) <= 0.2) << " |\n";
    }
    if (!solver.empty()) {
        const SolverSummary s = SummariseSolver(solver, o.firstLevel, o.lastLevel);
        // Of 12 deals, 7 proven to have no clearing mark a level and 6 do not. Unsettled deals
        // show in the row but do not weigh on the verdict.
        int mostlyDead = 0;
        for (const auto& [level, f] : solver) mostlyDead += f.noClearing * 2 > f.deals;
        out << "| every level's deals can mostly be cleared | " << s.deals - s.cleared << " of " << s.deals
            << " dealt boards not cleared (" << s.noClearing << " with no clearing, " << s.unknown << " unsettled); "
            << mostlyDead << " levels where most deals have none | " << verdict(mostlyDead == 0) << " |\n";
    }
}

bool WriteReport(const Table& t, const std::map<int, LevelSolverFigures>& solver, const Options& o, const fs::path& md,
                 const fs::path& png, const std::string& command) {
    // The folder must exist already; main creates it before the call.
    std::ofstream out(md);
    if (!out) return false;
    out << "# " << o.title << "\n\n";
    out << "Measured with `" << command << "`. The self-playing driver plays every level of "
        << RangeText(o.firstLevel, o.lastLevel)
        << " in the play scene as each player below, at each seed, from a fresh player. A try ends in a win or a "
           "loss (a time-out, which offers the ask-continue popup, or a bomb); tries per win = 1 + losses. "
           "Averages are over the "
        << o.seeds.size() << " seeds; a level not won within " << o.maxTries << " tries counts as " << o.maxTries
        << ". The players always take the +30 s continue; the clock left at a win includes it.\n\n";
    out << "| player | median tap | spread (log) | wrong second taps | hint after |\n|---|---|---|---|---|\n";
    for (int p : o.players) {
        const PlayerModel& m = kPlayers[p].model;
        out << "| " << m.name << " | " << Fixed(m.medianTap, 1) << " s | " << Fixed(m.spread, 2) << " | "
            << Percent(m.mistakeShare) << " | " << Fixed(m.hintAfter, 0) << " s |\n";
    }
    out << "\nThe search for a pair takes the tap time times sqrt(tiles / 24) × sqrt(3 / pairs in view) "
           "(between 0.4 and 4 times); a person picks any connectable pair, the one under a bomb first.\n\n";
    if (!o.before.empty()) out << "Compare with the earlier content: [" << o.before << "](" << o.before << ").\n\n";
    // Linked by file name alone, so the report and its plot have to stay in the same folder. The
    // plot itself is drawn after this by WritePlot.
    out << "![tries per win, clock left and random play-outs](" << png.filename().string() << ")\n\n";

    // Levels 201 and on are the endless ones the generator makes; they get their own rows.
    std::vector<std::pair<int, int>> ranges;
    // A range of 2 to 300 gives rows for 2–200 and 201–300; one that stays on one side of the
    // border gives a single row.
    if (o.firstLevel <= 200) ranges.push_back({o.firstLevel, std::min(200, o.lastLevel)});
    if (o.lastLevel > 200) ranges.push_back({std::max(201, o.firstLevel), o.lastLevel});

    if (!t.empty()) {
        out << "| levels | player | won on every seed | won at first try | max tries per win (level) | avg tries per "
               "win | losses by time | losses by bomb | continues | levels mostly continued | clock left |\n";
        out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (auto [a, b] : ranges)
            for (const auto& [player, levels] : t) {
                const Summary s = Summarise(levels, a, b);
                out << "| " << RangeText(a, b) << " | " << kPlayers[player].name << " | " << s.levelsWonEverySeed
                    << " of " << s.levels << " | " << s.levelsFirstTry << " | " << Fixed(s.maxAvgTries, 2) << " ("
                    << s.worstLevel << ") | " << Fixed(s.avgTries, 2) << " | " << s.timeOuts << " | " << s.bombLosses
                    << " | " << s.continues << " | " << s.levelsWithContinue << " | " << Percent(s.timeLeft) << " |\n";
            }

        out << "\n## By bands of 25 levels\n\n";
        out << "Per player: average tries per win (worst level of the band), the clock left at a win, and the "
               "share of the band's levels where most runs took the continue.\n\n| levels |";
        for (const auto& [player, levels] : t)
            out << " " << kPlayers[player].name << " tries | clock left | continued |";
        out << "\n|---|";
        for (std::size_t i = 0; i < t.size(); ++i) out << "---|---|---|";
        out << "\n";
        for (auto [a, b] : Bands(o)) {
            out << "| " << RangeText(a, b) << " |";
            for (const auto& [player, levels] : t) {
                const Summary s = Summarise(levels, a, b);
                // A band that falls into a gap of the level list has no levels: it gets a dash for
                // its average, and the guard avoids dividing by zero.
                out << " " << (s.levels ? Fixed(s.avgTries, 2) : "—") << " (" << Fixed(s.maxAvgTries, 2) << ") | "
                    << Percent(s.timeLeft) << " | " << Percent(s.levels ? s.levelsWithContinue / s.levels : 0) << " |";
            }
            out << "\n";
        }
    }

    if (!solver.empty()) {
        const SolverSummary all = SummariseSolver(solver, o.firstLevel, o.lastLevel);
        out << "\n## The solver\n\n";
        // The play-outs and the budget are read from a default LevelSolver::Options, the same that
        // SolverWorker passes to SolveLevel. If the worker is ever given other options, this text
        // must take them from there.
        out << "Each level's rules (sliding sides, bombs lasting " << kSolverBombMatches
            << " matches each, hammer waves; the picture swap left out; no shuffle: a board without a move is stuck) on "
            << o.deals << " deals a level, each searched for a clearing and played out "
            << LevelSolver::Options{}.playouts
            << " times at random. Of " << all.deals << " dealt boards the solver cleared " << all.cleared << ", proved "
            << all.noClearing << " to have no clearing and could not settle " << all.unknown
            << " within its budget of " << LevelSolver::Options{}.nodeBudget << " boards a question.\n\n";
        out << "| levels | deals cleared | no clearing | unsettled | random play-outs clear | stuck | bomb | fewest "
               "pairs in view | mean pairs in view | forced moves | dead ends met |\n";
        out << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (auto [a, b] : Bands(o)) {
            const SolverSummary s = SummariseSolver(solver, a, b);
            // Unlike the players' table, a band without figures gets no row here.
            if (!s.levels) continue;
            out << "| " << RangeText(a, b) << " | " << s.cleared << " of " << s.deals << " | " << s.noClearing << " | "
                << s.unknown << " | " << Percent(s.clearShare) << " | " << Percent(s.stuckShare) << " | "
                << Percent(s.bombShare) << " | " << s.fewestPairs << " | " << Fixed(s.meanPairs, 1) << " | "
                << Fixed(s.forced, 1) << " | " << Fixed(s.deadEnds, 1) << " |\n";
        }
    }

    if (!t.empty()) WriteTargets(out, t, solver, o);

    if (!t.empty()) {
        // The levels that stand out, for the designer to look at first.
        out << "\n## Hardest levels per player\n\n";
        for (const auto& [player, levels] : t) {
            // The average is stored negated so that a plain ascending sort puts the hardest level
            // first, and the lower level first among equals.
            std::vector<std::pair<double, int>> order;
            for (const auto& [level, f] : levels)
                if (f.tries > f.runs) order.push_back({-f.AvgTries(), level});
            std::sort(order.begin(), order.end());
            out << "- " << kPlayers[player].name << ":";
            if (order.empty()) out << " every level won at the first try";
            for (std::size_t i = 0; i < std::min<std::size_t>(8, order.size()); ++i) {
                // The level is sure to be found, as the list was built from this same map.
                const LevelFigures& f = levels.at(order[i].second);
                out << (i ? "," : "") << " " << order[i].second << " (" << Fixed(f.AvgTries(), 2) << " tries, "
                    << f.timeOuts << " time-outs, " << f.bombLosses << " bombs"
                    << (f.bombs ? ", " + std::to_string(f.bombs) + " on the level" : "") << ")";
            }
            out << "\n";
        }
    }
    if (!o.note.empty()) {
        // Appended last, so a note that cannot be read leaves a report with its figures written
        // but makes the function return false, and main then exits with 1.
        auto note = ReadFileText(o.note);
        if (!note) {
            std::fprintf(stderr, "difficulty_report: cannot read %s\n", o.note.c_str());
            return false;
        }
        out << "\n" << *note;
    }
    out.flush();
    return static_cast<bool>(out);
}

// ---- command line ----

int Usage() {
    // The status 2 returned below marks a wrong call, apart from the 1 for incomplete results or
    // files that could not be written.
    std::fprintf(stderr,
                 "usage: difficulty_report [--levels A-B] [--players fast,median,slow] [--seeds N | --seed-list a,b,..]\n"
                 "                         [--deals N] [--no-solver] [--max-tries N] [-j N] [--out DIR]\n"
                 "                         [--title TEXT] [--before OLD.md] [--note NOTE.md] [--quiet]\n");
    return 2;
}

// Empty items are dropped: "fast,,slow" gives two names and an empty text gives none, which is how
// an empty --players selects the solver alone.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool playersGiven = false;
    // Rebuilt from the options for the report's opening line, so that a reader can repeat the
    // measurement. Options that only touch the presentation or the output are left out.
    std::string command = "difficulty_report";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the option's value, so call it once per option. At the end of the
        // arguments it gives an empty text, which reads as 0 where a number is expected.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--levels") {
            // Ranges and single levels: "2-200", "30-60,97,121".
            o.levels.clear();
            for (const std::string& item : Split(value())) {
                // atoi stops at the dash, so "30-60" gives 30 and then 60 from the text behind it,
                // and "97" is a range of one level. A range written backwards adds nothing.
                const auto dash = item.find('-');
                const int a = std::atoi(item.c_str());
                const int b = dash == std::string::npos ? a : std::atoi(item.c_str() + dash + 1);
                for (int level = a; level <= b; ++level) o.levels.push_back(level);
            }
        } else if (arg == "--players") {
            // An empty list runs the solver alone.
            playersGiven = true;
            // The default players are added only when this option is absent, so an empty list
            // given on purpose stays empty.
            o.players.clear();
            for (const std::string& name : Split(value())) {
                const auto it = std::find_if(std::begin(kPlayers), std::end(kPlayers),
                                             [&](const NamedPlayer& p) { return name == p.name; });
                if (it == std::end(kPlayers)) {
                    std::fprintf(stderr, "difficulty_report: no player named %s\n", name.c_str());
                    return Usage();
                }
                o.players.push_back(static_cast<int>(it - std::begin(kPlayers)));
            }
        } else if (arg == "--seeds") {
            const int n = std::atoi(value().c_str());
            // A count, not a seed: 3 means the seeds 1, 2 and 3. Particular seeds go through
            // --seed-list.
            o.seeds.clear();
            for (int s = 1; s <= n; ++s) o.seeds.push_back(static_cast<uint32_t>(s));
        } else if (arg == "--seed-list") {
            o.seeds.clear();
            for (const std::string& s : Split(value())) o.seeds.push_back(static_cast<uint32_t>(std::atol(s.c_str())));
        } else if (arg == "--deals") {
            o.deals = std::atoi(value().c_str());
        } else if (arg == "--no-solver") {
            o.solver = false;
            // Has no value, so it adds itself here and skips the common line at the end, which
            // expects one.
            command += " " + arg;
            continue;
        } else if (arg == "--max-tries") {
            o.maxTries = std::atoi(value().c_str());
        } else if (arg == "-j") {
            o.jobs = std::atoi(value().c_str());
        } else if (arg == "--out") {
            o.out = value();
            continue;  // the report names its command without the output path
        } else if (arg == "--title") {
            o.title = value();
            continue;
        } else if (arg == "--before") {
            o.before = value();
            continue;
        } else if (arg == "--note") {
            o.note = value();
            continue;
        } else if (arg == "--quiet") {
            o.quiet = true;
            continue;
        } else {
            return Usage();
        }
        // By now value() has moved i, so argv[i] is the value that belongs to arg.
        command += " " + arg + " " + argv[i];
    }
    if (!playersGiven)
        for (std::size_t p = 0; p < std::size(kPlayers); ++p) o.players.push_back(static_cast<int>(p));
    if (o.levels.empty())
        for (int level = o.firstLevel; level <= o.lastLevel; ++level) o.levels.push_back(level);
    // Overlapping items such as "2-10,5" would otherwise play a level twice. The completeness test
    // at the end would then fail too, because the solver's results hold each level once.
    std::sort(o.levels.begin(), o.levels.end());
    o.levels.erase(std::unique(o.levels.begin(), o.levels.end()), o.levels.end());
    // The list cannot be empty here, since the default range was filled in above, so front is
    // valid.
    if (o.levels.front() < 2 || o.maxTries < 1 || o.deals < 1) return Usage();
    o.firstLevel = o.levels.front();
    o.lastLevel = o.levels.back();

    // Engines and scenes exist only in the processes started here; from now on this one just works
    // on the collected figures.
    const Results results = RunAll(o);
    const Table table = Tabulate(results.runs);
    PrintLevels(table, results.solver, o);
    for (const auto& [player, levels] : table) {
        const Summary s = Summarise(levels, o.firstLevel, o.lastLevel);
        std::printf("%s: %d of %d levels won on every seed, %d at the first try; tries per win max %.2f (level %d), "
                    "avg %.2f; %d losses by time, %d by bomb; %d continues; clock left %s\n",
                    kPlayers[player].name, s.levelsWonEverySeed, s.levels, s.levelsFirstTry, s.maxAvgTries,
                    s.worstLevel, s.avgTries, s.timeOuts, s.bombLosses, s.continues, Percent(s.timeLeft).c_str());
    }
    if (!results.solver.empty()) {
        const SolverSummary s = SummariseSolver(results.solver, o.firstLevel, o.lastLevel);
        std::printf("solver: %d of %d deals cleared, %d with no clearing, %d unsettled; random play-outs clear %s\n",
                    s.cleared, s.deals, s.noClearing, s.unknown, Percent(s.clearShare).c_str());
    }
    if (!o.out.empty()) {
        const fs::path dir = o.out;
        const fs::path md = dir / "difficulty.md";
        const fs::path png = dir / "difficulty.png";
        const fs::path json = dir / "difficulty.json";
        std::error_code ec;
        // An error is not looked at here, because it shows at once when the files below cannot be
        // opened.
        fs::create_directories(dir, ec);
        // Each file is attempted even when an earlier one failed, so one run names every file that
        // could not be written.
        const bool wroteReport = WriteReport(table, results.solver, o, md, png, command);
        const bool wrotePlot = WritePlot(table, results.solver, o, png);
        const bool wroteJson = WriteJson(table, results.solver, o, json);
        if (!wroteReport) std::fprintf(stderr, "difficulty_report: cannot write %s\n", md.string().c_str());
        if (!wrotePlot) std::fprintf(stderr, "difficulty_report: cannot write %s\n", png.string().c_str());
        if (!wroteJson) std::fprintf(stderr, "difficulty_report: cannot write %s\n", json.string().c_str());
        if (!wroteReport || !wrotePlot || !wroteJson) return 1;
        std::printf("wrote %s, %s and %s\n", md.string().c_str(), png.string().c_str(), json.string().c_str());
    }
    // With the defaults, 3 players * 3 seeds * 299 levels = 2691 runs and 299 solver levels are
    // expected. A level given up still counts as a run, so 0 means that the measuring was
    // complete, not that the targets were met.
    const bool complete = results.runs.size() == o.players.size() * o.seeds.size() * o.levels.size() &&
                          (!o.solver || results.solver.size() == o.levels.size());
    return complete ? 0 : 1;
}
