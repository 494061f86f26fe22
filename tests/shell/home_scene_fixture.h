#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "../popups/local_zone.h"
#include "autoplay/auto_player.h"
#include "content/game_statics.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "engine/graphics.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/url_opener.h"
#include "services/manager_ads.h"
#include "settings/settings.h"
#include "shell/game_start_controller.h"

namespace pf::testing {

// The real home scene, headless, in a fresh data folder, with a pinned time zone, a local calendar
// clock that moves with the game clock, a test ad network and a recording URL opener.
class HomeSceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Log::SetStderr(false);
        ResetGameStatics();
        Random::Seed(7);
        dir = std::filesystem::temp_directory_path() /
              ("pf-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataDir::Set(dir);
        UserData::Unload();
        UserData::directory = (dir / "").string();
        PlayerPrefs::DeleteAll();
        SetCalendar({2026, 12, 22, 10, 0, 0});

        auto net = std::make_unique<FakeAdNetwork>();
        ads = net.get();
        ManagerAds::SetNetwork(std::move(net));
        auto opener = std::make_unique<RecordingUrlOpener>();
        urls = opener.get();
        UrlOpener::Set(std::move(opener));

        EngineConfig config;
        config.render = render;
        config.width = width;
        config.height = height;
        engine = std::make_unique<Engine>(config);
        RegisterGameScenes(engine->Scenes());
        ManagerAds::Init(false);
    }

    void TearDown() override {
        engine.reset();
        ResetGameStatics();
        UrlOpener::Set(nullptr);
        UserData::Unload();
        UserData::directory.clear();
        Time::SetTimeScale(1);
        Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The local calendar reads `at` now and moves on with the game's unscaled clock.
    void SetCalendar(const DateTime& at) {
        const Clock::TimePoint base = at.ToTimePoint();
        const double startedAt = Time::unscaledTime();
        Clock::SetSource([base, startedAt] {
            return base + std::chrono::duration_cast<Clock::TimePoint::duration>(
                              std::chrono::duration<double>(Time::unscaledTime() - startedAt));
        });
    }

    void LoadHome() {
        engine->Scenes().LoadSceneNow("GameStartScene");
        Step(2);
    }
    void Step(int frames = 1) { engine->StepFrames(frames, kFrame); }
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    GameObject* Find(const std::string& name) const { return engine->FindObject(name); }
    // Taps an object by name as a finger would, then lets the frame run.
    void Tap(const std::string& name) {
        GameObject* g = Find(name);
        ASSERT_NE(g, nullptr) << name;
        Input::InjectTap(g);
        Step();
    }
    template <typename T>
    T* Live() const {
        return engine->FindObjectOfType<T>();
    }
    void MakeRewardedReady() { ads->SetReady(AdFormat::Rewarded, Settings::AdRW_ID()); }
    // Saves the frame under screenshots/ of the working folder, for people to look at (a software
    // rendered fixture), and checks only that it is a real picture: one with many colours.
    void SaveScreenshot(const std::string& name, std::size_t minColours) {
        Step();
        std::filesystem::create_directories("screenshots");
        const std::string path = "screenshots/" + name + ".png";
        ASSERT_TRUE(engine->GetGraphics().SaveScreenshot(path)) << path;
        std::set<uint32_t> colours;
        for (int y = 0; y < 960; y += 24)
            for (int x = 0; x < 540; x += 18) colours.insert(engine->GetGraphics().ReadPixel(x, y));
        EXPECT_GT(colours.size(), minColours) << path;
    }

    UserData& Data() { return *UserData::current; }

    // The self-playing driver plays from home, wins one level and comes home through the win popup,
    // within four minutes of game time. The driver stays on; `AutoPlayer::Ensure()` is it.
    struct RoundTrip {
        bool left = false;  // the play scene was reached
        bool back = false;  // and home came back after it
    };
    RoundTrip PlayOneWinAndComeHome() {
        AutoPlayer* player = AutoPlayer::Ensure();
        player->winsBeforeHome = 1;
        RoundTrip trip;
        for (int frame = 0; frame < 60 * 240 && !trip.back; ++frame) {
            Step();
            const std::string scene = engine->Scenes().ActiveScene()->Name();
            if (scene == "GamePlayScene") trip.left = true;
            if (trip.left && scene == "GameStartScene" && GameStartController::instance.Get()) trip.back = true;
        }
        return trip;
    }

    RenderMode render = RenderMode::Null;
    int width = 540, height = 960;  // the window, set before SetUp
    LocalZone zone;
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    FakeAdNetwork* ads = nullptr;
    RecordingUrlOpener* urls = nullptr;
    static inline int counter = 0;
};

}  // namespace pf::testing
