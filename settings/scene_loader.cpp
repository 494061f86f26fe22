/*
 * Takes a scene request from LoadSceneUtility to one long-lived loader, which hands it to the
 * cover's routine or, without a cover, runs the steps itself. Both paths keep the same order:
 * pre-load action, load request to the engine, post-load action. The post-load action follows the
 * request, not the finished swap, so it must not expect the new scene's objects.
 */
#include "settings/scene_loader.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace pf {

void LoadSceneManager::Awake() {
    // A loader made later takes over.
    instance = Handle<LoadSceneManager>(this);
    DontDestroyOnLoad(gameObject());
}

void LoadSceneManager::OnDestroy() {
    // Only the registered loader clears the handle. If loader B took over from A in Awake,
    // destroying A later must leave B registered.
    if (instance.Get() == this) instance.Reset();
}

void LoadSceneManager::LoadScene(const std::string& sceneName, std::function<void()> preLoadAction,
                                 std::function<void()> postLoadAction) {
    Log::Info("Loading scene " + sceneName);
    // Stored before either path starts, so a pre-load action that asks for CurrentSceneName
    // already gets the new name.
    currentSceneName = sceneName;
    if (Live(loadingScreenController)) {
        loadingScreenController->StartAnimating(sceneName, std::move(preLoadAction),
                                                std::move(postLoadAction));
        return;
    }
    // No cover authored: the same steps without it.
    if (preLoadAction) preLoadAction();
    Engine::Current().Scenes().LoadScene(sceneName);
    if (postLoadAction) postLoadAction();
}

void LoadingScreenController::Awake() {
    gameObject()->SetActive(false);
}

void LoadingScreenController::StartAnimating(const std::string& sceneName,
                                             std::function<void()> preLoadAction,
                                             std::function<void()> postLoadAction) {
    gameObject()->SetActive(true);
    StartRoutine(Animate(sceneName, std::move(preLoadAction), std::move(postLoadAction)));
}

// The name and actions are taken by value so the coroutine owns them; a reference could dangle
// once StartAnimating has returned.
Routine LoadingScreenController::Animate(std::string sceneName, std::function<void()> preLoadAction,
                                         std::function<void()> postLoadAction) {
    if (preLoadAction) preLoadAction();
    // A request: the engine swaps the scenes at the end of this frame; nothing waits for it.
    Engine::Current().Scenes().LoadScene(sceneName);
    if (postLoadAction) postLoadAction();
    // The cover has to outlast the swap at the end of this frame, so it is hidden one frame later.
    co_await NextFrame();
    gameObject()->SetActive(false);
}

void LoadSceneUtility::LoadScene(const std::string& sceneName, std::function<void()> preLoadAction,
                                 std::function<void()> postLoadAction) {
    if (LoadSceneManager* loader = EnsureLoader())
        loader->LoadScene(sceneName, std::move(preLoadAction), std::move(postLoadAction));
}

void LoadSceneUtility::ReloadCurrentScene() {
    Scene* active = Engine::Current().Scenes().ActiveScene();
    if (!active) return;
    LoadScene(active->Name(), nullptr, nullptr);
}

std::string LoadSceneUtility::CurrentSceneName() {
    LoadSceneManager* loader = LoadSceneManager::Instance();
    return loader ? loader->currentSceneName : std::string();
}

// Tries the live loader, then createLoader, then a bare loader; a createLoader that returns null
// also ends at the bare one. Without an engine the result is null, and LoadScene then drops the
// request without running either action.
LoadSceneManager* LoadSceneUtility::EnsureLoader() {
    if (LoadSceneManager* live = Live(LoadSceneManager::Instance())) return live;
    if (!Engine::Exists()) return nullptr;
    if (createLoader)
        if (LoadSceneManager* made = createLoader()) return made;
    // Scenes that do not author the loader still switch: a loader without a cover.
    GameObject* object = GameObject::Create("LoadSceneManager");
    return object->AddComponent<LoadSceneManager>();
}

}  // namespace pf
