#pragma once
#include <string>
#include <vector>

#include "engine/routine.h"
#include "popups/popup_base.h"

namespace pf {

class Button;
class DailyBonusRewardView;
class Text;

// The daily bonus: one reward per local calendar day along a seven-day cycle, claimed plainly or
// doubled after a rewarded ad, then a countdown to midnight.
class PopupDailyBonus : public PopupBase {
public:
    GameObject* main = nullptr;                      // the panel the open and close animations move
    GameObject* select = nullptr;                    // marker placed on the current day's cell
    std::vector<DailyBonusRewardView*> rewardGroup;  // day cells 0 to 6
    Button* buttonReceive = nullptr;
    Button* buttonReceiveX2 = nullptr;
    Text* textNextRewardCooldown = nullptr;
    Text* cooldownTime = nullptr;

    void Show() override;
    void Close(bool forceDestroying) override;
    void ReceiveButtonPress();
    void ReceiveX2ButtonPress();
    void UpdateUI();

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // Claims the day's reward times `multiplier`, stamps the claim and moves to the next day. Does
    // nothing when no reward is available: a second tap or a late ad reward cannot pay a day twice.
    static bool Claim(int multiplier, Handle<PopupDailyBonus> popup);
    // Grants the reward, opens the reward popup (whose close refreshes `popup` when it is still open)
    // and announces the coins. Returns whether the reward popup opened.
    static bool GetReward(int multiplier, Handle<PopupDailyBonus> popup);

private:
    void ShowCooldown(int secondsLeft);
    std::string sb;
};

}  // namespace pf
