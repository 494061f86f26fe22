#include "content/scene_registry.h"

#include "content/home_scene.h"
#include "content/minigame_scene.h"
#include "content/play_scene.h"
#include "content/popups/ad_startup.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace pf {

void RegisterGameScenes(SceneManager& scenes) {
    // One line per scene: scenes.Register("Name", buildIndex, BuildFunction);
    scenes.Register("GamePlayScene", 2, BuildPlayScene);
    scenes.Register("MinigameScene", 3, BuildMinigameScene);

    // Build index 0 opens the game. Until a boot scene exists that is the home scene: a load by index
    // goes through the name, which finds the home scene's own entry and builder.
    scenes.Register("GameStartScene", 1, BuildHomeScene);
    if (scenes.NameOf(0).empty()) scenes.Register("GameStartScene", 0, nullptr);
    StartAdsAtLaunch(scenes);
}

}  // namespace pf
