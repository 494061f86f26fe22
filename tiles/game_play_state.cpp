#include "tiles/game_play_state.h"

namespace pf {

void GamePlayState::Play() {
    isPlaying = true;
    isPausing = false;
}

void GamePlayState::Pause() {
    isPlaying = false;
    isPausing = true;
    GamePauseEvent.Raise();
}

void GamePlayState::Continue() {
    isPlaying = true;
    isPausing = false;
    GameContinueEvent.Raise();
}

void GamePlayState::Restart() {
    GamePreRestartEvent.Raise();
    GamePostRestartEvent.Raise();
}

void GamePlayState::NextLevel() { GameNextLevelEvent.Raise(); }

}  // namespace pf
