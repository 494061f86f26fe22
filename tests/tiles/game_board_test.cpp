#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "board_view_fixture.h"
#include "engine/random.h"

namespace pf {
namespace {

using Cell = std::pair<int, int>;

class GameBoardTest : public testing::BoardViewFixture {
protected:
    // Every view on the grid sits where it claims, shows what the model holds, and no free cell of the
    // model holds a picture.
    void ExpectGridMatchesModel() {
        for (int x = 0; x < board->GetWidth(); ++x)
            for (int y = 0; y < board->GetHeight(); ++y) {
                TileController* t = At(x, y);
                if (!t) {
                    EXPECT_EQ(model.GetTileData(x, y), BoardTileData::EmptyTileCode) << x << "," << y;
                    continue;
                }
                EXPECT_EQ(t->x, x);
                EXPECT_EQ(t->y, y);
                EXPECT_EQ(model.GetTileData(x, y), t->id) << x << "," << y;
            }
    }
    std::set<Cell> OccupiedCells() {
        std::set<Cell> cells;
        for (int x = 0; x < board->GetWidth(); ++x)
            for (int y = 0; y < board->GetHeight(); ++y)
                if (At(x, y)) cells.insert({x, y});
        return cells;
    }
};

TEST_F(GameBoardTest, LaysOutViewsOnCellCentresAroundTheOriginGroupedInDealOrder) {
    SpawnFixed({"1.2",
                "2.1"});
    ASSERT_EQ(board->tileList.size(), 4u);
    EXPECT_EQ(board->originPosition, Vec2(-1.5f, -1.0f));
    EXPECT_EQ(board->GetSize(), Vec2(3.0f, 2.0f));
    TileController* bottomLeft = At(0, 0);
    ASSERT_NE(bottomLeft, nullptr);
    EXPECT_EQ(bottomLeft->id, 2);
    EXPECT_EQ(bottomLeft->transform().Position(), Vec3(-1.0f, -0.5f, 0));
    EXPECT_EQ(board->GetPosition(-1, 2), Vec3(-2.0f, 1.5f, 0));  // the outer ring maps the same way
    EXPECT_EQ(At(1, 0), nullptr);
    // Column by column from the left, bottom to top: picture 2 is met first.
    ASSERT_EQ(board->GetTileGroups().size(), 2u);
    EXPECT_EQ(board->GetTileGroups().Groups()[0].id, 2);
    EXPECT_EQ(board->GetTileGroups().Groups()[1].id, 1);
    ExpectGridMatchesModel();
}

TEST_F(GameBoardTest, FixedPicturesWithoutAnyConnectionAreDealtOnce) {
    // A frame of single pictures walls in pairs that do not connect: the deal must not loop.
    SpawnFixed({"abcde",
                "f123g",
                "h391i",
                "j425k",
                "lmnop"});
    EXPECT_FALSE(board->CheckAnyMatch());
    EXPECT_EQ(board->tileList.size(), 25u);
}

TEST_F(GameBoardTest, CheckAnyMatchTakesGroupsInOrderAndForgetsALoneLastTile) {
    SpawnFixed({"1.1.3",
                "2.2.3"});
    auto first = board->CheckAnyMatch();
    ASSERT_TRUE(first);
    // Group 2 was met first (column 0, bottom row).
    EXPECT_EQ(first->locations.front(), GridPoint({0, 0}));
    board->Remove(0, 0);
    EXPECT_FALSE(board->GetTileGroups().Contains(2));
    auto next = board->CheckAnyMatch();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->locations.front(), GridPoint({0, 1}));  // group 1 now
    board->Remove(0, 1);
    board->Remove(2, 1);
    // Only 3s are left in pairs; the lone 2 at (2, 0) is never considered.
    ASSERT_EQ(board->GetTileGroups().size(), 1u);
    EXPECT_EQ(board->GetTileGroups().Groups()[0].id, 3);
}

TEST_F(GameBoardTest, LastRemovalClearsTheBoardOnceAfterTheTileRemovedEvent) {
    SpawnFixed({"11",
                ".."});
    std::vector<std::string> order;
    auto s1 = At(0, 1)->SubscribeRemoved([&] { order.push_back("removed a"); });
    auto s2 = At(1, 1)->SubscribeRemoved([&] { order.push_back("removed b"); });
    auto clear = board->SubscribeBoardClear([&] { order.push_back("clear"); });
    TileController* a = At(0, 1);
    board->Remove(0, 1);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_EQ(At(0, 1), nullptr);
    board->Remove(1, 1);
    board->Remove(1, 1);  // a late call on an empty cell
    EXPECT_EQ(order, (std::vector<std::string>{"removed a", "removed b", "clear"}));
    EXPECT_EQ(a->RemovedListenerCount(), 0);
}

TEST_F(GameBoardTest, ASecondSpawnOfTheSameModelReusesEveryViewAndRebuildsGroups) {
    SpawnFixed({"12",
                "12"});
    std::vector<TileController*> views = board->tileList;
    board->Remove(0, 0);
    board->Remove(0, 1);
    ASSERT_EQ(board->GetTileGroups().size(), 1u);
    // A replay initialises the same model again and spawns it.
    BoardConfig shape;
    shape.containTileIndex = true;
    shape.row = 2;
    shape.col = 2;
    shape.datas = {1, 2, 1, 2};
    model.Initialize(LevelConfig{}, shape);
    board->SpawnTiles(model);
    EXPECT_EQ(board->tileList, views);
    for (TileController* t : views) EXPECT_TRUE(t->gameObject()->ActiveSelf());
    EXPECT_EQ(board->GetTileGroups().size(), 2u);
    ExpectGridMatchesModel();
}

TEST_F(GameBoardTest, ABiggerOrSmallerModelGrowsOrTrimsTheViewList) {
    SpawnFixed({"1122",
                "...."});
    EXPECT_EQ(board->tileList.size(), 4u);
    SpawnFixed({"112233",
                "445566"});
    EXPECT_EQ(board->tileList.size(), 12u);
    SpawnFixed({"11",
                ".."});
    EXPECT_EQ(board->tileList.size(), 2u);
    Step();
    EXPECT_EQ(GetEngine().FindObjectsOfType<TileController>(true).size(), 2u);
}

TEST_F(GameBoardTest, ARandomShapeIsDealtWithAConnectablePair) {
    BoardConfig shape;
    shape.row = 6;
    shape.col = 8;
    shape.datas.assign(48, 0);
    LevelConfig level;
    level.kind = 12;
    for (int round = 0; round < 20; ++round) {
        model.Initialize(level, shape);
        board->SpawnTiles(model);
        EXPECT_TRUE(board->CheckAnyMatch());
        ExpectGridMatchesModel();
    }
}

// A level start never spins: after its deal passes a board with no connectable pair gets one by
// swapping two pictures (every picture keeps its count), and a board that cannot hold a pair at all
// (a lone tile) is laid out as dealt.
TEST_F(GameBoardTest, ALevelStartWithNoConnectablePairStopsAfterItsDealPasses) {
    LogCapture log;
    BoardConfig lone;
    lone.row = 2;
    lone.col = 2;
    lone.datas = {0, -1, -1, -1};  // the top-left cell only
    model.Initialize(LevelConfig{}, lone);
    board->SpawnTiles(model);
    EXPECT_TRUE(log.Contains("none can be made")) << "the lone tile must not be dealt forever";
    ASSERT_NE(At(0, 1), nullptr);
    ExpectGridMatchesModel();

    // Many pictures on a small full board: some first deals join no pair. Find one and let the
    // board give up after that single pass.
    BoardConfig shape;
    shape.row = 4;
    shape.col = 4;
    shape.datas.assign(16, 0);
    LevelConfig level;
    level.kind = 8;
    board->dealPasses = 1;
    int fallbacks = 0;
    for (uint32_t seed = 1; seed <= 400 && fallbacks < 3; ++seed) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        log.Clear();
        model.Initialize(level, shape);
        board->SpawnTiles(model);
        EXPECT_TRUE(board->CheckAnyMatch());
        ExpectGridMatchesModel();
        std::map<int, int> counts;
        for (TileController* t : board->tileList) ++counts[t->id];
        for (const auto& [id, n] : counts) EXPECT_EQ(n, 2) << "picture " << id;
        fallbacks += log.Contains("were given one picture");
    }
    EXPECT_EQ(fallbacks, 3) << "no first deal without a pair was met";
}

TEST_F(GameBoardTest, ShuffleKeepsTheOccupiedCellsAndLeavesAConnectablePair) {
    SpawnFixed({"1234.",
                "5.678",
                "2143.",
                "65877"});
    const std::set<Cell> before = OccupiedCells();
    auto data = board->Shuffle();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->tiles.size(), before.size());
    for (std::size_t k = 0; k < data->tiles.size(); ++k) {
        TileController* t = data->tiles[k];
        EXPECT_EQ(data->positions[k], board->GetPosition(t->x, t->y));
        EXPECT_TRUE(before.contains({t->x, t->y}));
    }
    EXPECT_EQ(OccupiedCells(), before);
    EXPECT_EQ(model.GetTileCount(), static_cast<int>(before.size()));
    EXPECT_TRUE(board->CheckAnyMatch());
    ExpectGridMatchesModel();
    // Nothing moved on screen: animating is the caller's business.
    EXPECT_EQ(At(4, 0)->transform().Position().y, -1.5f);
}

TEST_F(GameBoardTest, ShuffleRefusesWhileLockedOrWithOneTileLeft) {
    SpawnFixed({"1.2",
                "2.1"});
    const auto x0 = At(0, 0)->id;
    GamePlayLocker::Retain();
    EXPECT_FALSE(board->Shuffle());
    EXPECT_EQ(At(0, 0)->id, x0);
    GamePlayLocker::Release();
    board->Remove(0, 0);
    board->Remove(0, 1);
    board->Remove(2, 0);
    EXPECT_FALSE(board->Shuffle());
    EXPECT_NE(At(2, 1), nullptr);
}

TEST_F(GameBoardTest, MoveTileUpdatesGridAndModelAndRefusesAMisplacedView) {
    SpawnFixed({"....",
                "1..1"});
    TileController* t = At(0, 0);
    board->MoveTile(0, 0, t);  // its own cell
    EXPECT_EQ(At(0, 0), t);
    EXPECT_EQ(model.GetTileData(0, 0), 1);
    board->MoveTile(2, 0, t);
    EXPECT_EQ(At(2, 0), t);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(model.GetTileData(0, 0), BoardTileData::EmptyTileCode);
    EXPECT_EQ(model.GetTileData(2, 0), 1);
    EXPECT_EQ(t->transform().Position().x, -1.5f);  // still at cell 0  // the caller animates it
    t->x = 1;  // claims a cell it is not in
    board->MoveTile(0, 0, t);
    board->MoveTile(9, 0, At(3, 0));  // off the grid
    EXPECT_TRUE(log.Contains("Can not move tile"));
    EXPECT_EQ(At(2, 0), t);
    EXPECT_EQ(model.GetTileData(3, 0), 1);
    EXPECT_EQ(model.GetTileCount(), 2);
}

TEST_F(GameBoardTest, CurrentFindsTheBoardOfTheLoadedScene) {
    EXPECT_EQ(GameBoard::Current(), board);
    Destroy(board);
    Step();
    EXPECT_EQ(GameBoard::Current(), nullptr);
}

}  // namespace
}  // namespace pf
