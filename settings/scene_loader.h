#pragma once
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class Image;
class LoadingScreenController;

// The long-lived loader that moves between the home and the play scene behind a loading cover.
class LoadSceneManager : public Component {
public:
    static inline Handle<LoadSceneManager> instance{};
    std::string currentSceneName;  // the scene most recently requested through the loader
    LoadingScreenController* loadingScreenController = nullptr;

    static LoadSceneManager* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // Logs "Loading scene <name>", remembers the name, and lets the cover run the load.
    void LoadScene(const std::string& sceneName, std::function<void()> preLoadAction,
                   std::function<void()> postLoadAction);
};

// The full-screen cover shown while the scenes are swapped. It survives scene loads with the loader.
class LoadingScreenController : public Component {
public:
    Image* image = nullptr;

    // Hidden until the first load.
    void Awake() override;
    void StartAnimating(const std::string& sceneName, std::function<void()> preLoadAction,
                        std::function<void()> postLoadAction);

private:
    Routine Animate(std::string sceneName, std::function<void()> preLoadAction,
                    std::function<void()> postLoadAction);
};

// A scene marker without behaviour of its own.
class LoadingSceneController : public Component {};

class LoadSceneUtility {
public:
    static inline const std::string HomeSceneName = "GameStartScene";
    static inline const std::string PlaySceneName = "GamePlayScene";

    // The entry point every other part uses.
    static void LoadScene(const std::string& sceneName, std::function<void()> preLoadAction = {},
                          std::function<void()> postLoadAction = {});
    // Reloads the engine's active scene (not the name last requested through the loader).
    static void ReloadCurrentScene();
    static std::string CurrentSceneName();

    // Builds the loader and its cover when none exists yet (set by the content side, which owns the
    // cover's look). Without it a loader without a cover is made.
    static inline std::function<LoadSceneManager*()> createLoader{};
    static LoadSceneManager* EnsureLoader();
};

}  // namespace pf
