#include "gameplay/bomb_controller.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_system.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// The game paused for the player: the pause popup is open, however it came (the pause button, the back
// key, another window taking the focus). Losing a level to a bomb for pausing would punish the player
// for it, so the bomb waits with the clock.
bool PausedForPlayer() {
    if (!PopupSystem::IsInstanceExisting()) return false;
    for (const PopupSystem::Record& r : PopupSystem::Instance()->popupInfoList)
        if (r && r->type == PopupType::GamePause) return true;
    return false;
}

}  // namespace

void BombController::OnSpawn() {
    time = duration;
    exploded = false;
    radialAngle = 360;
    if (radialFillRenderer) radialFillRenderer->SetArc(radialAngle);
    const bool tileActive = tile && tile->gameObject()->ActiveSelf();
    // In line with the tile from the start: a tile hidden before the bomb's first frame (the level-start
    // animation) hides the bomb too.
    isTileActive = tileActive;
    ShowDisplays(tileActive);
    tileRemoved.Reset();
    if (tile) tileRemoved = tile->SubscribeRemoved([this] { OnTileRemoved(); });
}

void BombController::OnDespawn() { tileRemoved.Reset(); }

void BombController::ShowDisplays(bool show) {
    if (radialFillRenderer) radialFillRenderer->gameObject()->SetActive(show);
    if (bombPictureRenderer) bombPictureRenderer->gameObject()->SetActive(show);
}

void BombController::Update() {
    if (time <= 0 || exploded) return;
    if (tile) {
        transform().SetPosition(tile->transform().Position());
        const bool active = tile->gameObject()->ActiveSelf();
        if (active != isTileActive) {
            isTileActive = active;
            ShowDisplays(active);
        }
    }
    // Scaled time: the countdown goes on while another popup is open (an offer, the ask-continue popup)
    // and stops with the clock: while a first-time card is up (it sets the time scale to 0), behind a
    // full-screen ad or a minimised window (the whole game stands still), and under the pause popup.
    if (PausedForPlayer()) return;
    time -= Time::deltaTime();
    radialAngle = std::max(0.f, time / duration * 360.f);
    if (radialFillRenderer) radialFillRenderer->SetArc(radialAngle);
    if (time <= 0) Explode();
}

void BombController::Explode() {
    exploded = true;
    GamePlayState::Pause();
    // Queued: a popup already open (the pause popup) stays, and the loss shows once it has gone.
    PopupOpenBuilder builder = PopupSystem::GetOpenBuilder();
    builder.SetType(PopupType::GameLose)
        .SetOpenMode(PopupOpenMode::Queue)
        .SetDelayTime(kLosePopupDelay)
        .SetBackBlockerEvent(nullptr);
    if (auto* popup = builder.Open<PopupGameLose>()) popup->SetLoseReason(LoseReason::BombExploded);
}

void BombController::OnTileRemoved() {
    gameObject()->SetActive(false);
    tileRemoved.Reset();
    // Copied first: placing the next bomb may reuse this very bomb and set a new action.
    if (auto next = RemovedEvent) next();
}

}  // namespace pf
