/*
 * Loads a scene by index, either the caller's or the authored one.
 */
#include "minigame/load_scene.h"

#include "engine/engine.h"

namespace pf {

void LoadScene::loadScene2(int sceneIndex) {
    Engine::Current().Scenes().LoadScene(sceneIndex);
}

void LoadScene::loadScenemini() {
    loadScene2(scenenumber);
}

}  // namespace pf
