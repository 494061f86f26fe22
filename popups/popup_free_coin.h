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
    bool canWatchAds = true;

    void Show() override;
    void Close(bool forceDestroying) override;
    void WatchAdsButtonPressed();
    void UpdateUI();
    void OnFillAmountComplete();

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnAdWatched();
    void ProgressStep();
    void WriteProgress();
    void ShowCooldown(int secondsLeft);
    std::string sb;
};

}  // namespace pf
