#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../popups/local_zone.h"
#include "content/boot_scene.h"
#include "content/scene_registry.h"
#include "data/manager_save.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/consent/fake_consent_sdk.h"
#include "platform/remote_config/fake_remote_config.h"
#include "platform/url_opener.h"
#include "services/manager_ads.h"
#include "services/manager_remote_config.h"
#include "shell/loader.h"

namespace pf::testing {

// The real boot scene, headless, in a fresh data folder, with test doubles for the ad network, the
// consent tool and the remote configuration, and a recording URL opener. Launch() starts the app at build index 0; Relaunch() ends
// the run the way closing the window does and starts a new process's worth of state on the same
// data folder.
class BootFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Log::SetStderr(false);
        Random::Seed(7);
        dir = std::filesystem::temp_directory_path() /
              ("pf-boot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataDir::Set(dir);
        PlayerPrefs::DeleteAll();
        Fresh();
    }

    void TearDown() override {
        engine.reset();
        ResetBootState();
        UrlOpener::Set(nullptr);
        UserData::Unload();
        UserData::directory.clear();
        PlayerPrefs::Unload();
        Time::SetTimeScale(1);
        Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A new process: statics back to their start, new doubles (the consent double keeps what the
    // user answered, as the real tool keeps its file), a new engine.
    void Fresh() {
        engine.reset();  // one engine at a time
        UserData::Unload();
        UserData::directory = (dir / "").string();
        PlayerPrefs::Unload();
        ResetBootState();
        auto net = std::make_unique<FakeAdNetwork>();
        ads = net.get();
        ManagerAds::SetNetwork(std::move(net));
        auto config = std::make_unique<FakeRemoteConfig>();
        remote = config.get();
        ManagerRemoteConfig::SetSdk(std::move(config));
        auto tool = std::make_unique<FakeConsentSdk>();
        tool->status = consentOnFile;
        consent = tool.get();
        ConsentSdk::Set(std::move(tool));
        auto opener = std::make_unique<RecordingUrlOpener>();
        urls = opener.get();
        UrlOpener::Set(std::move(opener));
        engine = std::make_unique<Engine>();
        RegisterGameScenes(engine->Scenes());
    }

    void Launch() { engine->Scenes().LoadSceneNow("Boot"); }
    void Relaunch() {
        consentOnFile = consent->status;
        engine->Quit();
        PlayerPrefs::Save();
        engine.reset();
        Fresh();
        Launch();
    }

    void Step(int frames = 1) { engine->StepFrames(frames, kFrame); }
    // Steps until `done` holds (at most `maxFrames`); returns the frames stepped, or -1.
    template <typename F>
    int StepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            Step();
        }
        return -1;
    }
    std::string ActiveScene() const {
        Scene* s = engine->Scenes().ActiveScene();
        return s ? s->Name() : "";
    }
    int StepUntilHome(int maxFrames = 600) {
        return StepUntil([this] { return ActiveScene() == "GameStartScene"; }, maxFrames);
    }
    GameObject* Find(const std::string& name) const { return engine->FindObject(name); }
    void Tap(const std::string& name) {
        GameObject* g = Find(name);
        ASSERT_NE(g, nullptr) << name;
        Input::InjectTap(g);
        Step();
    }
    std::size_t CountLines(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& l : log.Lines()) n += l.find(text) != std::string::npos;
        return n;
    }

    // What the consent double reports at the next launch: by default the first one, banner needed and
    // nothing decided.
    ConsentStatus consentOnFile{true, true, {{Loader::kAdsTemplateId, "Ads", false}, {Loader::kAnalyticsTemplateId, "Analytics", false}}};
    LocalZone zone;
    LogCapture log;
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    FakeAdNetwork* ads = nullptr;
    FakeConsentSdk* consent = nullptr;
    FakeRemoteConfig* remote = nullptr;
    RecordingUrlOpener* urls = nullptr;
    static inline int counter = 0;
};

}  // namespace pf::testing
