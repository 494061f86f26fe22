#include "gameplay/bomb_controller.h"

#include <algorithm>

#include "board/tile_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "gameplay/game_play_state.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_system.h"

namespace pf {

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
    // Scaled time only: the countdown goes on while a popup is open and stops only with the clock
    // (and with the whole game while it is paused behind a full-screen ad).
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
