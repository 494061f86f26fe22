/*
 * Tests the effects that accompany play on a board: the line and stars of a match, the camera
 * shake of a failed one, hints, the removal burst, the spawn flight and the tint of a selected
 * tile. The fixture builds camera, sound, user data and a 4 by 3 board, and makes the effects
 * last. Tests trigger them through taps, through a match sent along a made-up path or by calling
 * an effect directly, then run frames with Step and look at what is visible. Pools are checked by
 * two numbers: Size counts the objects made so far and ActiveCount those showing.
 */
#include "presentation/board_effects.h"

#include <gtest/gtest.h>

#include "data/user_data.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_synth.h"
#include "presentation/spawn_tile_effect.h"
#include "presentation/tile_match_effect.h"
#include "presentation/tile_remove_effect.h"
#include "presentation/tile_selected_effect.h"
#include "tests/tiles/board_view_fixture.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

// Takes the end points and corners of a path, not each cell: {0, 0}, {0, 14} is one straight piece
// over 15 cells.
Match Path(std::initializer_list<GridPoint> points) {
    Match m;
    for (auto p : points) m.AddLocation(p.x, p.y);
    return m;
}

class BoardEffectsTest : public testing::BoardViewFixture {
  protected:
    void SetUp() override {
        BoardViewFixture::SetUp();
        // Fresh data for each test, so star counts start at 0 and can be compared with exact
        // totals.
        UserData::current = std::make_unique<UserData>();
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        cam->transform.localPosition = {0, 0, -10};
        audio = AudioManager::Create(GameSounds::Table());
        SpawnFixed({"0123", "4567", "89ab"});
        effects = BoardEffects::Create(nullptr);
    }
    void TearDown() override {
        UserData::current.reset();
        BoardViewFixture::TearDown();
    }
    std::size_t VisibleStars() const { return effects.match->starObjectPool.ActiveCount(); }
    void Tap(TileController* tile) { TileMatchManager::SelectTile(tile); }
    // A match along `path`, which no board this small makes, sent for two of the tiles still standing.
    void MatchAlong(const Match& path) {
        // The board is scanned anew on each call, because an earlier match may have taken the
        // tiles that came first.
        std::vector<TileController*> standing;
        for (int x = 0; x < board->GetWidth(); ++x)
            for (int y = 0; y < board->GetHeight(); ++y)
                if (TileController* t = At(x, y)) standing.push_back(t);
        // A failed ASSERT leaves this helper only; the calling test carries on and fails at its
        // own checks.
        ASSERT_GE(standing.size(), 2u);
        TileMatchManager::SendMatchAlongPathForTest(standing[0], standing[1], path);
    }
    // Two tiles of one picture that no path joins (the middle row walls them apart): tapping the top,
    // then the bottom one fails.
    void SpawnAPairThatCannotJoin() { SpawnFixed({"1213", "4444", "5216"}); }
    void Miss() {
        Tap(At(1, 2));
        Tap(At(1, 0));
    }

    Camera* camera = nullptr;
    AudioManager* audio = nullptr;
    BoardEffects effects;
};

// The pools are filled up front, so the first match, hint or removal finds hidden objects ready; a
// pool grows only when more are needed at once.
TEST_F(BoardEffectsTest, PoolsArePreparedWhenTheEffectsAreMade) {
    EXPECT_EQ(effects.match->starObjectPool.Size(), 15u);
    EXPECT_EQ(effects.match->lineMatchObjectPool.Size(), 6u);
    EXPECT_EQ(effects.remove->pool.Size(), 5u);
    EXPECT_EQ(effects.match->starObjectPool.ActiveCount() + effects.match->lineMatchObjectPool.ActiveCount() +
                  effects.remove->pool.ActiveCount(),
              0u)
        << "pooled objects wait hidden";
    EXPECT_EQ(TileRemoveEffect::Instance(), effects.remove);
}

TEST_F(BoardEffectsTest, PathPiecesSpanCentreToCentreAndStarsCoverEveryCell) {
    const struct {
        Match match;
        std::size_t pieces;
        int stars;
    } cases[] = {
        {Path({{2, 3}, {3, 3}}), 1, 2},
        // Through the ring outside the board: 1 + 4 + 2 + 1 cells.
        {Path({{0, 0}, {-1, 0}, {-1, 4}, {1, 4}}), 3, 8},
    };
    int total = 0;
    for (const auto& c : cases) {
        // A path of n points gives n - 1 pieces, piece i running from point i to point i + 1. The
        // flag asks for the fade; a hint passes false.
        auto pieces = effects.match->CreateMatchLine(c.match, true);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Vec3 a = board->GetPosition(c.match.locations[i]),
                 b = board->GetPosition(c.match.locations[i + 1]);
            Rect r = pieces[i]->WorldBounds();
            // Pieces run along one axis. When both ends share an x the length is the height of the
            // bounds and the thickness the width; otherwise the two swap.
            const bool vertical = std::fabs(a.x - b.x) < 0.01f;
            EXPECT_NEAR(vertical ? r.h : r.w, std::fabs(vertical ? a.y - b.y : a.x - b.x), 1e-3f);
            EXPECT_NEAR(vertical ? r.w : r.h, 0.18f * 1.f, 1e-3f) << "0.18 of the native size thick";
            EXPECT_NEAR(r.Center().x, (a.x + b.x) / 2, 1e-3f);
            EXPECT_NEAR(r.Center().y, (a.y + b.y) / 2, 1e-3f);
        }
        // Draws the same path a second time, through the match event. No frame runs in between, so
        // nothing has faded and the pieces add up to 2 x 1 + 2 x 3 = 8, more than the 6 prepared.
        MatchAlong(c.match);
        total += c.stars;
        // Counts the stars of the latest match alone, 2 and then 8, whereas the user's starCount
        // keeps the sum, 10.
        EXPECT_EQ(effects.match->matchStarCreatedCount, c.stars);
    }
    EXPECT_EQ(UserData::current->userStatus.starCount, total);
    // The pieces fade after 0.2 s over 0.25 s and go back to the pool; the stars land after 0.85 s.
    Step(60);
    EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 0u);
    EXPECT_EQ(VisibleStars(), 0u);
    EXPECT_EQ(effects.match->lineMatchObjectPool.Size(), 8u)
        << "two lines of 4 and 3 pieces drawn at once, then 4";
}

TEST_F(BoardEffectsTest, StarPoolGrowsWhileStarsAreInFlight) {
    Match fifteen = Path({{0, 0}, {0, 14}});
    MatchAlong(fifteen);
    EXPECT_EQ(VisibleStars(), 15u);
    EXPECT_EQ(effects.match->starObjectPool.Size(), 15u);
    // Rows 0 to 9 are 10 cells. The 15 earlier stars are still flying, so none can be reused and
    // the pool grows to 25.
    Match ten = Path({{1, 0}, {1, 9}});
    MatchAlong(ten);
    EXPECT_EQ(VisibleStars(), 25u);
    EXPECT_EQ(effects.match->starObjectPool.Size(), 25u);
    Step(60);
    MatchAlong(ten);
    EXPECT_EQ(effects.match->starObjectPool.Size(), 25u) << "landed stars are reused";
}

TEST_F(BoardEffectsTest, ANewBoardClearsTheLastPathAndItsStarsAtOnce) {
    // Two pairs that join round the outside, one on each side of the board.
    SpawnFixed({"0121",
                "4567",
                "0891"});
    const GridPoint pairs[2][2] = {{{0, 0}, {0, 2}}, {{3, 0}, {3, 2}}};
    int pair = 0;
    // Each way of starting a board gets its own pair, NextLevel the left one and Restart the right
    // one, because the first pair is already matched by the second round.
    for (void (*newBoard)() : {&GamePlayState::NextLevel, &GamePlayState::Restart}) {
        Tap(At(pairs[pair][0].x, pairs[pair][0].y));
        Tap(At(pairs[pair][1].x, pairs[pair][1].y));
        ++pair;
        // One frame only, so that the new board arrives while the line and the stars are still up.
        Step();
        ASSERT_GT(effects.match->lineMatchObjectPool.ActiveCount(), 0u);
        ASSERT_GT(VisibleStars(), 0u);
        // Stars are credited when the match is made and not when they land, so removing them in
        // flight must not change the count.
        const int stars = UserData::current->userStatus.starCount;
        newBoard();
        EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 0u);
        EXPECT_EQ(VisibleStars(), 0u);
        EXPECT_EQ(UserData::current->userStatus.starCount, stars) << "the stars stay credited";
        Step(60);  // the cancelled fades do not bring anything back
        EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 0u);
    }
}

TEST_F(BoardEffectsTest, WithoutStarsTheLineAndSoundStillPlay) {
    // The switch covers the credit as well as the picture: no star flies and starCount stays at 0.
    effects.match->spawnStar = false;
    MatchAlong(Path({{2, 3}, {3, 3}}));
    EXPECT_EQ(VisibleStars(), 0u);
    EXPECT_EQ(UserData::current->userStatus.starCount, 0);
    EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 1u);
    EXPECT_EQ(audio->sfxSource->OneShotCount(), 1);
}

TEST_F(BoardEffectsTest, FailedMatchShakesTheCameraAndPutsItBack) {
    SpawnAPairThatCannotJoin();
    // A position away from the origin shows that the shake is an offset from where the camera
    // stands and that it returns there.
    camera->transform().localPosition = {0.5f, -0.42f, -10};
    Miss();
    Vec3 p = camera->transform().localPosition;
    EXPECT_NE(p, (Vec3{0.5f, -0.42f, -10})) << "the first offset comes at once";
    EXPECT_LE((p - Vec3{0.5f, -0.42f, -10}).Length(), 0.1f + 1e-4f);
    Step(5);
    // A second failure restarts from where the camera is now; it still ends at that spot.
    Miss();
    // Read after the second miss, because each failure stores a new origin. The camera was off its
    // place at that moment, so this spot may lie up to about 0.1 from the starting one.
    Vec3 restartOrigin = effects.match->cameraOriginPosition;
    Step(30);
    EXPECT_EQ(camera->transform().localPosition, restartOrigin);
    EXPECT_FALSE(effects.match->cameraShakeRoutine);
}

TEST_F(BoardEffectsTest, HintPathStaysUntilTheNextTouchAndDoesNotStrandAShake) {
    SpawnAPairThatCannotJoin();
    camera->transform().localPosition = {0, 0, -10};
    Miss();
    // Drawing a hint stops a shake that is running. The camera has to be put back at that moment,
    // as the cut routine will no longer do it.
    effects.match->CreateHintMatchLine(Path({{0, 0}, {0, 2}, {3, 2}}), false);
    EXPECT_EQ(camera->transform().localPosition, (Vec3{0, 0, -10})) << "the cut shake gives the camera back";
    ASSERT_TRUE(effects.match->hintMatchLines);
    EXPECT_EQ(effects.match->hintMatchLines->size(), 2u);
    // 120 frames are 2 s, well past the 0.45 s after which the line of a match would have gone.
    Step(120);
    EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 2u) << "no fade for a hint";
    Input::InjectPointerDown({10, 10});
    Step(2);
    EXPECT_EQ(effects.match->lineMatchObjectPool.ActiveCount(), 0u);
    EXPECT_FALSE(effects.match->hintMatchLines);
}

TEST_F(BoardEffectsTest, RemovalBurstShowsWhereTheTileWasAndHidesLater) {
    effects.remove->ActivateEffectDelayDespawn({1.5f, -2.f, 0}, 1.5f);
    ASSERT_EQ(effects.remove->pool.ActiveCount(), 1u);
    GameObject* burst = nullptr;
    // One object is active, as asserted above, so the loop finds exactly that one.
    for (auto& h : effects.remove->pool.objects)
        if (h->ActiveSelf()) burst = h.Get();
    EXPECT_EQ(burst->transform.Position(), (Vec3{1.5f, -2.f, 0}));
    EXPECT_EQ(burst->Parent(), effects.remove->gameObject());
    // The burst stays for 1.5 s or 90 frames: still there after 80, hidden after 95. It goes back
    // to the pool, whose size does not change.
    Step(80);
    EXPECT_EQ(effects.remove->pool.ActiveCount(), 1u);
    Step(15);
    EXPECT_EQ(effects.remove->pool.ActiveCount(), 0u);
    EXPECT_EQ(effects.remove->pool.Size(), 5u);
}

TEST_F(BoardEffectsTest, SpawnFliesTilesOutWithTheInputLockedMeanwhile) {
    // Taken before Play, which moves the tiles at once: each flight starts with x at half its
    // resting value.
    Vec3 rest = At(3, 2)->transform().Position();
    effects.spawn->Play();
    EXPECT_TRUE(GamePlayLocker::IsLocked());
    EXPECT_FALSE(At(3, 2)->gameObject()->ActiveSelf()) << "hidden until its flight starts";
    EXPECT_NEAR(At(3, 2)->transform().Position().x, rest.x * 0.5f, 1e-4f);
    Step(19);  // the 0.3 s start delay has passed
    EXPECT_TRUE(At(3, 2)->gameObject()->ActiveSelf());
    // 19 + 27 = 46 frames or 0.77 s, still locked; 3 more make 49 or 0.82 s, and the lock is off.
    // The tile must be at rest by then, or the player could tap one in flight.
    Step(27);
    EXPECT_TRUE(GamePlayLocker::IsLocked()) << "locked for duration + 0.3 s";
    Step(3);
    EXPECT_FALSE(GamePlayLocker::IsLocked());
    Vec3 end = At(3, 2)->transform().Position();
    EXPECT_NEAR(end.x, rest.x, 1e-4f);
    EXPECT_NEAR(end.y, rest.y, 1e-4f);
    // Depth is set from the grid place, here -(0.03 + 0.04) = -0.07 for column 3 and row 2, so
    // neighbouring tiles do not share one depth.
    EXPECT_NEAR(end.z, -(0.01f * 3 + 0.02f * 2), 1e-4f);
}

TEST_F(BoardEffectsTest, SelectionTintsTheTileBackAndClicks) {
    TileController* tile = At(1, 1);
    // The selection effect colours the sprite of a child called Back, so the test gives the tile
    // one before the first tap.
    GameObject* back = GameObject::Create("Back", tile->gameObject());
    auto* backRenderer = back->AddComponent<SpriteRenderer>();
    Tap(tile);
    EXPECT_EQ(backRenderer->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(audio->sfxSource->OneShotCount(), 1);
    Tap(tile);  // a second tap on the selected tile only deselects it
    EXPECT_EQ(backRenderer->color, Color::White());
    EXPECT_EQ(audio->sfxSource->OneShotCount(), 1) << "no sound when the tint goes";
}

}  // namespace
}  // namespace pf
