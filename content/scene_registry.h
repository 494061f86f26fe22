#pragma once

namespace pf {

class SceneManager;

// Every scene of the game, by name and build index. Each scene adds one line in the .cpp.
void RegisterGameScenes(SceneManager& scenes);

}  // namespace pf
