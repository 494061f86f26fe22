/*
 * Switches the playing and pausing flags before raising the pause or continue event, so listeners
 * read the new state; a restart raises two events in order.
 */
#include "tiles/game_play_state.h"

namespace pf {

void GamePlayState::Play() {
    isPlaying = true;
    isPausing = false;
}

void GamePlayState::Pause() {
    isPlaying = false;
    isPausing = true;
    gamePauseEvent.Raise();
}

void GamePlayState::Continue() {
    isPlaying = true;
    isPausing = false;
    gameContinueEvent.Raise();
}

void GamePlayState::Restart() {
    gamePreRestartEvent.Raise();
    gamePostRestartEvent.Raise();
}

void GamePlayState::NextLevel() { gameNextLevelEvent.Raise(); }

}  // namespace pf
