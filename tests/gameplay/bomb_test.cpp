/*
 * Checks the bomb feature on a small hand-dealt board, from placing a bomb on a tile to losing the
 * level when its countdown ends. The fixture adds a feature spawner and a popup system to the
 * board scene. Each test deals a layout, asks the spawner for bombs, steps frames and then reads
 * the bomb, the popup lists or the play state. Time passes only through stepped frames, so
 * countdown lengths are worked out as frame counts at 60 a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/play_features.h"
#include "engine/render/sprite_renderer.h"
#include "feature_board_fixture.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/feature_spawner.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

class BombTest : public testing::FeatureBoardFixture {
protected:
    void SetUp() override {
        FeatureBoardFixture::SetUp();
        spawner = BuildPlayFeatures({}).featureSpawner;
        // A popup system whose popups are bare dialogs: enough to see what is opened and how.
        GameObject* popups = GameObject::Create("PopupSystem");
        // The popup system is put together on an inactive object and switched on last, so whatever
        // it does on activation finds its root node and its three popup types already in place.
        popups->SetActive(false);
        system = popups->AddComponent<PopupSystem>();
        system->rootNode = GameObject::Create("PopupRoot", popups);
        for (PopupType type : {PopupType::GameLose, PopupType::GamePause, PopupType::BuyBooster})
            system->popupPool.data.push_back({type, Prefab{"Popup", [](GameObject& g) { g.AddComponent<PopupBase>(); }}});
        popups->SetActive(true);
    }

    // The pool keeps bomb objects after they are taken off their tiles, so its size says nothing
    // about bombs in play. An active object is what marks one, and empty handles are skipped.
    std::vector<BombController*> ActiveBombs() const {
        std::vector<BombController*> out;
        for (auto& h : spawner->bombPool)
            if (h && h->gameObject()->ActiveSelf()) out.push_back(h.Get());
        return out;
    }

    // Matches the pair of the bomb's tile (each picture is on exactly two tiles here).
    void MatchBombTile() {
        // Needs exactly one active bomb. The tile's id picks its group, and the partner is
        // whichever of the first two tiles is not the carrier. A failed ASSERT here leaves only
        // this helper, not the calling test.
        auto bombs = ActiveBombs();
        ASSERT_EQ(bombs.size(), 1u);
        TileController* tile = bombs[0]->tile;
        for (const auto& g : board->GetTileGroups().Groups())
            if (g.id == tile->id) {
                TileController* other = g.tiles[0] == tile ? g.tiles[1] : g.tiles[0];
                TapPair(tile->x, tile->y, other->x, other->y);
                return;
            }
        FAIL() << "no group for the bomb's tile";
    }

    FeatureSpawner* spawner = nullptr;
    PopupSystem* system = nullptr;
};

// Eight pairs in a row-pair layout where every pair touches: any pair can be matched.
const std::vector<std::string> kPairs = {
    "0011",
    "2233",
    "4455",
    "6677",
};

TEST_F(BombTest, OneBombAtATimeUntilTheLevelsCountIsUsedUp) {
    Deal(kPairs);
    spawner->CreateBomb(3);
    // Creating three places one bomb at once and leaves two waiting. Each match of the carrier
    // brings the next: remaining 2, then 1, then 0, and the third match finds none left.
    EXPECT_EQ(spawner->remainingBomb, 2);

    std::vector<TileController*> carriers;
    for (int placed = 0; placed < 3; ++placed) {
        auto bombs = ActiveBombs();
        ASSERT_EQ(bombs.size(), 1u) << "bomb " << placed;
        carriers.push_back(bombs[0]->tile);
        EXPECT_TRUE(carriers.back()->gameObject()->ActiveSelf());
        Step(10);
        MatchBombTile();
    }
    EXPECT_TRUE(ActiveBombs().empty()) << "the third bomb's removal places no fourth";
    EXPECT_EQ(spawner->remainingBomb, 0);
    EXPECT_EQ(spawner->bombPool.size(), 1u) << "one bomb object, reused";
}

TEST_F(BombTest, RingShowsTheTimeLeftAndZeroLosesTheLevel) {
    Deal(kPairs);
    spawner->CreateBomb(1);
    BombController* bomb = ActiveBombs().at(0);
    GamePlayState::Continue();

    // The duration is in seconds, so half of it at 60 frames a second is duration times 30. A 20
    // second countdown would give 600 frames, and the ring then stands at 180 of its 360 degrees.
    const int half = static_cast<int>(bomb->duration * 30);  // frames of half the authored countdown
    Step(half);
    EXPECT_NEAR(bomb->radialAngle, 180.f, 1e-2f);  // frame steps summed in float
    EXPECT_TRUE(system->IsClear());
    // The extra frame covers what the cast to int cuts off and the rounding of summed frame times,
    // so the countdown surely reaches zero.
    Step(half + 1);
    EXPECT_EQ(bomb->radialAngle, 0.f);
    EXPECT_TRUE(bomb->HasExploded());
    EXPECT_TRUE(GamePlayState::IsPausing());
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->type, PopupType::GameLose);
    EXPECT_FLOAT_EQ(system->popupInfoList[0]->delayTime, 0.15f);
    EXPECT_FALSE(system->popupInfoList[0]->backBlockerPressedEvent) << "taps beside the lose popup do nothing";

    Step(120);
    // Open and waiting popups are added up, because a second loss could land in the queue while
    // the first is still on screen.
    EXPECT_EQ(system->popupInfoList.size() + system->popupInfoQueue.size(), 1u) << "the bomb explodes once";
}

TEST_F(BombTest, ExplodingBehindAnOpenPopupQueuesTheLoss) {
    Deal(kPairs);
    spawner->CreateBomb(1);
    // Unlike the pause popup in the next test, this one does not hold the countdown. The bomb runs
    // out beneath it, and the loss has to wait in the queue instead of covering the open popup.
    PopupSystem::GetOpenBuilder().SetType(PopupType::BuyBooster).SetOpenMode(PopupOpenMode::Overlay).Open();
    GamePlayState::Pause();

    Step(static_cast<int>(ActiveBombs().at(0)->duration * 60) + 1);  // the countdown does not look at the play state
    ASSERT_EQ(system->popupInfoQueue.size(), 1u);
    EXPECT_EQ(system->popupInfoQueue.front()->type, PopupType::GameLose);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->type, PopupType::BuyBooster);

    system->ClosePopup();
    // Half a second is enough for the queued loss to come up after the close, its own 0.15 second
    // delay included.
    Step(30);
    ASSERT_EQ(system->popupInfoList.size(), 1u);
    EXPECT_EQ(system->popupInfoList[0]->type, PopupType::GameLose);
}

// Pausing is safe: under the pause popup the bomb waits, and goes on from where it was once it closes.
TEST_F(BombTest, TheCountdownStandsStillUnderThePausePopup) {
    Deal(kPairs);
    spawner->CreateBomb(1);
    BombController* bomb = ActiveBombs().at(0);
    GamePlayState::Continue();
    const int half = static_cast<int>(bomb->duration * 30);
    Step(half);
    ASSERT_NEAR(bomb->radialAngle, 180.f, 1e-2f);
    PopupSystem::GetOpenBuilder().SetType(PopupType::GamePause).SetOpenMode(PopupOpenMode::Overlay).Open();
    GamePlayState::Pause();
    // Thirty seconds pass under the popup. The angle must still be 180 afterwards, so the wait
    // neither explodes the bomb nor eats into its time.
    Step(60 * 30);
    EXPECT_FALSE(bomb->HasExploded());
    EXPECT_NEAR(bomb->radialAngle, 180.f, 1e-2f);
    system->ClosePopup();
    GamePlayState::Continue();
    Step(30);
    EXPECT_TRUE(system->IsClear());
    EXPECT_FALSE(bomb->HasExploded()) << "continuing does not lose the level at once";
    // Another quarter of the countdown, on top of the 30 frames above: the ring must have moved on
    // from 180 without reaching zero.
    Step(half / 2);
    EXPECT_LT(bomb->radialAngle, 180.f);
    EXPECT_FALSE(bomb->HasExploded());
}

// The engine pauses the whole game behind a full-screen ad and while the window is minimised; the bomb
// needs no hold of its own.
TEST_F(BombTest, TheCountdownStandsStillWhileTheAppIsPaused) {
    Deal(kPairs);
    spawner->CreateBomb(1);
    BombController* bomb = ActiveBombs().at(0);
    const int half = static_cast<int>(bomb->duration * 30);  // frames of half the authored countdown
    Step(half);
    ASSERT_NEAR(bomb->radialAngle, 180.f, 1e-2f);
    // The two ways of pausing the app are tried one after the other, each lifted before the next
    // check of progress. Time leaking through either would show in the final angle: 180 less a
    // quarter turn is 90.
    GetEngine().SetCoveredByOverlay(true);
    Step(600);
    EXPECT_NEAR(bomb->radialAngle, 180.f, 1e-2f);
    GetEngine().SetCoveredByOverlay(false);
    GetEngine().SetWindowHidden(true);
    Step(60 * 60);
    EXPECT_FALSE(bomb->HasExploded());
    GetEngine().SetWindowHidden(false);
    Step(half / 2);
    EXPECT_NEAR(bomb->radialAngle, 90.f, 1e-2f);
}

TEST_F(BombTest, BombHidesWithItsTileAndFollowsIt) {
    Deal(kPairs);
    spawner->CreateBomb(1);
    BombController* bomb = ActiveBombs().at(0);
    TileController* tile = bomb->tile;
    tile->gameObject()->SetActive(false);
    // The bomb is checked a frame after each change to its tile, once it has had an update in
    // which to take over the tile's visibility and position.
    Step();
    EXPECT_FALSE(bomb->bombPictureRenderer->gameObject()->ActiveSelf());
    EXPECT_FALSE(bomb->radialFillRenderer->gameObject()->ActiveSelf());
    tile->gameObject()->SetActive(true);
    tile->transform().SetPosition({3, 4, 0});
    Step();
    EXPECT_TRUE(bomb->bombPictureRenderer->gameObject()->ActiveSelf());
    EXPECT_EQ(bomb->transform().Position(), (Vec3{3, 4, 0}));
}

TEST_F(BombTest, ResetTakesTheBombOffWithoutPlacingTheNext) {
    Deal(kPairs);
    spawner->CreateBomb(2);
    // The tile is fetched before the reset, since no active bomb is left afterwards to lead to it.
    // One of the two bombs is still unplaced, so a reset that worked like a match would put it on
    // the board.
    TileController* tile = ActiveBombs().at(0)->tile;
    spawner->ResetAllPools();
    EXPECT_TRUE(ActiveBombs().empty());
    board->Remove(tile->x, tile->y);
    EXPECT_TRUE(ActiveBombs().empty()) << "the old tile no longer reaches the bomb";
}

}  // namespace
}  // namespace pf
