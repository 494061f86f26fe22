#pragma once
#include "gameplay/play_event.h"

namespace pf {

// The play flags shared by the whole run, and the events through which popups and other components ask
// the level controller to pause, continue, restart or move on. Nothing resets the flags between scenes
// or levels. Flags are written before the event is raised, and the event is raised even when the flags
// did not change (pausing twice raises GamePauseEvent twice).
class GamePlayState {
public:
    GamePlayState() = delete;

    static inline PlayEvent GamePreRestartEvent;
    static inline PlayEvent GamePostRestartEvent;
    static inline PlayEvent GamePauseEvent;
    static inline PlayEvent GameContinueEvent;
    static inline PlayEvent GameNextLevelEvent;

    // Flags only: the first selection of a play phase starts the clock without telling anyone.
    static void Play();
    static void Pause();
    static void Continue();
    // Kept for callers that stop play; it has never had an effect.
    static void Stop() {}
    static void Restart();
    static void NextLevel();

    static bool IsPlaying() { return isPlaying; }
    static bool IsPausing() { return isPausing; }

private:
    static inline bool isPlaying = false;
    static inline bool isPausing = false;
};

}  // namespace pf
