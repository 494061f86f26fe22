/*
 * Runs a fixed list of tile pairs as a guided game. Play copies the board's tiles into a grid of
 * handles, subscribes to match results and starts RunScript. The callbacks only raise two
 * counters; the script sets up a step, then sleeps until the counter that step watches has
 * changed. Finish undoes the setup and is reached both from the script's end and from
 * SkipTutorial.
 */
#include "gameplay/tutorial_level1.h"

#include "engine/render/sprite_renderer.h"
#include "gameplay/hand_controller.h"
#include "tiles/game_board.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {

const std::vector<TutorialLevel1::Step>& TutorialLevel1::Script() {
    // Each count is the number of successes, or for failure steps of failures, expected before the
    // step. Successes run 0 to 7 and failures 0 to 1 separately, so adding or removing a step
    // means renumbering the later ones of its kind.
    static const std::vector<Step> script = {
        {{1, 2}, {3, 2}, false, 0, nullptr},
        {{3, 3}, {4, 2}, false, 1, nullptr},
        {{0, 2}, {4, 4}, false, 2, nullptr},
        {{0, 1}, {1, 0}, true, 0, &TutorialLevel1::failGuilde1},  // blocked until (0, 0) and (1, 1) clear
        {{1, 1}, {1, 4}, true, 1, &TutorialLevel1::failGuilde2},  // blocked by (1, 2)'s neighbours
        {{2, 3}, {3, 4}, false, 3, nullptr},
        {{1, 1}, {1, 4}, false, 4, nullptr},
        {{1, 3}, {4, 1}, false, 5, nullptr},
        {{0, 1}, {1, 0}, false, 6, nullptr},
        {{0, 0}, {4, 3}, false, 7, nullptr},
    };
    return script;
}

void TutorialLevel1::Play() {
    gameObject()->SetActive(true);
    if (skipButton) skipButton->SetActive(true);
    GameBoard* board = GameBoard::Current();
    // Without a board the size is 0 by 0, so the loops below never touch the null pointer.
    width = board ? board->GetWidth() : 0;
    height = board ? board->GetHeight() : 0;
    tiles.assign(static_cast<std::size_t>(width), std::vector<Handle<TileController>>(static_cast<std::size_t>(height)));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = Handle<TileController>(board->GetTile(x, y));
    // The callbacks capture this, so the subscriptions are kept as members and reset in Finish and
    // OnDestroy.
    succeeded = TileMatchManager::SubscribeTileMatchSucceeded([this](const Match&) { ++tileMatchSucceededCount; });
    failed = TileMatchManager::SubscribeTileMatchFailed([this](TileController*, TileController*) { ++tileMatchFailedCount; });
    StartRoutine(RunScript());
}

TileController* TutorialLevel1::At(GridPoint p) const {
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return nullptr;
    return tiles[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)].Get();
}

namespace {
void Paint(TileController* tile, bool on) {
    tile->SetEnabled(on);
    const Color c = on ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1};
    for (SpriteRenderer* r : tile->gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) r->SetColor(c);
}
}  // namespace

void TutorialLevel1::HighlightTilePair(GridPoint a, GridPoint b) {
    // Repaints the whole grid, so the pair of the step before is dimmed and disabled without being
    // remembered.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (TileController* tile = At({x, y})) Paint(tile, GridPoint{x, y} == a || GridPoint{x, y} == b);
}

void TutorialLevel1::ResumeAllTiles() {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (TileController* tile = At({x, y})) Paint(tile, true);
}

void TutorialLevel1::PointAt(GridPoint a, GridPoint b) {
    TileController* ta = At(a);
    TileController* tb = At(b);
    if (handController && ta && tb)
        handController->SetAnimatePosition(ta->transform().Position(), tb->transform().Position());
}

Routine TutorialLevel1::RunScript() {
    {
        // The inner block releases the lock when the delay ends; held longer, it would cover the
        // steps that wait for taps.
        PlayLockScope lock;
        co_await Seconds(kStartDelay);
    }
    const auto& script = Script();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Step& step = script[i];
        currentStep = static_cast<int>(i) + 1;
        HighlightTilePair(step.a, step.b);
        PointAt(step.a, step.b);
        const bool last = i + 1 == script.size();
        // The last pair finishes the board: if the count is already off when it is set up, the
        // player got ahead of the script and the tutorial ends.
        if (last && tileMatchSucceededCount != step.count) break;
        // Step 1 waits with 0 and goes on when the first match makes it 1. A count that already
        // differs passes at once.
        const int* counter = step.expectFailure ? &tileMatchFailedCount : &tileMatchSucceededCount;
        const int expected = step.count;
        co_await Until([counter, expected] { return *counter != expected; });
        if (handController) handController->Stop();
        if (last) break;
        if (step.guide) {
            if (GameObject* guide = this->*step.guide) {
                guide->SetActive(true);
                co_await Seconds(kGuideTime);
                guide->SetActive(false);
            }
        }
        co_await Seconds(kPause);
    }
    currentStep = 0;
    Finish();
}

void TutorialLevel1::Finish() {
    if (handController) handController->Stop();
    succeeded.Reset();
    failed.Reset();
    ResumeAllTiles();
    currentStep = 0;
    if (skipButton) skipButton->SetActive(false);
    // A skip can come while a guide is still showing, so both are hidden here.
    for (GameObject* guide : {failGuilde1, failGuilde2})
        if (guide) guide->SetActive(false);
    gameObject()->SetActive(false);
}

void TutorialLevel1::OnDestroy() {
    succeeded.Reset();
    failed.Reset();
}

}  // namespace pf
