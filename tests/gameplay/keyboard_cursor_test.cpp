#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/focus_navigator.h"
#include "gameplay/keyboard_cursor.h"
#include "gameplay/tutorial_level1.h"
#include "gameplay/tutorial_level3.h"
#include "play_scene_fixture.h"
#include "popups/popup_game_pause.h"
#include "presentation/tile_match_effect.h"
#include "testing/virtual_pad.h"
#include "tests/tiles/board_view_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf::testing {
namespace {

class KeyboardCursorStep : public BoardViewFixture {};

TEST_F(KeyboardCursorStep, ArrowsGoToTheNextTileAlongTheLineElseTheNearestOnThatSide) {
    // Top row first; y runs up, so the bottom row is y = 0.
    SpawnFixed({
        "1.2..",  // y = 2
        ".....",  // y = 1
        "3..4.",  // y = 0
    });
    struct Case {
        GridPoint from;
        int dx, dy;
        GridPoint to;
    };
    for (Case k : {
             Case{{0, 2}, 1, 0, {2, 2}},   // over the gap to the next tile in the row
             Case{{0, 0}, 1, 0, {3, 0}},   // the far side of the row
             Case{{0, 2}, 0, -1, {0, 0}},  // down the column over the empty row
             Case{{2, 2}, 0, -1, {3, 0}},  // nothing below: the nearest tile lower down, to the side
             Case{{2, 2}, 1, 0, {3, 0}},   // nothing right in its row: the nearest tile further right
             Case{{3, 0}, 1, 0, {3, 0}},   // nothing further right: stays
             Case{{0, 2}, -1, 0, {0, 2}},  // the left edge: stays
         }) {
        SCOPED_TRACE(std::to_string(k.from.x) + "," + std::to_string(k.from.y) + " by " + std::to_string(k.dx) +
                     "," + std::to_string(k.dy));
        EXPECT_EQ(KeyboardCursor::Step(*board, k.from, k.dx, k.dy), k.to);
    }
}

class KeyboardCursorPlay : public PlaySceneFixture {
  protected:
    void Key(KeyCode key) {
        Input::InjectKey(key);
        Step(2);
    }
    KeyboardCursor* Cursor() { return GetEngine().FindObjectOfType<KeyboardCursor>(); }
    // Shows the cursor, walks it to `cell` and presses Enter there.
    void EnterAt(GridPoint cell) {
        if (!Cursor()->IsShown()) Key(KeyCode::Right);
        ASSERT_TRUE(WalkTo(Cursor(), cell));
        Key(KeyCode::Return);
    }
    void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }
    void WaitForBoard() { ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); })); }
    // Presses arrows until the cursor stands on `target` (at most a few dozen presses).
    bool WalkTo(KeyboardCursor* cursor, GridPoint target) {
        for (int i = 0; i < 40 && !(cursor->Cell() == target); ++i) {
            const GridPoint c = cursor->Cell();
            if (c.x != target.x)
                Key(c.x < target.x ? KeyCode::Right : KeyCode::Left);
            else
                Key(c.y < target.y ? KeyCode::Up : KeyCode::Down);
        }
        return cursor->Cell() == target;
    }
};

TEST_F(KeyboardCursorPlay, ArrowsShowAndMoveTheCursorEnterMatchesAPairTheMouseHidesIt) {
    StartAtLevel(2);
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    auto* cursor = GetEngine().FindObjectOfType<KeyboardCursor>();
    ASSERT_TRUE(cursor && cursor->marker);
    Step(2);
    EXPECT_FALSE(cursor->marker->gameObject()->ActiveSelf()) << "no key used yet";

    // The first press shows the cursor on a tile without moving it.
    Key(KeyCode::Right);
    ASSERT_TRUE(cursor->IsShown());
    const GridPoint first = cursor->Cell();
    GameBoard* board = GameBoard::Current();
    ASSERT_NE(board->GetTile(first.x, first.y), nullptr);
    EXPECT_TRUE(cursor->marker->gameObject()->ActiveSelf());
    const Vec3 at = board->GetPosition(first);
    EXPECT_NEAR(cursor->marker->transform().Position().x, at.x, 1e-4f);

    // A connectable pair, chosen and matched by keys alone.
    auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match.has_value());
    const GridPoint a = match->locations.front(), b = match->locations.back();
    const int before = board->GetTileCount();
    ASSERT_TRUE(WalkTo(cursor, a));
    Key(KeyCode::Return);
    EXPECT_EQ(TileMatchManager::SelectedTile(), board->GetTile(a.x, a.y));
    ASSERT_TRUE(WalkTo(cursor, b));
    Key(KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return !GamePlayLocker::IsLocked(); }));
    EXPECT_EQ(board->GetTileCount(), before - 2);

    // H uses the find-match booster as its button does.
    const int hints = UserData::current->boosterData.findMatchCount;
    Key(KeyCode::H);
    EXPECT_EQ(UserData::current->boosterData.findMatchCount, hints - 1);

    // The mouse takes over: the cursor hides until the next key.
    Input::InjectPointerDown({10, 10});
    Input::InjectPointerUp({10, 10});
    Step(2);
    EXPECT_FALSE(cursor->IsShown());
    EXPECT_FALSE(cursor->marker->gameObject()->ActiveSelf());
}

TEST_F(KeyboardCursorPlay, TheFirstTutorialRefusesKeysOnTilesItRefusesTapsOn) {
    StartAtLevel(1);
    auto* tutorial = GetEngine().FindObjectOfType<TutorialLevel1>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStep() == 1 && !GamePlayLocker::IsLocked(); }));
    GameBoard* board = GameBoard::Current();
    // Step 1 lets only (1,2) and (3,2) take a tap; (1,3) is a tile of another pair.
    EnterAt({1, 3});
    EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
    EnterAt({1, 2});
    EXPECT_EQ(TileMatchManager::SelectedTile(), board->GetTile(1, 2));
    EnterAt({3, 2});
    EXPECT_EQ(tutorial->tileMatchSucceededCount, 1);
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStep() == 2; }));

    // The first level shows neither the pause button nor the boosters: no key reaches them.
    const int hints = UserData::current->boosterData.findMatchCount;
    for (KeyCode key : {KeyCode::Escape, KeyCode::H}) {
        Key(key);
        StepSeconds(0.5);
        EXPECT_TRUE(popups->IsClear()) << int(key);
    }
    EXPECT_EQ(UserData::current->boosterData.findMatchCount, hints);
    // Nor does losing the window's focus open a pause popup there.
    GetEngine().SendApplicationFocus(false);
    GetEngine().SendApplicationFocus(true);
    Step(5);
    EXPECT_TRUE(popups->IsClear());

    // Tab takes the keys to the screen's one button, Skip; Enter presses it; Tab round gives them back.
    auto* navigator = GetEngine().FindObjectOfType<FocusNavigator>();
    Key(KeyCode::Tab);
    ASSERT_NE(navigator->Focused(), nullptr);
    EXPECT_EQ(navigator->Focused()->name, "SkipTutorial");
    EXPECT_FALSE(Cursor()->TakesKeys());
    Key(KeyCode::Tab);
    EXPECT_TRUE(Cursor()->TakesKeys()) << "round once: the board has the keys again";
    Key(KeyCode::Tab);
    Key(KeyCode::Return);
    EXPECT_FALSE(tutorial->gameObject()->ActiveInHierarchy()) << "skipped";
    EXPECT_TRUE(board->GetTile(1, 3)->Enabled());
}

TEST_F(KeyboardCursorPlay, WhateverRefusesATapRefusesTheKey) {
    StartAtLevel(2);
    WaitForBoard();
    GameBoard* board = GameBoard::Current();
    const auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match.has_value());
    const GridPoint a = match->locations.front();
    TileController* tile = board->GetTile(a.x, a.y);
    struct Case {
        const char* name;
        std::function<void()> refuse, allow;
    };
    const Case cases[] = {
        {"input lock", [] { GamePlayLocker::Retain(); }, [] { GamePlayLocker::Release(); }},
        {"disabled tile", [tile] { tile->SetEnabled(false); }, [tile] { tile->SetEnabled(true); }},
        {"popup on top",
         [this] {
             Key(KeyCode::Escape);  // the pause popup
             StepSeconds(0.6);
             ASSERT_TRUE(PopupOpen(PopupType::GamePause));
         },
         [this] {
             Key(KeyCode::Escape);  // as a tap beside it: play goes on
             StepSeconds(0.6);
             ASSERT_TRUE(popups->IsClear());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.refuse();
        EnterAt(a);
        EXPECT_EQ(TileMatchManager::SelectedTile(), nullptr);
        c.allow();
        Key(KeyCode::Return);
        EXPECT_EQ(TileMatchManager::SelectedTile(), tile) << "and taken once the rule lets a tap through";
        Key(KeyCode::Return);  // deselects for the next case
        ASSERT_EQ(TileMatchManager::SelectedTile(), nullptr);
    }
}

TEST_F(KeyboardCursorPlay, AKeyMatchClearsTheHintLineAsATapMatchDoes) {
    StartAtLevel(2, [](UserData& d) { d.boosterData.findMatchCount = 3; });
    WaitForBoard();
    auto* effect = GetEngine().FindObjectOfType<TileMatchEffect>();
    ASSERT_NE(effect, nullptr);
    Key(KeyCode::H);
    ASSERT_TRUE(effect->hintMatchLines.has_value());
    std::vector<Handle<GameObject>> segments;
    for (SpriteRenderer* r : *effect->hintMatchLines) segments.emplace_back(r->gameObject());
    ASSERT_FALSE(segments.empty());
    Step(10);
    ASSERT_TRUE(effect->hintMatchLines.has_value()) << "arrows alone leave it";

    GameBoard* board = GameBoard::Current();
    const auto match = board->CheckAnyMatch();
    ASSERT_TRUE(match.has_value());
    const int before = board->GetTileCount();
    // The key's tap on the first tile is the next touch: the line goes, as under a finger.
    EnterAt(match->locations.front());
    EXPECT_FALSE(effect->hintMatchLines.has_value());
    for (const auto& h : segments)
        if (GameObject* g = h.Get()) {
            EXPECT_FALSE(g->ActiveSelf());
        }
    EnterAt(match->locations.back());
    WaitForBoard();
    EXPECT_EQ(board->GetTileCount(), before - 2);
    EXPECT_FALSE(effect->hintMatchLines.has_value());
}

TEST_F(KeyboardCursorPlay, ThePausePopupIsDrivenByItsFocusOnceItHasOpened) {
    StartAtLevel(2);
    WaitForBoard();
    Key(KeyCode::Escape);
    ASSERT_TRUE(PopupOpen(PopupType::GamePause));
    auto* navigator = GetEngine().FindObjectOfType<FocusNavigator>();
    ASSERT_NE(navigator, nullptr);
    // While it opens its buttons take no taps, and no key either.
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    EXPECT_EQ(navigator->Focused(), nullptr);
    StepSeconds(0.6);
    ASSERT_TRUE(PopupOpen(PopupType::GamePause));

    // Open: a key shows the ring on one of its buttons; Tab walks them; the board cursor stays put.
    Key(KeyCode::Down);
    EXPECT_FALSE(Cursor()->IsShown());
    ASSERT_NE(navigator->Focused(), nullptr);
    EXPECT_TRUE(navigator->RingShown());
    EXPECT_TRUE(navigator->RingObject()->ActiveInHierarchy());
    for (int i = 0; i < 12 && navigator->Focused()->name != "ContinueButton"; ++i) Key(KeyCode::Tab);
    ASSERT_EQ(navigator->Focused()->name, "ContinueButton");
    Key(KeyCode::Return);
    StepSeconds(0.6);
    EXPECT_TRUE(popups->IsClear());
    EXPECT_TRUE(GamePlayState::IsPlaying());
    // The board has the keys again: the ring is gone.
    Step(2);
    EXPECT_FALSE(navigator->RingObject()->ActiveInHierarchy());
}

TEST_F(KeyboardCursorPlay, EscAnswersTheClockOverlayOnTopNotThePauseBeneath) {
    StartAtLevel(3);
    auto* overlay = GetEngine().FindObjectOfType<TutorialLevel3>(true);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(RunUntil([&] { return overlay->gameObject()->ActiveInHierarchy(); }));
    Key(KeyCode::Escape);  // in its first second, as a tap on it, it stays
    EXPECT_TRUE(overlay->gameObject()->ActiveInHierarchy());
    StepSeconds(1.2);
    Key(KeyCode::Escape);
    EXPECT_FALSE(overlay->gameObject()->ActiveInHierarchy());
    StepSeconds(0.6);
    EXPECT_TRUE(popups->IsClear()) << "the key was the overlay's, not the pause button's";
    Key(KeyCode::Escape);
    StepSeconds(0.6);
    EXPECT_TRUE(PopupOpen(PopupType::GamePause)) << "with the overlay gone, Esc pauses";
}

// A controller plugged in mid-game plays a whole level: Start pauses and B goes back, X takes a hint, the
// stick and the d-pad walk the cursor, A selects, until the win.
TEST_F(KeyboardCursorPlay, AControllerPluggedInMidGamePlaysALevelToItsWin) {
    StartAtLevel(2, [](UserData& d) { d.boosterData.findMatchCount = 3; });
    WaitForBoard();
    const int pads = Input::PadCount();  // a machine may have one of its own
    std::optional<VirtualPad> pad;
    pad.emplace();
    ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
    Step();
    ASSERT_EQ(Input::PadCount(), pads + 1) << "found as a game controller";
    auto press = [&](PadButton b) {
        pad->Set(b, true);
        Step();
        pad->Set(b, false);
        Step();
    };

    press(PadButton::Start);
    StepSeconds(0.6);
    EXPECT_TRUE(PopupOpen(PopupType::GamePause));
    press(PadButton::B);  // back: as a tap beside the pause popup, play goes on
    StepSeconds(0.6);
    EXPECT_TRUE(popups->IsClear());
    press(PadButton::X);
    EXPECT_EQ(UserData::current->boosterData.findMatchCount, 2);

    KeyboardCursor* cursor = Cursor();
    // The stick leaned right shows the cursor, leaned again moves it.
    for (int i = 0; i < 2; ++i) {
        pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
        Step();
        pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        Step();
    }
    ASSERT_TRUE(cursor->IsShown());
    GameBoard* board = GameBoard::Current();
    // A player's walk: the press that brings the cursor nearest the target (a row with a gap in it may
    // carry the cursor past, so the other axis is sometimes the way).
    auto walk = [&](GridPoint target) {
        auto distance = [&](GridPoint p) { return std::abs(p.x - target.x) + std::abs(p.y - target.y); };
        for (int i = 0; i < 40 && !(cursor->Cell() == target); ++i) {
            const GridPoint c = cursor->Cell();
            PadButton best = PadButton::DpadRight;
            int bestDistance = INT_MAX;
            for (auto [button, dx, dy] : {std::tuple{PadButton::DpadRight, 1, 0}, std::tuple{PadButton::DpadLeft, -1, 0},
                                          std::tuple{PadButton::DpadUp, 0, 1}, std::tuple{PadButton::DpadDown, 0, -1}}) {
                const int d = distance(KeyboardCursor::Step(*board, c, dx, dy));
                if (d < bestDistance) bestDistance = d, best = button;
            }
            press(best);
        }
        return cursor->Cell() == target;
    };
    bool won = false;
    Subscription win = board->SubscribeBoardClear([&] { won = true; });
    for (int pairs = 0; pairs < 200 && !won; ++pairs) {
        ASSERT_TRUE(RunUntil([&] { return won || !GamePlayLocker::IsLocked(); }));
        if (won) break;
        const auto match = board->CheckAnyMatch();
        ASSERT_TRUE(match.has_value());
        ASSERT_TRUE(walk(match->locations.front()));
        press(PadButton::A);
        ASSERT_TRUE(walk(match->locations.back()));
        press(PadButton::A);
    }
    EXPECT_TRUE(won);
    StepSeconds(1);
    EXPECT_TRUE(PopupOpen(PopupType::GameWin));

    // Pulled out, the pad is dropped; nothing else changes.
    pad.reset();
    Step(2);
    EXPECT_EQ(Input::PadCount(), pads);
    EXPECT_TRUE(PopupOpen(PopupType::GameWin));
}

}  // namespace
}  // namespace pf::testing
