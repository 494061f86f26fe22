#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/graphics.h"
#include "home_scene_fixture.h"
#include "popups/popup_message.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"

namespace pf::testing {
namespace {

// Software-rendered pictures of the home screen and of each of its popups, kept under screenshots/ of
// the working folder for people to look at; checked here only for being real pictures.
class HomeScreenshots : public HomeSceneFixture {
protected:
    void SetUp() override {
        render = RenderMode::Software;
        HomeSceneFixture::SetUp();
    }
    void Save(const std::string& name) { SaveScreenshot(name, 40); }
    void Open(PopupType type) {
        PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
        StepSeconds(0.6);
    }
    void CloseAll() {
        PopupSystem::Instance()->CloseAllPopups();
        StepSeconds(0.6);
    }
};

TEST_F(HomeScreenshots, HomeAndItsPopups) {
    UserData::Load(false);
    Data().userStatus.name = "Mia";
    Data().userStatus.coinCount = 1280;
    Data().userStatus.level = 7;
    Data().userStatus.starCount = 54;
    Data().goldPigData.coinAmount = 1260;
    Data().rewardData.dailyBonusProgress = 2;
    Data().rewardData.lastReceiveDailyBonusTime = "2026-12-21 09:00:00";
    Data().rewardData.freeCoinProgress = 2;
    LoadHome();
    StepSeconds(1.2);
    Save("home");
    // The play button is green where it is drawn (centre of the screen, lower half).
    uint32_t play = engine->GetGraphics().ReadPixel(270, 640);
    EXPECT_GT((play >> 8) & 0xff, (play >> 16) & 0xff) << std::hex << play;

    const std::pair<PopupType, const char*> popups[] = {
        {PopupType::DailyBonus, "home_daily_bonus"}, {PopupType::FreeCoin, "home_free_coins"},
        {PopupType::Profile, "home_profile"},         {PopupType::Rating, "home_rating"},
        {PopupType::GoldPig, "home_gold_pig"},       {PopupType::Setting, "home_settings"},
        {PopupType::Theme, "home_theme"},
    };
    for (auto [type, name] : popups) {
        Open(type);
        if (PopupSystem::Instance()->IsClear()) continue;  // not authored in this build
        Save(name);
        CloseAll();
    }
    PopupMessage* message = PopupUtility::ShowPopupMessage();
    ASSERT_NE(message, nullptr);
    message->SetMessage("No video right now. Please try again later!");
    StepSeconds(0.6);
    Save("home_message");
}

}  // namespace
}  // namespace pf::testing
