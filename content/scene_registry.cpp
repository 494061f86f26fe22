#include "content/scene_registry.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace pf {

namespace {

// A stand-in home screen so the program has something to show before the real one is registered.
void BuildPlaceholderHome(Scene&) {
    GameObject::Create("Placeholder");
    Log::Info("Placeholder home scene loaded");
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    // One line per scene: scenes.Register("Name", buildIndex, BuildFunction);

    // Build index 0 opens the game. Until a boot scene exists that is the home scene.
    if (!scenes.Has("GameStartScene")) scenes.Register("GameStartScene", 1, BuildPlaceholderHome);
    if (scenes.NameOf(0).empty()) scenes.Register("GameStartScene", 0, nullptr);
}

}  // namespace pf
