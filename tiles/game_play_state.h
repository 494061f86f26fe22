#pragma once
#include "engine/event.h"

namespace pf {

// The play flags shared by the whole run, and the events through which popups and other components ask
// the level controller to pause, continue, restart or move on. Nothing resets the flags between scenes
// or levels. Flags are written before the event is raised, and the event is raised even when the flags
// did not change (pausing twice raises GamePauseEvent twice).
class GamePlayState {
public:
    GamePlayState() = delete;

    // Raised only by the calls below, so a listener hears exactly the sequences play sends.
    static EventSink<> GamePreRestartEvent() { return EventSink(gamePreRestartEvent); }
    static EventSink<> GamePostRestartEvent() { return EventSink(gamePostRestartEvent); }
    static EventSink<> GamePauseEvent() { return EventSink(gamePauseEvent); }
    static EventSink<> GameContinueEvent() { return EventSink(gameContinueEvent); }
    static EventSink<> GameNextLevelEvent() { return EventSink(gameNextLevelEvent); }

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
    static inline Event<> gamePreRestartEvent;
    static inline Event<> gamePostRestartEvent;
    static inline Event<> gamePauseEvent;
    static inline Event<> gameContinueEvent;
    static inline Event<> gameNextLevelEvent;
    static inline bool isPlaying = false;
    static inline bool isPausing = false;
};

}  // namespace pf
