#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "content/boot_scene.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "e2e_support.h"
#include "engine/app_runner.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/ui/text.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "settings/settings.h"

namespace pf::e2e {
namespace {

// What a run of the game went through, as seen from inside it.
struct Journey {
    std::vector<std::string> scenes;  // each scene once, in the order they opened
    bool popupWhenLevelOneEnded = false;
    int coinsWhenLevelOneEnded = -1;
    int quitAtLevel = 0;  // the run stops itself once the player stands at this level with the win popup up
    std::string playButtonText;
    std::string coinText;
};

// Watches the run from an object that survives scene loads, and ends it like closing the window.
class Referee : public Component {
  public:
    Journey* journey = nullptr;
    int lastLevel = 0;

    void Update() override {
        const std::string scene = Engine::Current().Scenes().ActiveScene()->Name();
        if (journey->scenes.empty() || journey->scenes.back() != scene) journey->scenes.push_back(scene);
        if (GameObject* play = Engine::Current().FindObject("PlayButton"))
            if (Text* t = play->GetComponentInChildren<Text>()) journey->playButtonText = t->GetText();
        if (GameObject* coins = Engine::Current().FindObject("TextCoin"))
            if (Text* t = coins->GetComponentInChildren<Text>()) journey->coinText = t->GetText();
        if (!UserData::current) return;
        const int level = UserData::current->userStatus.level;
        PopupSystem* popups = PopupSystem::Instance();
        if (lastLevel == 1 && level == 2) {
            journey->popupWhenLevelOneEnded = popups && !popups->IsClear();
            journey->coinsWhenLevelOneEnded = UserData::current->userStatus.coinCount;
        }
        lastLevel = level;
        PopupBase* shown = popups ? popups->GetCurrenPopup() : nullptr;
        if (journey->quitAtLevel > 0 && level >= journey->quitAtLevel && shown &&
            shown->GetType() == PopupType::GameWin)
            Engine::Current().Quit();
    }
};

// One launch of the game as the command line starts it, headless, with the self-playing driver when
// `autoplay` is set, and the referee watching.
int Launch(const RunDir& dir, Journey& journey, int frames, bool autoplay) {
    UserData::Unload();
    PlayerPrefs::Unload();
    ResetBootState();
    AppOptions options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = dir.Arg();
    options.autoplay = autoplay;
    const int exitCode = RunApp(options,
                  [&](SceneManager& scenes) {
                      RegisterGameScenes(scenes);
                      if (autoplay) AutoPlayer::Ensure();
                      GameObject* watcher = GameObject::Create("Referee");
                      DontDestroyOnLoad(watcher);
                      watcher->AddComponent<Referee>()->journey = &journey;
                  },
                  {});
    // As a process ending: nothing of this run outlives it (the ad network, the partner service).
    ResetBootState();
    return exitCode;
}

// A first launch from nothing: the boot asks for consent and the driver accepts, then it presses play on the home screen, clears the built-in first
// board, which moves straight on, and wins the second level; closing the game then leaves the progress
// in the player's file, and the next launch opens on a home screen that shows it.
TEST(PlayThrough, FreshStartPlaysFromHomeWinsTwoLevelsAndTheNextLaunchShowsTheProgress) {
    RunDir dir;
    Log::SetStderr(false);
    Journey first;
    first.quitAtLevel = 3;
    ASSERT_EQ(Launch(dir, first, 60 * 60 * 5, true), 0);

    ASSERT_GE(first.scenes.size(), 3u);
    EXPECT_EQ(first.scenes[0], "Boot");
    EXPECT_EQ(first.scenes[1], "GameStartScene");
    EXPECT_EQ(first.scenes[2], "GamePlayScene");
    EXPECT_FALSE(first.popupWhenLevelOneEnded) << "the first board ends without a dialog";
    EXPECT_EQ(first.coinsWhenLevelOneEnded, 0);

    const std::string saved = ReadText(dir.UserFile());
    ASSERT_FALSE(saved.empty()) << "no player file was written";
    EXPECT_EQ(JsonInt(saved, "level"), 3) << saved;
    const auto coins = JsonInt(saved, "coinCount");
    ASSERT_TRUE(coins) << saved;
    EXPECT_GE(*coins, 20);
    EXPECT_LE(*coins, 24);
    EXPECT_EQ(JsonInt(saved, "coinAmount"), *coins) << "the gold pig saves what the win paid";
    EXPECT_EQ(JsonInt(saved, "tilePackIndex"), 2);

    Journey second;
    ASSERT_EQ(Launch(dir, second, 600, false), 0);
    Log::SetStderr(true);
    ASSERT_GE(second.scenes.size(), 2u);
    EXPECT_EQ(second.scenes[0], "Boot");
    EXPECT_EQ(second.scenes[1], "GameStartScene");
    EXPECT_EQ(second.playButtonText, "Level 3");
    EXPECT_EQ(second.coinText, std::to_string(*coins));
    EXPECT_EQ(ReadText(dir.LogFile()).find("DAMAGED"), std::string::npos);
}

}  // namespace
}  // namespace pf::e2e
