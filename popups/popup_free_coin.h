#pragma once
#include <string>

#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class Text;
struct RewardData;

// Free coins: up to five rewarded ads a cycle, 100 coins each; the fifth also pays a final reward and
// locks the cycle until local midnight.
class PopupFreeCoin : public PopupBase {
public:
    static inline int maxProgress = 5;

    GameObject* main = nullptr;  // the panel the open and close animations move
    Text* textProgress = nullptr;
    Image* imageProgress = nullptr;  // filled progress / maxProgress
    Text* cooldownText = nullptr;
    Button* watchAdsButton = nullptr;
    Text* guideText = nullptr;
    Text* resetText = nullptr;
    GameObject* presentImage = nullptr;
    RewardData* rewardData = nullptr;  // taken when shown
    bool canWatchAds = true;  // presses start an ad
    bool lockedForToday = false;  // the cycle is done until midnight: the countdown shows

    void Show() override;
    void Close(bool forceDestroying) override;
    void WatchAdsButtonPressed();
    void UpdateUI();
    void OnFillAmountComplete();

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void ApplyDateRules();
    // Pays what the bar's end would have paid, when the popup goes before it.
    void FinishPendingReward(bool show);
    void OnAdWatched();
    void ProgressStep();
    void WriteProgress();
    void ShowCooldown(int secondsLeft);
    std::string sb;
    // An ad has paid and its reward is being shown (reward popup, then the bar): set by the ad's
    // reward, cleared at the bar's end.
    bool rewardPending = false;
};

}  // namespace pf
