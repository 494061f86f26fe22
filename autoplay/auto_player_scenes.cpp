/*
 * Hooks scene loading so that entering the home or play scene finds the auto player or creates it
 * when missing.
 */
#include "autoplay/auto_player_scenes.h"

#include <string>

#include "autoplay/auto_player.h"
#include "engine/scene.h"
#include "settings/scene_loader.h"

namespace pf {

void AttachAutoPlayer(SceneManager& scenes) {
    scenes.OnSceneLoaded([](const std::string& name) {
        if (name == LoadSceneUtility::HomeSceneName || name == LoadSceneUtility::PlaySceneName)
            AutoPlayer::Ensure();
    });
}

}  // namespace pf
