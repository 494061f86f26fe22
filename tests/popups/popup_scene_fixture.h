#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "content/game_statics.h"
#include "content/popups/popup_templates.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "platform/ads/fake_ad_network.h"
#include "popups/popup_system.h"
#include "services/manager_ads.h"
#include "settings/scene_loader.h"
#include "settings/settings.h"
#include "shell/loader.h"

namespace pf::testing {

// A headless engine with the game's popup canvas in a scene, the user data and preferences in a fresh
// temporary folder, and the ad manager over the test double (a rewarded and an interstitial ad ready).
class PopupSceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    virtual RenderMode Mode() const { return RenderMode::Null; }

    void SetUp() override {
        Log::SetStderr(false);
        ResetGameStatics();
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("pf-popups-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        DataDir::Set(dir);
        PlayerPrefs::Unload();
        UserData::Unload();
        UserData::directory = dir.string();
        Random::Seed(7);
        engine = std::make_unique<Engine>(EngineConfig{Mode(), false, 540, 960});
        engine->Scenes().Register("Popups", 0, [this](Scene&) { system = BuildPopupCanvas(); });
        engine->Scenes().Register("GameStartScene", 1, [this](Scene&) { ++homeLoads; });
        engine->Scenes().Register("GamePlayScene", 2, {});
        engine->Scenes().LoadSceneNow("Popups");
        UserData::Load(false);

        auto owned = std::make_unique<FakeAdNetwork>();
        ads = owned.get();
        ManagerAds::SetNetwork(std::move(owned));
        ManagerAds::SetPartner(std::make_unique<AdPartnerLink>());
        auto* s = GameObject::Create("SETTINGS")->AddComponent<Settings>();
        s->adINTER_ID = "inter";
        s->adRW_ID = "rw";
        s->adBANNER_ID = "banner";
        ManagerAds::Init(false);
        ads->SetReady(AdFormat::Rewarded, "rw");
        ads->SetReady(AdFormat::Interstitial, "inter");
        Step();
    }
    void TearDown() override {
        engine->DestroyAllNow();
        engine.reset();
        ResetGameStatics();
        LoadSceneManager::instance.Reset();
        UserData::Unload();
        UserData::directory.clear();  // the next fixture's data folder is its own
        PlayerPrefs::Unload();
        Time::SetTimeScale(1);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Log::SetStderr(true);
    }

    void Step(int frames = 1) { engine->StepFrames(frames, kFrame); }
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    template <typename T>
    T* Open(PopupType type, PopupOpenMode mode = PopupOpenMode::Overlay, float delay = 0) {
        return PopupSystem::GetOpenBuilder()
            .SetType(type)
            .SetOpenMode(mode)
            .SetDelayTime(delay)
            .template Open<T>();
    }
    // The named button (or any object) below the popup's root.
    static GameObject* Find(Component* popup, const std::string& path) {
        return popup ? popup->gameObject()->FindChild(path) : nullptr;
    }
    // Taps an object as a finger would (whatever covers it takes the tap) and runs the frame.
    void Tap(GameObject* object) {
        ASSERT_NE(object, nullptr);
        Input::InjectTap(object);
        Step();
    }
    // Taps beside every popup (the top-left corner of the screen).
    void TapBeside() {
        Input::InjectTapAt({4, 4});
        Step();
    }
    // The full-screen ad on screen ends; watched to the end it pays first.
    void FinishAd(bool watched) {
        ads->CloseAd(watched);
        Step();
    }
    UserData& Data() { return *UserData::current; }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    PopupSystem* system = nullptr;
    FakeAdNetwork* ads = nullptr;
    int homeLoads = 0;
};

}  // namespace pf::testing
