#pragma once
#include "engine/object.h"
#include "popups/popup_system.h"

namespace pf {

// The authored popup templates of the game, one per popup type, in one visual style.
namespace PopupTemplates {
Prefab GameWin();
Prefab AskContinue();
Prefab GameLose();
Prefab GamePause();
Prefab Setting();
Prefab Reward();
Prefab GoldPig();
Prefab Theme();
Prefab BuyBooster();
// The player's record, the boards beyond the next level and the rules page.
Prefab Statistics();
Prefab LevelMap();
Prefab DailyBoard();
Prefab BoardCode();
Prefab HowToPlay();

// Adds a template the home screen authors (daily bonus, free coins, profile, ...) to every pool made
// from now on; a type registered twice keeps the later template.
void Register(PopupType type, Prefab templ);
// Every template above plus the registered ones.
PopupPool StandardPool();
}  // namespace PopupTemplates

struct PopupCanvasOptions {
    bool blurBackground = false;  // the blurred game view instead of the dark overlay
    int sortingOrder = 100;
};

// Builds the scene's popup canvas: the popup system with the standard pool, its root node, the back
// blocker and the background effect. Also makes sure the scene loader with its cover exists.
PopupSystem* BuildPopupCanvas(const PopupCanvasOptions& options = {});

// The long-lived scene loader with its loading cover (made once; survives scene loads).
class LoadSceneManager;
LoadSceneManager* BuildSceneLoader();

}  // namespace pf
