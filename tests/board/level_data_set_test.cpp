/*
 * Tests how LevelDataSet turns a JSON level list and shape texts into level records and boards,
 * without touching the disk. A test builds the list text and an in-memory map of shape paths,
 * hands both to a set, then asks for a level by number. Numbers inside the list read their entry;
 * numbers past its end get a generated level that reuses listed shapes. Lookups give a value or an
 * error text, and the bad-data cases also check the fallback to the built-in first board.
 */
#include "board/level_data_set.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "board/board_tile_data.h"
#include "engine/log.h"
#include "engine/random.h"

namespace pf {
namespace {

// Builds a mask shape in which 0 is a tile and 1 a hole, with the holes taking the first cells.
// Note that the width goes under "row" and the height under "col". MaskShape(2, 2, 4) writes
// 1,1,1,1 and so leaves no tile.
std::string MaskShape(int w, int h, int holes = 0) {
    std::string datas;
    for (int i = 0; i < w * h; ++i) datas += std::string(i ? "," : "") + (i < holes ? "1" : "0");
    return R"({"containTileIndex":false,"row":)" + std::to_string(w) + R"(,"col":)" + std::to_string(h) +
           R"(,"datas":[)" + datas + "]}";
}

// Tiles in every other column: no tile is walled in, so the board may carry bombs.
std::string CombShape(int w, int h) {
    std::string datas;
    // i % w is the column, so even columns get tiles: 8 by 10 gives four columns of ten, 40 tiles.
    for (int i = 0; i < w * h; ++i) datas += std::string(i ? "," : "") + (i % w % 2 ? "1" : "0");
    return R"({"containTileIndex":false,"row":)" + std::to_string(w) + R"(,"col":)" + std::to_string(h) +
           R"(,"datas":[)" + datas + "]}";
}

struct Files {
    std::map<std::string, std::string> texts;
    // The returned function keeps a pointer to this object and looks paths up when called, so the
    // Files must outlive its use. An unknown path gives nullopt, which stands for a missing file.
    LevelDataSet::TextSource Source() const {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto it = texts.find(path);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Level n is entry n - 1, so level 2 is the entry with shapeid 3 and time 90.
const char* kList = R"({"levelConfigs":[
    {"shapeid":0,"time":-1},
    {"shapeid":3,"time":90,"kind":4,"score":30,"boom":1,"up":true},
    {"shapeid":12,"kind":6},
    {"shapeid":3,"kind":5,"left":true,"right":true}
]})";

TEST(LevelDataSetTest, LevelsAreOneBasedAndRecordsAreShared) {
    Files files;
    LevelDataSet set(kList, "Text/Levels", files.Source());
    ASSERT_TRUE(set.IsListValid());
    EXPECT_EQ(set.EntryCount(), 4);
    auto first = set.GetLevelConfig(1);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)->time, -1);
    auto second = set.GetLevelConfig(2);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)->shapeid, 3);
    EXPECT_EQ((*second)->time, 90);
    EXPECT_TRUE((*second)->up);
    // Keys left out keep their defaults.
    EXPECT_EQ((*second)->hammer, 1);
    EXPECT_FALSE((*second)->down);
    // The controller writes into the record; the next lookup sees it.
    (*second)->hammer = 2;
    EXPECT_EQ((*set.GetLevelConfig(2))->hammer, 2);
}

TEST(LevelDataSetTest, BoardDataLogsTheBoardLineAndReadsTheShape) {
    Files files;
    files.texts["Text/Shape12"] = MaskShape(4, 3);
    // Four empty entries push shape 12 to level 5, so swapped level and shape numbers in the log
    // line would be noticed.
    std::string list = R"({"levelConfigs":[{},{},{},{},{"shapeid":12,"kind":3}]})";
    LevelDataSet set(list, "Text/Levels", files.Source());
    LogCapture log;
    auto board = set.GetBoardData(5);
    ASSERT_TRUE(board) << board.Error();
    EXPECT_TRUE(log.Contains("Level - BoardId: 5-12"));
    EXPECT_EQ(board->row, 4);
    EXPECT_EQ(board->datas.size(), 12u);
}

// OrderedJson iterates keys in the order they were written, so reordering or adding a field in
// either record changes the expected string.
TEST(LevelDataSetTest, RecordsWriteTheirKeysInOrder) {
    std::string keys;
    const OrderedJson level = WriteJsonRecord(LevelConfig{});
    for (const auto& [key, value] : level.items()) keys += key + " ";
    EXPECT_EQ(keys, "shapeid time kind score boom hammer repeat up down left right movenum ");
    keys.clear();
    const OrderedJson shape = WriteJsonRecord(BoardConfig{});
    for (const auto& [key, value] : shape.items()) keys += key + " ";
    EXPECT_EQ(keys, "containTileIndex row col width height condition datas ");
}

struct BadCase {
    const char* name;
    std::string list;
    std::map<std::string, std::string> shapes;
    int level;
    std::vector<std::string> mentions;  // every one must appear in the error
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadData, GivesAClearErrorAndTheFirstBoardInstead) {
    const BadCase& c = GetParam();
    Files files;
    files.texts = c.shapes;
    LevelDataSet set(c.list, "Text/Levels", files.Source());
    auto config = set.GetLevelConfig(c.level);
    auto board = set.GetBoardData(c.level);
    ASSERT_FALSE(board);
    for (const auto& text : c.mentions) EXPECT_NE(board.Error().find(text), std::string::npos) << board.Error();

    // Capture starts after the lookups above, so the message found below must come from the
    // fallback call.
    LogCapture log;
    BoardConfig played = set.GetBoardDataOrBuiltIn(c.level);
    EXPECT_EQ(played, LevelDataSet::BuiltInFirstBoardConfig());
    EXPECT_TRUE(log.Contains(board.Error()));
    // When only the shape is bad, the level's own record still loads and no built-in level is
    // expected.
    if (!config) {
        EXPECT_EQ(set.GetLevelConfigOrBuiltIn(c.level), LevelDataSet::BuiltInFirstLevelConfig());
    }
}

const std::string kTwoLevels = R"({"levelConfigs":[{},{"shapeid":7,"kind":2}]})";

// Each case pairs one fault with fragments its error must contain. TooFewDatas declares 3 by 2,
// which needs 6 values, and gives 4. OddMask has 9 tiles, so one would have no partner. Indexes
// into 20 pictures run from 0 to 19, so 20 is refused; its cell is reported as (0, 1) because
// datas starts at the top row while y counts up from the bottom. UnmatchablePicture puts picture 1
// on three tiles, which cannot all pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadData,
    ::testing::Values(
        BadCase{"BrokenList", R"({"levelConfigs":[{},)", {}, 2, {"Text/Levels", "level 2", "not valid JSON"}},
        BadCase{"ListWithoutLevels", R"({"levels":[]})", {}, 2, {"Text/Levels", "'levelConfigs'"}},
        BadCase{"LevelsNotAnArray", R"({"levelConfigs":{}})", {}, 2, {"'levelConfigs' is object"}},
        BadCase{"WrongTypeInLevel", R"({"levelConfigs":[{},{"shapeid":7,"time":"60"}]})", {}, 2,
                {"Text/Levels", "level 2", "key 'time'", "expected an integer, found string"}},
        BadCase{"FractionForInteger", R"({"levelConfigs":[{},{"shapeid":7,"kind":2.5}]})", {}, 2,
                {"key 'kind'", "found a fraction"}},
        BadCase{"NumberForSide", R"({"levelConfigs":[{},{"shapeid":7,"up":1}]})", {}, 2, {"key 'up'"}},
        BadCase{"NoSuchLevel", kTwoLevels, {}, 0, {"level 0"}},
        BadCase{"MissingShape", kTwoLevels, {}, 2, {"Text/Shape7", "level 2", "missing"}},
        BadCase{"BrokenShape", kTwoLevels, {{"Text/Shape7", R"({"row":2,"col":)"}}, 2,
                {"Text/Shape7", "level 2", "not valid JSON"}},
        BadCase{"ShapeNotAnObject", kTwoLevels, {{"Text/Shape7", "[1,2]"}}, 2, {"expected an object"}},
        BadCase{"WrongTypeInDatas", kTwoLevels, {{"Text/Shape7", R"({"row":2,"col":2,"datas":[0,0,"x",0]})"}}, 2,
                {"Text/Shape7", "key 'datas'", "value 2"}},
        BadCase{"TooFewDatas", kTwoLevels, {{"Text/Shape7", R"({"row":3,"col":2,"datas":[0,0,0,0]})"}}, 2,
                {"Text/Shape7", "level 2", "datas holds 4 values", "needs 6"}},
        BadCase{"MissingDatas", kTwoLevels, {{"Text/Shape7", R"({"row":2,"col":2})"}}, 2, {"datas holds 0"}},
        BadCase{"AbsurdSize", kTwoLevels, {{"Text/Shape7", R"({"row":100000,"col":3,"datas":[]})"}}, 2,
                {"Text/Shape7", "larger than 64x64"}},
        BadCase{"HugeInteger", kTwoLevels, {{"Text/Shape7", R"({"row":99999999999,"col":3})"}}, 2,
                {"key 'row'", "out of range"}},
        BadCase{"OddMask", kTwoLevels, {{"Text/Shape7", MaskShape(3, 3)}}, 2, {"9 tile cells", "even"}},
        BadCase{"NoPictures", R"({"levelConfigs":[{},{"shapeid":7}]})", {{"Text/Shape7", MaskShape(2, 2)}}, 2,
                {"kind is 0"}},
        BadCase{"MorePicturesThanAPack", R"({"levelConfigs":[{},{"shapeid":7,"kind":21}]})",
                {{"Text/Shape7", MaskShape(2, 2)}}, 2, {"kind 21", "20 pictures"}},
        BadCase{"NoTiles", kTwoLevels, {{"Text/Shape7", MaskShape(2, 2, 4)}}, 2, {"no pair"}},
        BadCase{"PictureOutsideThePack", kTwoLevels,
                {{"Text/Shape7", R"({"containTileIndex":true,"row":2,"col":2,"datas":[20,20,-1,-1]})"}}, 2,
                {"picture 20", "(0, 1)"}},
        BadCase{"UnmatchablePicture", kTwoLevels,
                {{"Text/Shape7", R"({"containTileIndex":true,"row":2,"col":2,"datas":[1,1,1,-1]})"}}, 2,
                {"picture 1 is on 3 tiles"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDataSetTest, TheFirstBoardIsTheTutorialLayout) {
    BoardTileData board;
    board.Initialize(LevelDataSet::BuiltInFirstLevelConfig(), LevelDataSet::BuiltInFirstBoardConfig());
    EXPECT_EQ(board.GetTileCount(), 16);
    EXPECT_EQ(board.GetTileData(0, 0), 5);  // bottom-left
    // y counts up from the bottom, so the top row of this five-row board is y = 4.
    EXPECT_EQ(board.GetTileData(1, 4), 0);  // top row, second cell
    EXPECT_EQ(board.GetTileData(4, 1), 3);
    EXPECT_EQ(LevelDataSet::BuiltInFirstLevelConfig().time, -1);
    EXPECT_EQ(LevelDataSet::PlayProblem(LevelDataSet::BuiltInFirstLevelConfig(),
                                        LevelDataSet::BuiltInFirstBoardConfig()),
              std::nullopt);
}

// Six levels are listed, so level 7 is the first generated one. Only shapes 3 and 12 can be
// reused: 13 has fixed pictures, 14 holds a single pair and 99 has no text.
class EndlessLevels : public ::testing::Test {
protected:
    EndlessLevels() {
        // A full 6 by 6 block walls in its inner tiles, so levels on it must carry no bombs; the
        // comb below may.
        files.texts["Text/Shape3"] = MaskShape(6, 6);
        files.texts["Text/Shape12"] = CombShape(8, 10);
        files.texts["Text/Shape13"] = R"({"containTileIndex":true,"row":2,"col":1,"datas":[1,1]})";
        files.texts["Text/Shape14"] = MaskShape(2, 1);  // a single pair cannot hold two hammer groups
        list = R"({"levelConfigs":[{},{"shapeid":3,"kind":4},{"shapeid":12,"kind":6},{"shapeid":13,"kind":1},)"
               R"({"shapeid":14,"kind":1},{"shapeid":99,"kind":1}]})";
    }
    Files files;
    std::string list;
};

TEST_F(EndlessLevels, AreTheSameOnEveryLoadAndDrawNothingFromTheSharedGenerator) {
    LevelDataSet a(list, "Text/Levels", files.Source());
    LevelDataSet b(list, "Text/Levels", files.Source());
    // Seeded once both sets exist. DrawCount must still be 0 after the loop, so generating levels
    // cannot disturb the sequence other code draws.
    Random::Seed(1);
    std::set<int> shapes;
    for (int level = 7; level < 400; level += 3) {
        auto config = a.GetLevelConfig(level);
        ASSERT_TRUE(config) << config.Error();
        EXPECT_EQ(**config, **b.GetLevelConfig(level));
        // Only playable mask shapes from the list are reused.
        EXPECT_TRUE((*config)->shapeid == 3 || (*config)->shapeid == 12) << (*config)->shapeid;
        shapes.insert((*config)->shapeid);
        EXPECT_GE((*config)->kind, 2);
        EXPECT_LE((*config)->kind, LevelConfig::kMaxKind);
        auto board = a.GetBoardData(level);
        EXPECT_TRUE(board) << board.Error();
    }
    // Both usable shapes must turn up; without this, reusing just one would pass.
    EXPECT_EQ(shapes.size(), 2u);
    EXPECT_EQ(Random::DrawCount(), 0u);
    // The record is kept: a change made by the controller survives the next lookup.
    (*a.GetLevelConfig(1000))->hammer = 2;
    EXPECT_EQ((*a.GetLevelConfig(1000))->hammer, 2);
}

TEST_F(EndlessLevels, ContinueTheRamp) {
    LevelDataSet set(list, "Text/Levels", files.Source());
    // Later levels are never easier on the same board.
    EXPECT_LE(LevelGenerator::TimeFor(900, 40), LevelGenerator::TimeFor(300, 40));
    EXPECT_GE(LevelGenerator::ScoreFor(900, 40), LevelGenerator::ScoreFor(300, 40));
    // At level 900 the picture count has reached kMaxKind, but the second argument caps it too:
    // with 3 it stays 3.
    EXPECT_EQ(LevelGenerator::KindFor(900, 40), LevelConfig::kMaxKind);
    EXPECT_EQ(LevelGenerator::KindFor(900, 3), 3);
    int bombLevels = 0;
    int slideLevels = 0;
    for (int level = 7; level < 207; ++level) {
        // The record lives in the set, so this reference stays valid after the temporary result is
        // gone.
        const LevelConfig& c = **set.GetLevelConfig(level);
        const bool slides = c.up || c.down || c.left || c.right;
        bombLevels += c.boom > 0;
        slideLevels += slides;
        // Bombs only where their tile can be reached: the open board, which stays in place.
        if (c.boom > 0) {
            EXPECT_EQ(c.shapeid, 12) << "level " << level;
            EXPECT_FALSE(slides) << "level " << level;
            EXPECT_LE(c.kind, LevelGenerator::kBombKind);
        }
    }
    // Loose bounds over the 200 levels from 7 to 206: bombs on 21 to 119 of them, slides on 41 to
    // 149, so both occur and neither is constant.
    EXPECT_GT(bombLevels, 20);
    EXPECT_LT(bombLevels, 120);
    EXPECT_GT(slideLevels, 40);
    EXPECT_LT(slideLevels, 150);
}

TEST(LevelDataSetTest, AListWithNothingToContinueFromSaysSo) {
    Files files;
    // The only entry is level 1 and no shape text exists, so level 2 has nothing to reuse.
    LevelDataSet set(R"({"levelConfigs":[{}]})", "Text/Levels", files.Source());
    auto config = set.GetLevelConfig(2);
    ASSERT_FALSE(config);
    EXPECT_NE(config.Error().find("past the end of the list"), std::string::npos);
}

}  // namespace
}  // namespace pf
