/*
 * Runs the play scene frame by frame against a temporary data directory, so tests can drive a
 * level and look at its popups. SetUp registers the scene without loading it; StartAtLevel then
 * loads it and fills the controller and popup pointers, so it has to run before PopupOpen or any
 * use of those pointers. RunUntil steps frames until a condition holds.
 */
#pragma once
#include <functional>

#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/prefs.h"
#include "gameplay/game_play_controller.h"
#include "popups/popup_ask_continue.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "tests/data/data_test_dir.h"
#include "testing/engine_fixture.h"
#include "tiles/game_play_state.h"

namespace pf::testing {

// The play scene, headless, from a fresh data directory.
class PlaySceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DataDir::Set(dir.path / "data");
        // Unloading after the directory switch keeps records held from an earlier test out of this
        // one.
        PlayerPrefs::Unload();
        UserData::Unload();
        GamePlayState::Pause();  // a run starts with the clock still
        AddScene("GamePlayScene", 2, BuildPlayScene);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        UserData::Unload();
        PlayerPrefs::Unload();
        DataDir::Set({});
    }

    // Loads the scene with the player at `level` (level 1 on a fresh record).
    void StartAtLevel(int level, const std::function<void(UserData&)>& prepare = {}) {
        UserData::Load(false);
        UserData::current->userStatus.level = level;
        // Runs before the scene loads, so the scene is built with the adjusted record already in
        // place.
        if (prepare) prepare(*UserData::current);
        ASSERT_TRUE(GetEngine().Scenes().LoadSceneNow("GamePlayScene"));
        controller = GetEngine().FindObjectOfType<GamePlayController>();
        ASSERT_NE(controller, nullptr);
        popups = PopupSystem::Instance();
        // Stand-ins where the scene has no dialog of a type, so that every request is seen.
        auto standIn = [this](PopupType type, std::function<void(GameObject&)> build) {
            if (!popups->popupTable.contains(type)) popups->popupPool.data.push_back({type, Prefab{"StandIn", build}});
        };
        standIn(PopupType::GameWin, [](GameObject& g) { g.AddComponent<PopupBase>(); });
        standIn(PopupType::AskContinue, [](GameObject& g) { g.AddComponent<PopupAskContinue>(); });
        standIn(PopupType::GameLose, [](GameObject& g) { g.AddComponent<PopupBase>(); });
        popups->RebuildTable();
    }
    // Tests the condition before each frame, so one that already holds costs no step, and once
    // more after the last. The default of 7200 frames is two minutes at 60 frames a second.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool PopupOpen(PopupType type) const {
        // Matches at any depth, so a popup covered by another still counts as open.
        for (const auto& r : popups->popupInfoList)
            if (r->type == type) return true;
        return false;
    }
    const UserStatus& Status() const { return UserData::current->userStatus; }

    testdata::TempDir dir;
    GamePlayController* controller = nullptr;
    PopupSystem* popups = nullptr;
};

}  // namespace pf::testing
