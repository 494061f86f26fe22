#pragma once
#include <functional>
#include <vector>

#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class Text;

// Shows what the player has just received (coins and boosters); the openers
// grant the goods, the receive button only closes it.
class PopupReward : public PopupBase {
public:
    enum class RewardType : int {
        None = 0,
        Coin = 1,
        BoosterSwapTex = 2,
        BoosterShuffle = 3,
        BoosterHint = 4
    };

    struct RewardUIProperty {
        RewardType type = RewardType::None;
        GameObject* node = nullptr;
        Text* amountText = nullptr;
        void SetAmount(int amount);
        void SetX2Amount();
        int Amount() const { return amount; }

    private:
        int amount = 0;
    };

    std::vector<RewardUIProperty> rewardUIs;  // one row per reward type
    Image* receiveButtonImage = nullptr;
    Button* receiveX2Button = nullptr;
    std::function<void()> ReceiveX2Event;

    void Show() override;
    void Close(bool forceDestroying) override;
    void AddReward(RewardType type, int amount);
    void Receive();
    void ReceiveX2();
    void EnableX2Receive();

    static constexpr float kPopInDelay = 0.25f;
    static constexpr float kPopInSeconds = 0.25f;
    static constexpr float kCloseFadeSeconds = 0.25f;
};

// A scene button that pays 150 coins for a rewarded ad and shows them in the
// reward popup.
class SelfRewardButton : public Component {
public:
    static constexpr int kCoins = 150;
    void OnClickReward();
};

}  // namespace pf
