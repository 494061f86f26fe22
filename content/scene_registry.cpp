/*
 * Ties each scene's name and build index to its builder, which is handed over as a function and
 * not called here.
 */
#include "content/scene_registry.h"

#include "content/boot_scene.h"
#include "content/home_scene.h"
#include "content/minigame_scene.h"
#include "content/play_scene.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace pf {

void RegisterGameScenes(SceneManager& scenes) {
    // One line per scene: scenes.Register("Name", buildIndex, BuildFunction);
    scenes.Register("Boot", 0, BuildBootScene);
    // The registered name differs from the builder's, so lookups must use this exact string.
    scenes.Register("GameStartScene", 1, BuildHomeScene);
    scenes.Register("GamePlayScene", 2, BuildPlayScene);
    scenes.Register("MinigameScene", 3, BuildMinigameScene);
}

}  // namespace pf
