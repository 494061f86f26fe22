// The checker for the game's own levels: every shipped level and shape loads and keeps the rules the
// rest of the game relies on, and the shipped files are exactly what tools/levels describes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/board_tile_data.h"
#include "board/level_content_builder.h"
#include "board/level_data_set.h"
#include "board/level_generator.h"
#include "board/level_solver.h"
#include "platform/ads/local_ad_network.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "gameplay/bomb_controller.h"
#include "services/manager_ads.h"
#include "autoplay/auto_player.h"
#include "tests/gameplay/play_scene_fixture.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

fs::path AssetsRoot() {
    const char* env = std::getenv("PF_ASSETS");
    return env && *env ? fs::path(env) : Resources::Root();
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(AssetsRoot());
        auto text = Resources::LoadText("Text/Levels");
        ASSERT_TRUE(text) << "no Text/Levels under " << AssetsRoot();
        set.emplace(*text, "Text/Levels");
        ASSERT_TRUE(set->IsListValid()) << set->ListError();
        Log::SetStderr(false);  // thousands of "Level - BoardId" lines
    }
    void TearDown() override { Log::SetStderr(true); }

    std::optional<LevelDataSet> set;
};

// The levels that carry two hammers, which must find two picture groups on the board.
bool IsHammerLevel(int level) {
    static const std::set<int> fixed{7, 8, 10, 12, 13, 15};
    return fixed.count(level) || level > 15;
}

struct BoardFacts {
    int tiles = 0;
    int groups = 0;  // picture groups of at least two tiles at the start
};

BoardFacts Facts(const LevelConfig& config, const BoardConfig& board) {
    BoardFacts f;
    std::map<int, int> perPicture;
    const std::size_t cells = static_cast<std::size_t>(board.BoardWidth() * board.BoardHeight());
    for (std::size_t i = 0; i < cells; ++i) {
        const int v = board.datas[i];
        if (board.containTileIndex ? v >= 0 : v == 0) {
            ++f.tiles;
            ++perPicture[v];
        }
    }
    if (board.containTileIndex) {
        for (auto [id, count] : perPicture) f.groups += count >= 2;
    } else {
        f.groups = std::min(config.kind, f.tiles / 2);
    }
    return f;
}

// What the board's any-move scan does: groups in the order their picture is first met column by
// column, pairs in order.
bool HasConnectablePair(const BoardTileData& board) {
    std::vector<int> order;
    std::map<int, std::vector<GridPoint>> groups;
    for (int x = 0; x < board.GetWidth(); ++x)
        for (int y = 0; y < board.GetHeight(); ++y) {
            const int id = board.GetTileData(x, y);
            if (id == BoardTileData::EmptyTileCode) continue;
            if (!groups.count(id)) order.push_back(id);
            groups[id].push_back({x, y});
        }
    for (int id : order)
        if (board.FindFirstMatch(groups[id])) return true;
    return false;
}

void ExpectPlayable(int level, const LevelConfig& config, const BoardConfig& board) {
    SCOPED_TRACE("level " + std::to_string(level) + ", shape " + std::to_string(config.shapeid));
    const BoardFacts f = Facts(config, board);
    EXPECT_LE(board.BoardWidth(), LevelContentBuilder::kMaxWidth);
    EXPECT_LE(board.BoardHeight(), LevelContentBuilder::kMaxHeight);
    EXPECT_EQ(f.tiles % 2, 0);
    EXPECT_GE(config.kind, 1);
    EXPECT_LE(config.kind, LevelConfig::kMaxKind);
    if (IsHammerLevel(level)) {
        EXPECT_GE(f.groups, 2);
    }
    EXPECT_GE(config.boom, 0);
    EXPECT_LE(config.boom, f.tiles / 2);
    if (config.boom > 0) {
        // A bomb can be reached before it goes off: an open board that stays in place, with few
        // pictures, so its tile has partners to join.
        EXPECT_LE(LevelGenerator::BuriedShare(board), LevelGenerator::kMaxBombBuried);
        EXPECT_FALSE(config.up || config.down || config.left || config.right);
        if (!board.containTileIndex) {
            EXPECT_LE(config.kind, LevelGenerator::kBombKind);
        }
    }
    if (level >= 2) {
        // Level 2 never runs a clock; from level 3 on every level is timed, with at least 2 s a pair
        // (the fast player's pace with nothing to spare).
        if (level >= 3) {
            EXPECT_GE(config.time, f.tiles);
        }
        // Every match sends at least two stars, so a target of two per pair would be a free win.
        EXPECT_GT(config.score, f.tiles);
        EXPECT_LE(config.score, f.tiles * 3);
    }
}

TEST_F(ShippedLevels, ShippedFilesAreWhatTheDescriptionBuilds) {
    const fs::path description = AssetsRoot().parent_path() / "tools" / "levels";
    auto shapes = ReadFileText(description / "shapes.txt");
    auto levels = ReadFileText(description / "levels.txt");
    ASSERT_TRUE(shapes && levels) << description;
    auto content = LevelContentBuilder::Build(*shapes, *levels);
    ASSERT_TRUE(content) << content.Error();
    for (const auto& [number, shape] : content->shapes)
        EXPECT_EQ(ReadFileText(AssetsRoot() / "Text" / LevelContentBuilder::ShapeFileName(number)),
                  LevelContentBuilder::ShapeFileText(shape))
            << "shape " << number << ": run the level_content tool";
    EXPECT_EQ(ReadFileText(AssetsRoot() / "Text" / LevelContentBuilder::kLevelListFileName),
              LevelContentBuilder::LevelListText(content->levels));
}

TEST_F(ShippedLevels, EveryShapeFileParses) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(AssetsRoot() / "Text")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Shape", 0) != 0) continue;
        ++files;
        auto board = LevelDataSet::ParseBoardConfig(*ReadFileText(entry.path()));
        EXPECT_TRUE(board) << name << ": " << board.Error();
    }
    EXPECT_GE(files, 40);
}

TEST_F(ShippedLevels, EveryListedAndEveryLaterLevelLoadsAndKeepsTheRules) {
    const int listed = set->EntryCount();
    ASSERT_GE(listed, 200);
    for (int level = 1; level <= listed + 400; ++level) {
        auto config = set->GetLevelConfig(level);
        ASSERT_TRUE(config) << config.Error();
        auto board = set->GetBoardData(level);
        ASSERT_TRUE(board) << board.Error();
        ExpectPlayable(level, **config, *board);
    }
}

TEST_F(ShippedLevels, MakeAVariedGameThatGetsHarder) {
    std::set<int> shapes;
    std::set<std::string> sideSets;
    int firstBombLevel = 0;
    int fixedShapeLevels = 0;
    double earlyTiles = 0;
    double lateTiles = 0;
    double earlyClock = 0, lateClock = 0;  // seconds per pair
    for (int level = 2; level <= set->EntryCount(); ++level) {
        const LevelConfig& c = **set->GetLevelConfig(level);
        const BoardConfig board = *set->GetBoardData(level);
        shapes.insert(c.shapeid);
        if (c.boom > 0 && !firstBombLevel) firstBombLevel = level;
        fixedShapeLevels += board.containTileIndex;
        std::string sides = std::string(c.up ? "U" : "") + (c.down ? "D" : "") + (c.left ? "L" : "") + (c.right ? "R" : "");
        if (!sides.empty()) sideSets.insert(sides);
        const int tiles = Facts(c, board).tiles;
        if (level < 52) earlyTiles += tiles;
        if (level > set->EntryCount() - 50) lateTiles += tiles;
        if (level >= 3 && level < 52) earlyClock += 2.0 * c.time / tiles;
        if (level > set->EntryCount() - 50) lateClock += 2.0 * c.time / tiles;
    }
    EXPECT_GE(shapes.size(), 40u);
    EXPECT_GT(firstBombLevel, 0);
    EXPECT_LE(firstBombLevel, 10);
    EXPECT_GE(fixedShapeLevels, 3);
    for (const char* side : {"U", "D", "L", "R"}) EXPECT_TRUE(sideSets.count(side)) << side;
    EXPECT_GE(sideSets.size(), 10u);  // the four sides and combinations of them
    EXPECT_GT(lateTiles, earlyTiles * 1.5);
    // The clock gets tighter: late levels give a pair clearly less time than early ones.
    EXPECT_LT(lateClock / 50, earlyClock / 49 * 0.9);
}

TEST_F(ShippedLevels, BoardsStartWithAMove) {
    // A fixed board is dealt once, so it must offer a pair at once; a dealt board is re-dealt until it
    // does, which must not take long.
    std::set<int> seen;
    for (int level = 1; level <= set->EntryCount(); ++level) {
        const LevelConfig& c = **set->GetLevelConfig(level);
        if (!seen.insert(c.shapeid).second) continue;
        const BoardConfig shape = *set->GetBoardData(level);
        BoardTileData board;
        board.Initialize(c, shape);
        if (shape.containTileIndex) {
            EXPECT_TRUE(HasConnectablePair(board)) << "shape " << c.shapeid;
            continue;
        }
        Random::Seed(static_cast<std::uint32_t>(level));
        int withMove = 0;
        for (int deal = 0; deal < 20; ++deal) {
            board.Initialize(c, shape);
            board.ShuffleLocation();
            withMove += HasConnectablePair(board);
        }
        EXPECT_GE(withMove, 10) << "shape " << c.shapeid << " at level " << level;
    }
}

// The solver on a sample of the shipped and endless levels, a few deals each: no level whose deals
// mostly have no clearing, and none the solver cannot settle.
TEST_F(ShippedLevels, SampledDealsCanBeCleared) {
    LevelSolver::Options options;
    options.playouts = 4;
    for (int level = 2; level <= set->EntryCount() + 100; level += 9) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelConfig& c = **set->GetLevelConfig(level);
        const BoardConfig board = *set->GetBoardData(level);
        const LevelSolverFigures f = SolveLevel(level, c, board, 8, options);
        EXPECT_EQ(f.deals, 8);
        EXPECT_LE(f.noClearing * 2, f.deals);
        EXPECT_LE(f.unknown * 2, f.deals);
    }
}

// The measured ramp in docs/difficulty.json, written by tools/difficulty_report: it must be the
// report of these levels (the solver's figures of a sample of them, recomputed, are the stored
// ones), and the ramp it shows must keep the rules of a ramp that climbs.
class MeasuredRamp : public ShippedLevels {
protected:
    struct Record {
        double triesPerWin = 0;
        int maxTries = 0;
        int runs = 0;
        int wins = 0;
        int lossesByTime = 0;
        int lossesByBomb = 0;
        int continues = 0;
    };
    void SetUp() override {
        ShippedLevels::SetUp();
        const fs::path file = AssetsRoot().parent_path() / "docs" / "difficulty.json";
        auto text = ReadFileText(file);
        ASSERT_TRUE(text) << file;
        const auto root = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(root.is_object() && root.contains("levels") && root["levels"].is_array()) << file;
        deals = root.value("deals", 0);
        try {
            for (const auto& r : root["levels"]) {
                const int level = r.at("level").get<int>();
                if (r.contains("solver")) solver[level] = r.at("solver");
                if (!r.contains("player")) continue;
                Record& rec = players[r.at("player").get<std::string>()][level];
                rec.triesPerWin = r.at("triesPerWin").get<double>();
                rec.maxTries = r.at("maxTries").get<int>();
                rec.runs = r.at("runs").get<int>();
                rec.wins = r.at("wins").get<int>();
                rec.lossesByTime = r.at("lossesByTime").get<int>();
                rec.lossesByBomb = r.at("lossesByBomb").get<int>();
                rec.continues = r.at("continues").get<int>();
            }
        } catch (const nlohmann::json::exception& e) {
            FAIL() << file << ": " << e.what();
        }
    }

    int deals = 0;
    std::map<int, nlohmann::json> solver;
    std::map<std::string, std::map<int, Record>> players;
};

TEST_F(MeasuredRamp, IsTheReportOfTheseLevels) {
    ASSERT_GT(deals, 0);
    for (int level = 2; level <= 300; ++level) EXPECT_TRUE(solver.count(level)) << "level " << level;
    for (const char* name : {"fast", "median", "slow"})
        for (int level = 2; level <= 300; ++level) EXPECT_TRUE(players[name].count(level)) << name << " " << level;
    // A level whose content changed after the report was made gives other figures: run the report again.
    for (int level : {2, 5, 9, 30, 61, 97, 144, 201, 263}) {
        SCOPED_TRACE("level " + std::to_string(level) + ": run tools/difficulty_report --out docs");
        if (!solver.count(level)) continue;
        const LevelSolverFigures f =
            SolveLevel(level, **set->GetLevelConfig(level), *set->GetBoardData(level), deals, LevelSolver::Options{});
        const nlohmann::json& stored = solver[level];
        EXPECT_EQ(stored.value("cleared", -1), f.cleared);
        EXPECT_EQ(stored.value("noClearing", -1), f.noClearing);
        EXPECT_EQ(stored.value("fewestPairs", -1), f.fewestPairs);
        EXPECT_NEAR(stored.value("randomClearShare", -1.0), f.playoutClearShare, 1e-6);
        EXPECT_NEAR(stored.value("meanPairs", -1.0), f.meanPairs, 1e-6);
        EXPECT_NEAR(stored.value("forcedMoves", -1.0), f.forcedMoves, 1e-6);
    }
}

TEST_F(MeasuredRamp, KeepsTheRulesOfTheRamp) {
    // Deals: every dealt board measured was cleared or at least not mostly dead ends.
    for (const auto& [level, s] : solver) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_LE(s.value("noClearing", 0) * 2, s.value("deals", 0));
        EXPECT_LE(s.value("unknown", 0) * 2, s.value("deals", 0));
    }
    // The players (the names and the paces are the report's). These are fences against a ramp that
    // breaks, looser than the report's targets (docs/difficulty.md says which of those are met): the
    // fast player wins every level, nearly always at the first try; the median one wins every level,
    // with at most 3 tries a win on average, and no level jumps more than four thirds of a try above
    // the six around it (three seeds move a level's figure in thirds); the slow one wins every level.
    const std::map<int, Record>& fast = players["fast"];
    const std::map<int, Record>& median = players["median"];
    const std::map<int, Record>& slow = players["slow"];
    int fastFirstTry = 0;
    for (const auto& [level, r] : fast) {
        EXPECT_EQ(r.wins, r.runs) << "fast, level " << level;
        fastFirstTry += r.triesPerWin == 1.0;
    }
    EXPECT_GE(fastFirstTry * 100, static_cast<int>(fast.size()) * 95);
    for (const auto& [level, r] : median) {
        SCOPED_TRACE("median, level " + std::to_string(level));
        EXPECT_EQ(r.wins, r.runs);
        EXPECT_LE(r.triesPerWin, 3.0);
        double around = 0;
        int n = 0;
        for (int d = -3; d <= 3; ++d)
            if (auto it = median.find(level + d); d != 0 && it != median.end()) {
                around += it->second.triesPerWin;
                ++n;
            }
        if (n) {
            EXPECT_LE(r.triesPerWin, around / n + 4.0 / 3.0);
        }
    }
    for (const auto& [level, r] : slow) EXPECT_EQ(r.wins, r.runs) << "slow, level " << level;
    // The clock, not the bomb, decides most losses.
    int byTime = 0, byBomb = 0;
    for (const auto& [name, levels] : players)
        for (const auto& [level, r] : levels) {
            byTime += r.lossesByTime;
            byBomb += r.lossesByBomb;
        }
    EXPECT_GT(byTime, byBomb);
}

// The self-playing driver plays a few shipped and endless levels in the real play scene at a fixed
// seed: a quick player wins at the first try, one tapping every two seconds within two tries, a slow
// one within five, after the clock has run out on it (the continue offer gives it the time it lacks).
// A try ends in a win, a time-out or a bomb going off.
class ShippedLevelsPlayed : public testing::PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        Resources::SetRoot(AssetsRoot());
        // The game's own local ad network, started without consent once the scene is up, as a direct
        // start of the play scene does: the continue offer after a time-out plays one of its ads.
        LocalAdNetworkConfig config;
        config.creatives = {{"🐷", "Fill the Gold Pig!", "", Color::Rgb(255, 190, 70), Color::Rgb(222, 98, 40),
                             Color::Rgb(255, 224, 90)}};
        ManagerAds::SetNetwork(std::make_unique<LocalAdNetwork>(std::move(config)));
        GetEngine().Scenes().OnSceneLoaded([](const std::string&) {
            if (!ManagerAds::instance.Get()) ManagerAds::Init(false);
        });
    }
    void TearDown() override {
        PlaySceneFixture::TearDown();
        ManagerAds::ResetState();
        ManagerAds::SetNetwork(nullptr);
    }

    struct Outcome {
        bool won = false;
        int losses = 0;
    };
    Outcome Play(int level, float secondsPerTap, int maxTries) {
        Outcome out;
        Random::Seed(static_cast<std::uint32_t>(level * 10 + 2));
        StartAtLevel(level);
        if (!controller) return out;
        AutoPlayer::Ensure()->tapInterval = secondsPerTap;
        Subscription timeUps = popups->ShowPopupEvent().Subscribe([&out](PopupBase* popup) {
            if (popup && popup->GetType() == PopupType::AskContinue) ++out.losses;
        });
        std::set<const BombController*> exploded;
        out.won = RunUntil(
            [&] {
                for (BombController* bomb : GetEngine().FindObjectsOfType<BombController>(true)) {
                    if (!bomb->HasExploded()) exploded.erase(bomb);
                    else if (exploded.insert(bomb).second) ++out.losses;
                }
                return Status().level != level || out.losses >= maxTries;
            },
            60 * 60 * 10) && Status().level != level;
        return out;
    }
};

TEST_F(ShippedLevelsPlayed, ASampleIsWonWithinTheTriesOfItsPace) {
    struct Case {
        int level;
        float secondsPerTap;
        int maxTries;
        int minLosses;
    };
    // Bomb levels with one and two bombs, a plain level where the clock beats the slow player, and
    // an endless level with three bombs.
    const Case cases[] = {{30, 1.2f, 1, 0}, {77, 2.0f, 2, 0}, {60, 2.8f, 5, 1}, {224, 1.2f, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.secondsPerTap) + " s a tap");
        const Outcome out = Play(c.level, c.secondsPerTap, c.maxTries);
        EXPECT_TRUE(out.won);
        EXPECT_LT(out.losses, c.maxTries);
        EXPECT_GE(out.losses, c.minLosses);
    }
}

}  // namespace
}  // namespace pf
