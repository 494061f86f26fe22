// The designer's measure of the difficulty ramp: the self-playing driver plays every level of a range
// in the real play scene at several paces (seconds between two taps) and several seeds, and the tool
// prints, per level and pace, the tries it took to win, the losses by time and by bomb, and the time
// left on the clock at the win. With --out it also writes a markdown report and a plot beside it.
//
//   difficulty_report [--levels 2-200] [--seeds 3] [--paces 1.2,2.0,2.8] [--max-tries 20] [-j 2]
//                     [--out docs/difficulty] [--title TEXT] [--before OLD.md] [--quiet]
//
// A try ends with a win or with a loss: a time-out (the ask-continue offer, whatever the player
// answers) or a bomb. So tries per win = 1 + losses. A level not won within --max-tries tries (or in
// an hour of game time) is reported as not won and counted at --max-tries.
//
// Each level is played in a process of its own forked from a fresh start (a new play scene, player
// and driver), with the shared generator seeded from the seed and the level number: a level's figures
// depend only on the seed, the pace and the level's own content, never on the range, the order or
// -j. Seeds and paces run in parallel processes (-j).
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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/level_data_set.h"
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
#include "gameplay/game_play_state.h"
#include "popups/popup_system.h"
#include "autoplay/auto_player.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

struct Options {
    int firstLevel = 2;
    int lastLevel = 200;
    std::vector<int> levels;  // the levels played, within first..last
    std::vector<uint32_t> seeds{1, 2, 3};
    std::vector<float> paces{1.2f, 2.0f, 2.8f};
    int maxTries = 20;
    int jobs = 2;
    std::string out;  // path without extension: OUT.md and OUT.png
    std::string title = "Difficulty ramp";
    std::string before;  // an earlier report to link to, for comparison
    bool quiet = false;
};

// One level played once to its win (or given up) at one pace and seed.
struct LevelRun {
    float pace = 0;
    uint32_t seed = 0;
    int level = 0;
    bool won = false;
    int tries = 0;  // 1 + losses; --max-tries when not won
    int timeOuts = 0;
    int bombLosses = 0;
    int clock = 0;         // seconds on the level's clock, 0 when it has none
    int bombs = 0;         // bombs of the level
    float timeLeft = -1;   // seconds on the clock at the win, -1 without a clock or a win
    double seconds = 0;    // game time from the level's start to its end
};

// ---- playing ----

uint32_t LevelSeed(uint32_t seed, int level) {
    return seed * 1000003u + static_cast<uint32_t>(level) * 7919u;
}

LevelRun PlayLevel(Engine& engine, const fs::path& data, float pace, uint32_t seed, int level, int maxTries) {
    LevelRun run;
    run.pace = pace;
    run.seed = seed;
    run.level = level;

    // A fresh player who has reached this level.
    UserData::Unload();
    PlayerPrefs::DeleteAll();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) fs::remove_all(entry.path(), ec);
    UserData::Load(false);
    UserData::current->userStatus.level = level;
    Random::Seed(LevelSeed(seed, level));
    GamePlayState::Pause();
    if (!engine.Scenes().LoadSceneNow("GamePlayScene")) {
        std::fprintf(stderr, "difficulty_report: the play scene did not load\n");
        std::exit(2);
    }
    AutoPlayer* driver = AutoPlayer::Ensure();
    driver->tapInterval = pace;
    if (auto* controller = engine.FindObjectOfType<GamePlayController>()) {
        run.clock = controller->timeCount ? controller->levelConfig.time : 0;
        run.bombs = controller->levelConfig.boom;
    }

    Subscription timeUps;
    if (PopupSystem* popups = PopupSystem::Instance())
        timeUps = popups->ShowPopupEvent().Subscribe([&run](PopupBase* popup) {
            if (popup && popup->GetType() == PopupType::AskContinue) ++run.timeOuts;
        });
    std::set<const BombController*> exploded;
    const double start = Time::time();
    const double frame = 1.0 / 60.0;
    const double gameTimeCap = 3600;
    for (;;) {
        engine.Step(frame);
        for (BombController* bomb : engine.FindObjectsOfType<BombController>(true)) {
            if (!bomb->HasExploded()) exploded.erase(bomb);
            else if (exploded.insert(bomb).second) ++run.bombLosses;
        }
        if (UserData::current && UserData::current->userStatus.level != level) {
            run.won = true;
            if (auto* controller = engine.FindObjectOfType<GamePlayController>(); controller && controller->timeCount)
                run.timeLeft = controller->remainingTime;
            break;
        }
        if (run.timeOuts + run.bombLosses >= maxTries || Time::time() - start > gameTimeCap) break;
    }
    run.seconds = Time::time() - start;
    run.tries = run.won ? 1 + run.timeOuts + run.bombLosses : maxTries;
    return run;
}

// One pace and seed over the levels, in this process; results as text lines into `out`.
void Worker(const Options& o, float pace, uint32_t seed, const fs::path& resultFile) {
    const fs::path data = fs::temp_directory_path() / ("pairflow-difficulty-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    DataDir::Set(data / "");  // the player's file name is appended to this text as it is
    if (const char* assets = std::getenv("PF_ASSETS")) Resources::SetRoot(assets);
    else Resources::SetRoot(Resources::SourceRoot());
    Log::SetStderr(std::getenv("PF_VERBOSE") != nullptr);

    {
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
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                const LevelRun r = PlayLevel(engine, data, pace, seed, level, o.maxTries);
                if (FILE* out = std::fopen(resultFile.string().c_str(), "a")) {
                    std::fprintf(out, "%g %u %d %d %d %d %d %d %d %g %g\n", r.pace, r.seed, r.level, r.won ? 1 : 0,
                                 r.tries, r.timeOuts, r.bombLosses, r.clock, r.bombs, r.timeLeft, r.seconds);
                    std::fclose(out);
                }
                if (!o.quiet)
                    std::fprintf(stderr, "  pace %.1f seed %u level %d: %s in %d tries (%d time-outs, %d bombs)\n", pace,
                                 seed, level, r.won ? "won" : "NOT WON", r.tries, r.timeOuts, r.bombLosses);
                std::fflush(nullptr);
                _exit(0);
            }
            int status = 0;
            if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::fprintf(stderr, "difficulty_report: level %d (pace %.1f, seed %u) did not finish\n", level, pace,
                             seed);
        }
    }
    UserData::Unload();
    PlayerPrefs::Unload();
    fs::remove_all(data, ec);
}

std::vector<LevelRun> ReadRuns(const fs::path& file) {
    std::vector<LevelRun> runs;
    std::ifstream in(file);
    LevelRun r;
    while (in >> r.pace >> r.seed >> r.level >> r.won >> r.tries >> r.timeOuts >> r.bombLosses >> r.clock >> r.bombs >>
           r.timeLeft >> r.seconds)
        runs.push_back(r);
    return runs;
}

// Every pace and seed in its own process, at most `jobs` at a time.
std::vector<LevelRun> RunAll(const Options& o) {
    struct Job {
        float pace;
        uint32_t seed;
        fs::path file;
    };
    std::vector<Job> jobs;
    const fs::path dir = fs::temp_directory_path() / ("pairflow-difficulty-runs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (float pace : o.paces)
        for (uint32_t seed : o.seeds)
            jobs.push_back({pace, seed, dir / ("pace" + std::to_string(pace) + "-seed" + std::to_string(seed) + ".txt")});
    // Slow paces take longest: start them first so the last process to finish is a short one.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.pace > b.pace; });

    std::size_t next = 0;
    int running = 0;
    bool failed = false;
    while (next < jobs.size() || running > 0) {
        if (next < jobs.size() && running < std::max(1, o.jobs)) {
            const Job& job = jobs[next++];
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                Worker(o, job.pace, job.seed, job.file);
                std::fflush(nullptr);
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
        if (wait(&status) > 0) {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
        }
    }
    std::vector<LevelRun> runs;
    for (const Job& job : jobs) {
        auto part = ReadRuns(job.file);
        runs.insert(runs.end(), part.begin(), part.end());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (failed) std::fprintf(stderr, "difficulty_report: a worker failed; the figures are incomplete\n");
    return runs;
}

// ---- figures ----

// One level at one pace, over the seeds.
struct LevelFigures {
    int runs = 0;
    int wins = 0;
    int tries = 0;
    int maxTries = 0;
    int timeOuts = 0;
    int bombLosses = 0;
    int clock = 0;
    int bombs = 0;
    double timeLeft = 0;  // summed over timed wins
    int timedWins = 0;
    double AvgTries() const { return runs ? static_cast<double>(tries) / runs : 0; }
    // Share of the clock left at a win, -1 without one.
    double TimeLeftShare() const { return timedWins && clock > 0 ? timeLeft / timedWins / clock : -1; }
    double BombShare() const { return tries ? static_cast<double>(bombLosses) / tries : 0; }
};

using Table = std::map<float, std::map<int, LevelFigures>>;  // pace → level → figures

Table Tabulate(const std::vector<LevelRun>& runs) {
    Table t;
    for (const LevelRun& r : runs) {
        LevelFigures& f = t[r.pace][r.level];
        ++f.runs;
        f.wins += r.won;
        f.tries += r.tries;
        f.maxTries = std::max(f.maxTries, r.tries);
        f.timeOuts += r.timeOuts;
        f.bombLosses += r.bombLosses;
        f.clock = r.clock;
        f.bombs = r.bombs;
        if (r.won && r.timeLeft >= 0) {
            f.timeLeft += r.timeLeft;
            ++f.timedWins;
        }
    }
    return t;
}

struct PaceSummary {
    int levels = 0;
    int levelsWonEverySeed = 0;
    int levelsFirstTry = 0;  // won at the first try on every seed
    double maxAvgTries = 0;
    int worstLevel = 0;
    double avgTries = 0;
    int timeOuts = 0;
    int bombLosses = 0;
    int levelsWithTimeOut = 0;
    int firstTimeOutLevel = 0;
    double worstBombShare = 0;  // over bomb levels
    int worstBombLevel = 0;
};

PaceSummary Summarise(const std::map<int, LevelFigures>& levels) {
    PaceSummary s;
    for (const auto& [level, f] : levels) {
        ++s.levels;
        s.levelsWonEverySeed += f.wins == f.runs;
        s.levelsFirstTry += f.tries == f.runs;
        if (f.AvgTries() > s.maxAvgTries) {
            s.maxAvgTries = f.AvgTries();
            s.worstLevel = level;
        }
        s.avgTries += f.AvgTries();
        s.timeOuts += f.timeOuts;
        s.bombLosses += f.bombLosses;
        if (f.timeOuts) {
            ++s.levelsWithTimeOut;
            if (!s.firstTimeOutLevel) s.firstTimeOutLevel = level;
        }
        if (f.bombs > 0 && f.BombShare() > s.worstBombShare) {
            s.worstBombShare = f.BombShare();
            s.worstBombLevel = level;
        }
    }
    if (s.levels) s.avgTries /= s.levels;
    return s;
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Percent(double share) { return share < 0 ? "—" : Fixed(share * 100, 0) + "%"; }

void PrintLevels(const Table& t, const Options& o) {
    std::printf("level clock bombs");
    for (const auto& [pace, levels] : t) std::printf(" | %.1f s: tries max t-out bomb left", pace);
    std::printf("\n");
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
        const LevelFigures* any = nullptr;
        for (const auto& [pace, levels] : t)
            if (auto it = levels.find(level); it != levels.end()) any = &it->second;
        if (!any) continue;
        std::printf("%5d %5d %5d", level, any->clock, any->bombs);
        for (const auto& [pace, levels] : t) {
            auto it = levels.find(level);
            if (it == levels.end()) continue;
            const LevelFigures& f = it->second;
            std::printf(" | %10.2f%s %3d %5d %4d %4s", f.AvgTries(), f.wins < f.runs ? "!" : " ", f.maxTries, f.timeOuts,
                        f.bombLosses, Percent(f.TimeLeftShare()).c_str());
        }
        std::printf("\n");
    }
}

// ---- the plot ----

struct Rgb {
    Uint8 r, g, b;
};
const Rgb kPaceColours[] = {{40, 150, 70}, {40, 100, 200}, {210, 70, 50}, {150, 80, 180}, {200, 150, 30}};

void DrawText(SDL_Surface* target, const std::string& text, int x, int y, Rgb colour, int size = 13,
              bool alignRight = false) {
    TTF_Font* font = Fonts::Get(Fonts::Face::Regular, size);
    if (!font || text.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!s) return;
    SDL_Rect at{alignRight ? x - s->w : x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, target, &at);
    SDL_FreeSurface(s);
}

// Two panels sharing the level axis: tries per win (average over the seeds) and the share of the clock
// left at a win, one line per pace.
bool WritePlot(const Table& t, const Options& o, const fs::path& file) {
    const int W = 900, H = 620;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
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
    double maxTries = 3;
    for (const auto& [pace, levels] : t)
        for (const auto& [level, f] : levels) maxTries = std::max(maxTries, f.AvgTries());
    maxTries = std::min<double>(std::ceil(maxTries), o.maxTries);
    const double triesStep = maxTries <= 6 ? 1 : maxTries <= 12 ? 2 : 5;
    const Panel tries{40, 360, maxTries, triesStep};
    const Panel share{420, 580, 1.0, 0.25};
    const double x0 = o.firstLevel, x1 = std::max(o.lastLevel, o.firstLevel + 1);
    auto X = [&](double level) { return static_cast<int>(left + (level - x0) / (x1 - x0) * (right - left)); };
    auto Y = [](const Panel& p, double v) {
        v = std::clamp(v, 0.0, p.yMax);
        return static_cast<int>(p.bottom - v / p.yMax * (p.bottom - p.top));
    };

    // Grids first, lines over them, text last (drawn straight into the surface once the renderer is done).
    std::vector<std::tuple<std::string, int, int, Rgb, int, bool>> labels;
    const Rgb ink{60, 60, 60};
    for (const Panel* p : {&tries, &share}) {
        for (double v = 0; v <= p->yMax + 1e-9; v += p->step) {
            SDL_SetRenderDrawColor(r, 225, 225, 225, 255);
            SDL_RenderDrawLine(r, left, Y(*p, v), right, Y(*p, v));
            labels.emplace_back(p == &share ? Fixed(v * 100, 0) + "%" : Fixed(v, 0), left - 6, Y(*p, v) - 8, ink, 12, true);
        }
        const int levelStep = (x1 - x0) > 150 ? 25 : (x1 - x0) > 60 ? 10 : 5;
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
    labels.emplace_back("level", right, share.bottom + 20, ink, 12, true);

    // Slow paces first and thickest, so a quicker pace drawn over the same figures still shows.
    const int paces = static_cast<int>(t.size());
    int paceIndex = paces - 1;
    for (auto it = t.rbegin(); it != t.rend(); ++it, --paceIndex) {
        const auto& [pace, levels] = *it;
        const Rgb c = kPaceColours[paceIndex % 5];
        const int thickness = 2 + 2 * paceIndex;
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        for (const Panel* p : {&tries, &share}) {
            bool havePrev = false;
            int px = 0, py = 0;
            for (const auto& [level, f] : levels) {
                const double v = p == &tries ? f.AvgTries() : f.TimeLeftShare();
                if (v < 0) {
                    havePrev = false;
                    continue;
                }
                const int x = X(level), y = Y(*p, v);
                if (havePrev)
                    for (int d = 0; d < thickness; ++d) SDL_RenderDrawLine(r, px, py + d - thickness / 2, x, y + d - thickness / 2);
                else
                    SDL_RenderDrawPoint(r, x, y);
                px = x;
                py = y;
                havePrev = true;
            }
        }
        // The legend sits on the lower panel's title line, where nothing is drawn.
        const int lx = right - 120 * (paces - paceIndex);
        SDL_Rect swatch{lx, share.top - 16, 18, 4};
        SDL_RenderFillRect(r, &swatch);
        labels.emplace_back(Fixed(pace, 1) + " s per tap", lx + 22, share.top - 23, c, 13, false);
    }
    SDL_RenderFlush(r);
    for (const auto& [text, x, y, colour, size, alignRight] : labels) DrawText(surface, text, x, y, colour, size, alignRight);
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok;
}

// ---- the markdown report ----

std::string RangeText(int a, int b) { return std::to_string(a) + "–" + std::to_string(b); }

bool WriteReport(const Table& t, const Options& o, const fs::path& md, const fs::path& png, const std::string& command) {
    std::ofstream out(md);
    if (!out) return false;
    out << "# " << o.title << "\n\n";
    out << "Measured with `" << command << "`: the self-playing driver plays every level of " << RangeText(o.firstLevel, o.lastLevel)
        << " in the play scene, at each pace (seconds between two taps) and seed, from a fresh player. A try ends in a "
           "win or a loss (a time-out, which offers the ask-continue popup, or a bomb); tries per win = 1 + losses. "
           "Averages are over the "
        << o.seeds.size() << " seeds; a level not won within " << o.maxTries << " tries counts as " << o.maxTries
        << ". The clock left at a win includes the 30 s of a continuation when the player took one.\n\n";
    if (!o.before.empty())
        out << "Compare with the earlier content: [" << fs::path(o.before).filename().string() << "]("
            << fs::path(o.before).filename().string() << ").\n\n";
    out << "![tries per win and clock left](" << png.filename().string() << ")\n\n";

    // Levels 201 and on are the endless ones the generator makes; they get their own rows.
    std::vector<std::pair<int, int>> ranges;
    if (o.firstLevel <= 200) ranges.push_back({o.firstLevel, std::min(200, o.lastLevel)});
    if (o.lastLevel > 200) ranges.push_back({std::max(201, o.firstLevel), o.lastLevel});

    out << "| levels | pace | won on every seed | won at first try | max tries per win (level) | avg tries per win | "
           "losses by time | losses by bomb | levels with a time-out (first) | worst bomb share (level) |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|\n";
    for (auto [a, b] : ranges)
        for (const auto& [pace, levels] : t) {
            std::map<int, LevelFigures> part;
            for (const auto& [level, f] : levels)
                if (level >= a && level <= b) part[level] = f;
            const PaceSummary s = Summarise(part);
            out << "| " << RangeText(a, b) << " | " << Fixed(pace, 1) << " s | " << s.levelsWonEverySeed << " of " << s.levels
                << " | " << s.levelsFirstTry << " | " << Fixed(s.maxAvgTries, 2) << " (" << s.worstLevel << ") | "
                << Fixed(s.avgTries, 2) << " | " << s.timeOuts << " | " << s.bombLosses << " | " << s.levelsWithTimeOut;
            if (s.firstTimeOutLevel) out << " (" << s.firstTimeOutLevel << ")";
            out << " | " << Percent(s.worstBombShare);
            if (s.worstBombLevel) out << " (" << s.worstBombLevel << ")";
            out << " |\n";
        }

    // Bands of levels: how the ramp climbs.
    const int band = 25;
    out << "\n## By bands of " << band << " levels\n\n";
    out << "Average tries per win (worst level of the band), and the clock left at a win.\n\n| levels |";
    for (const auto& [pace, levels] : t) out << " " << Fixed(pace, 1) << " s tries | " << Fixed(pace, 1) << " s clock left |";
    out << "\n|---|";
    for (std::size_t i = 0; i < t.size(); ++i) out << "---|---|";
    out << "\n";
    for (int a = o.firstLevel; a <= o.lastLevel; a = (a / band + 1) * band + 1) {
        const int b = std::min(o.lastLevel, (a - 1) / band * band + band);
        out << "| " << RangeText(a, b) << " |";
        for (const auto& [pace, levels] : t) {
            double tries = 0, worst = 0, left = 0;
            int n = 0, timed = 0;
            for (int level = a; level <= b; ++level)
                if (auto it = levels.find(level); it != levels.end()) {
                    tries += it->second.AvgTries();
                    worst = std::max(worst, it->second.AvgTries());
                    ++n;
                    if (it->second.TimeLeftShare() >= 0) {
                        left += it->second.TimeLeftShare();
                        ++timed;
                    }
                }
            out << " " << (n ? Fixed(tries / n, 2) : "—") << " (" << Fixed(worst, 2) << ") | "
                << (timed ? Percent(left / timed) : "—") << " |";
        }
        out << "\n";
        if (b >= o.lastLevel) break;
    }

    // The levels that stand out, for the designer to look at first.
    out << "\n## Hardest levels per pace\n\n";
    for (const auto& [pace, levels] : t) {
        std::vector<std::pair<double, int>> order;
        for (const auto& [level, f] : levels)
            if (f.tries > f.runs) order.push_back({-f.AvgTries(), level});
        std::sort(order.begin(), order.end());
        out << "- " << Fixed(pace, 1) << " s:";
        if (order.empty()) out << " every level won at the first try";
        for (std::size_t i = 0; i < std::min<std::size_t>(8, order.size()); ++i) {
            const LevelFigures& f = levels.at(order[i].second);
            out << (i ? "," : "") << " " << order[i].second << " (" << Fixed(f.AvgTries(), 2) << " tries, " << f.timeOuts
                << " time-outs, " << f.bombLosses << " bombs" << (f.bombs ? ", " + std::to_string(f.bombs) + " on the level" : "")
                << ")";
        }
        out << "\n";
    }
    out.flush();
    return static_cast<bool>(out);
}

// ---- command line ----

int Usage() {
    std::fprintf(stderr,
                 "usage: difficulty_report [--levels A-B] [--seeds N | --seed-list a,b,..] [--paces p,q,..]\n"
                 "                         [--max-tries N] [-j N] [--out PATH] [--title TEXT] [--before OLD.md]\n"
                 "                         [--quiet]\n");
    return 2;
}

template <class T>
std::vector<T> ParseList(const std::string& text) {
    std::vector<T> values;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) values.push_back(static_cast<T>(std::atof(item.c_str())));
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string command = "difficulty_report";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--levels") {
            // Ranges and single levels: "2-200", "30-60,97,121".
            std::stringstream in(argv[i + 1] ? argv[i + 1] : "");
            o.levels.clear();
            for (std::string item; std::getline(in, item, ',');) {
                const auto dash = item.find('-');
                const int a = std::atoi(item.c_str());
                const int b = dash == std::string::npos ? a : std::atoi(item.c_str() + dash + 1);
                for (int level = a; level <= b; ++level) o.levels.push_back(level);
            }
            value();
        } else if (arg == "--seeds") {
            const int n = std::atoi(value().c_str());
            o.seeds.clear();
            for (int s = 1; s <= n; ++s) o.seeds.push_back(static_cast<uint32_t>(s));
        } else if (arg == "--seed-list") {
            o.seeds.clear();
            for (double s : ParseList<double>(value())) o.seeds.push_back(static_cast<uint32_t>(s));
        } else if (arg == "--paces") {
            o.paces = ParseList<float>(value());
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
        } else if (arg == "--quiet") {
            o.quiet = true;
            continue;
        } else {
            return Usage();
        }
        command += " " + arg + " " + argv[i];
    }
    if (o.levels.empty())
        for (int level = o.firstLevel; level <= o.lastLevel; ++level) o.levels.push_back(level);
    std::sort(o.levels.begin(), o.levels.end());
    o.levels.erase(std::unique(o.levels.begin(), o.levels.end()), o.levels.end());
    if (o.levels.front() < 2 || o.seeds.empty() || o.paces.empty() || o.maxTries < 1) return Usage();
    o.firstLevel = o.levels.front();
    o.lastLevel = o.levels.back();

    const std::vector<LevelRun> runs = RunAll(o);
    const Table table = Tabulate(runs);
    PrintLevels(table, o);
    for (const auto& [pace, levels] : table) {
        const PaceSummary s = Summarise(levels);
        std::printf("pace %.1f s: %d of %d levels won on every seed, %d at the first try; tries per win max %.2f "
                    "(level %d), avg %.2f; %d losses by time (%d levels, first %d), %d by bomb (worst share %s, level "
                    "%d)\n",
                    pace, s.levelsWonEverySeed, s.levels, s.levelsFirstTry, s.maxAvgTries, s.worstLevel, s.avgTries,
                    s.timeOuts, s.levelsWithTimeOut, s.firstTimeOutLevel, s.bombLosses, Percent(s.worstBombShare).c_str(),
                    s.worstBombLevel);
    }
    if (!o.out.empty()) {
        const fs::path md = o.out + ".md";
        const fs::path png = o.out + ".png";
        std::error_code ec;
        if (md.has_parent_path()) fs::create_directories(md.parent_path(), ec);
        const bool wroteReport = WriteReport(table, o, md, png, command);
        const bool wrotePlot = WritePlot(table, o, png);
        if (!wroteReport) std::fprintf(stderr, "difficulty_report: cannot write %s\n", md.string().c_str());
        if (!wrotePlot) std::fprintf(stderr, "difficulty_report: cannot write %s\n", png.string().c_str());
        if (!wroteReport || !wrotePlot) return 1;
        std::printf("wrote %s and %s\n", md.string().c_str(), png.string().c_str());
    }
    return runs.size() == o.paces.size() * o.seeds.size() * o.levels.size() ? 0 : 1;
}
