#include <gtest/gtest.h>

#include <string>

#include "autoplay/auto_player.h"
#include "engine/ui/text.h"
#include "home_scene_fixture.h"

namespace pf::testing {
namespace {

std::string TextOf(GameObject* g) {
    Text* t = g ? g->GetComponentInChildren<Text>() : nullptr;
    return t ? t->GetText() : "<missing>";
}

class HomeRoundTrip : public HomeSceneFixture {};

// The self-playing driver, as a player: play from home, win the level, go home through the win popup.
// The home screen then shows what the win brought.
TEST_F(HomeRoundTrip, HomeToPlayToWinAndBackShowsTheNewValues) {
    UserData::Load(false);
    Data().userStatus.level = 2;  // past the built-in first board, which ends without a win popup
    Data().userStatus.name = "Mia";
    LogCapture log;
    LoadHome();
    const RoundTrip trip = PlayOneWinAndComeHome();
    AutoPlayer* player = AutoPlayer::Ensure();
    ASSERT_TRUE(trip.left) << "never reached the play scene";
    if (!trip.back)
        for (const std::string& line : log.Lines()) ADD_FAILURE() << line;
    ASSERT_TRUE(trip.back) << "never came back home; level " << Data().userStatus.level;
    StepSeconds(1.2);  // the name label fills one second after the screen opens

    EXPECT_EQ(Data().userStatus.level, 3);
    const int coins = Data().userStatus.coinCount;
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 24);
    EXPECT_EQ(Data().goldPigData.coinAmount, coins);
    EXPECT_EQ(TextOf(Find("TextName")), "Mia");
    EXPECT_EQ(TextOf(Find("TextCoin")), std::to_string(coins));
    EXPECT_EQ(TextOf(Find("AmountText")), std::to_string(coins) + "/2400");
    EXPECT_EQ(TextOf(Find("PlayButton")), "Level 3");
    EXPECT_EQ(player->homeVisits, 1);
}

}  // namespace
}  // namespace pf::testing
