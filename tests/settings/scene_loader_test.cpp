/*
 * Checks how a scene request passes from LoadSceneUtility through the LoadSceneManager component
 * to the engine, and how long the loading cover stays up. The fixture registers two scenes whose
 * builders add a word to `built`, so a test can tell which scene was really built and when. A
 * request is recorded at once but applied at the end of a frame, so the tests look both before and
 * after a Step.
 */
#include "settings/scene_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

class SceneLoaderTest : public testing::EngineFixture {
protected:
    std::vector<std::string> built;
    LoadSceneManager* loader = nullptr;
    LoadingScreenController* cover = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        AddScene("GameStartScene", 1, [this](Scene&) { built.push_back("home"); });
        AddScene("GamePlayScene", 2, [this](Scene&) { built.push_back("play"); });
        GameObject* root = GameObject::Create("Loader");
        // The root stays inactive until the cover is assigned, so start-up work that waits for
        // activation finds the reference in place.
        root->SetActive(false);
        loader = root->AddComponent<LoadSceneManager>();
        cover = GameObject::Create("Cover", root)->AddComponent<LoadingScreenController>();
        loader->loadingScreenController = cover;
        root->SetActive(true);
    }
    void TearDown() override {
        // The static instance outlives a test, so it is cleared before the engine that owns the
        // loader is torn down.
        LoadSceneManager::instance.Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(SceneLoaderTest, CoverShowsUntilOneFrameAfterTheRequestAndTheLoaderSurvives) {
    EXPECT_FALSE(cover->gameObject()->ActiveSelf());  // hidden until the first load
    EXPECT_EQ(LoadSceneUtility::CurrentSceneName(), "");

    LoadSceneUtility::LoadScene(LoadSceneUtility::PlaySceneName);
    EXPECT_TRUE(log.Contains("Loading scene GamePlayScene"));
    EXPECT_TRUE(cover->gameObject()->ActiveSelf());
    // Remembered at once, before the scene has been built.
    EXPECT_EQ(LoadSceneUtility::CurrentSceneName(), "GamePlayScene");
    EXPECT_TRUE(built.empty());

    Step();  // the engine swaps the scenes at the end of this frame
    EXPECT_EQ(built, (std::vector<std::string>{"play"}));
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "GamePlayScene");
    ASSERT_EQ(LoadSceneManager::Instance(), loader);  // kept across the load
    EXPECT_TRUE(cover->gameObject()->ActiveSelf());
    Step();
    EXPECT_FALSE(cover->gameObject()->ActiveSelf());
}

TEST_F(SceneLoaderTest, ActionsRunAroundTheRequestInTheSameFrame) {
    std::vector<std::string> order;
    LoadSceneUtility::LoadScene(
        "GameStartScene",
        [&] { order.push_back("pre " + std::to_string(engine->Scenes().HasPendingLoad())); },
        [&] { order.push_back("post " + std::to_string(engine->Scenes().HasPendingLoad())); });
    // HasPendingLoad prints as 0 or 1: no load is pending in the first action and one is pending
    // in the second, so the request is made between them.
    EXPECT_EQ(order, (std::vector<std::string>{"pre 0", "post 1"}));
    EXPECT_TRUE(built.empty());  // the post-load action ran before the new scene exists
}

TEST_F(SceneLoaderTest, ReloadUsesTheActiveSceneNotTheLastRequest) {
    engine->Scenes().LoadSceneNow("GameStartScene");
    // The remembered name is made to differ from the active scene, so that the two possible
    // sources give different results. `built` is then cleared because LoadSceneNow has already
    // added "home".
    loader->currentSceneName = "GamePlayScene";
    built.clear();
    LoadSceneUtility::ReloadCurrentScene();
    Step();
    EXPECT_EQ(built, (std::vector<std::string>{"home"}));
}

TEST_F(SceneLoaderTest, UnknownSceneIsPassedOnAndTheCoverStillHides) {
    LoadSceneUtility::LoadScene("NoSuchScene");
    EXPECT_EQ(LoadSceneUtility::CurrentSceneName(), "NoSuchScene");
    Step(2);
    EXPECT_FALSE(cover->gameObject()->ActiveSelf());
    // The active scene is still the one that was there before the request, although the remembered
    // name has changed.
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Test");
}

}  // namespace
}  // namespace pf
