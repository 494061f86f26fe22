#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_layout.h"
#include "popup_scene_fixture.h"
#include "popups/popup_buy_booster.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_game_win.h"
#include "popups/popup_reward.h"
#include "presentation/art/game_art.h"

namespace pf {
namespace {

// Every dialog drawn by the software renderer over a game-like background; the pictures are kept in
// the build folder ("popup_<name>.png") for people to look at.
class PopupScreenshotTest : public testing::PopupSceneFixture {
protected:
    RenderMode Mode() const override { return RenderMode::Software; }

    void SetUp() override {
        PopupSceneFixture::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
        GameObject* bg = GameObject::Create("Background");
        auto* sprite = bg->AddComponent<SpriteRenderer>();
        sprite->sprite = GameArt::Background(0);
        bg->transform.localScale = {12, 12};
    }

    // Works on whatever popup is current, so the caller opens one and sets its values first. A
    // failed ASSERT here returns from Shoot but not from the test, and the closing at the end is
    // then skipped.
    void Shoot(const std::string& name) {
        // Big steps: the software renderer is slow, and only the settled picture matters.
        engine->StepFrames(8, 0.3);
        std::filesystem::path png = std::filesystem::current_path() / ("popup_" + name + ".png");
        ASSERT_TRUE(engine->GetGraphics().SaveScreenshot(png.string())) << name;
        // Just inside the left edge of the dialog, half-way down, left of its labels: the light body,
        // not the bare background.
        PopupBase* popup = system->GetCurrenPopup();
        ASSERT_TRUE(popup) << name;
        GameObject* panel = popup->gameObject()->FindChild("Panel");
        ASSERT_TRUE(panel) << name;
        Vec2 corners[4];
        ASSERT_TRUE(UILayout::ScreenCorners(panel, corners)) << name;
        // The first two corners are the ends of the left edge: for (70, 700) and (70, 260) the
        // sample is at x = 82 and y = 480.
        const int x = static_cast<int>(corners[0].x) + 12, y = static_cast<int>((corners[0].y + corners[1].y) / 2);
        uint32_t centre = engine->GetGraphics().ReadPixel(x, y);
        int r = (centre >> 16) & 0xFF, g = (centre >> 8) & 0xFF, b = centre & 0xFF;
        // The three 8-bit channels must average more than 150: 0xF0E0C0 gives 240 + 224 + 192 =
        // 656 and passes 450, while 0x404040 gives 192 and fails.
        EXPECT_GT(r + g + b, 3 * 150) << name << " centre " << std::hex << centre;
        system->CloseAllPopups();
        // Gives the close animation 0.6 s to end before the next popup opens.
        engine->StepFrames(2, 0.3);
    }
};

TEST_F(PopupScreenshotTest, EveryPopupDrawsAsADialog) {
    Data().userStatus.level = 12;
    Data().goldPigData.coinAmount = 1260;
    Data().userStatus.coinCount = 340;

    auto* win = PopupSystem::GetOpenBuilder()
                    .SetType(PopupType::GameWin)
                    .SetOpenMode(PopupOpenMode::Overlay)
                    .Open<PopupGameWin>();
    win->collectedStarCount = 2;
    win->SetGoldPigBonusCoin(22, 1238, 2400);
    {
        // The coin and its "+22" side by side: the number's text (left-aligned in its box) starts
        // after the coin's picture ends.
        Vec2 coin[4], number[4];
        ASSERT_TRUE(UILayout::ScreenCorners(win->gameObject()->FindChild("Panel/CoinIcon"), coin));
        ASSERT_TRUE(UILayout::ScreenCorners(win->gameObject()->FindChild("Panel/TextCoinLevel"), number));
        auto left = [](const Vec2* c) { return std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x)); };
        auto right = [](const Vec2* c) { return std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x)); };
        EXPECT_LE(right(coin), left(number));
    }
    Shoot("win");
    Open<PopupBase>(PopupType::AskContinue);
    Shoot("ask_continue");
    Open<PopupGameLose>(PopupType::GameLose)->SetLoseReason(LoseReason::BombExploded);
    Shoot("lose");
    Open<PopupBase>(PopupType::GamePause);
    Shoot("pause");
    Open<PopupBase>(PopupType::Setting);
    Shoot("setting");
    auto* reward = Open<PopupReward>(PopupType::Reward);
    reward->AddReward(PopupReward::RewardType::Coin, 150);
    reward->AddReward(PopupReward::RewardType::BoosterShuffle, 2);
    Shoot("reward");
    Open<PopupBase>(PopupType::GoldPig);
    Shoot("gold_pig");
    Open<PopupBase>(PopupType::Theme);
    Shoot("theme");
    auto* booster = Open<PopupBuyBooster>(PopupType::BuyBooster);
    booster->SetBoosterType(BoosterType::Shuffle);
    Shoot("buy_booster");
}

}  // namespace
}  // namespace pf
