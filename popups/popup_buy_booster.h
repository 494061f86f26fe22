#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "popups/popup_base.h"
#include "tiles/booster_type.h"

namespace pf {

class ImageSlot;
class Sprite;
class Text;
class UserData;

// Offers one more booster of a kind the player has run out of: for 200 coins, or for five rewarded
// ads watched one at a time (the ad progress is kept per booster in the user data).
class PopupBuyBooster : public PopupBase {
public:
    struct BoosterInfo {
        BoosterType type = BoosterType::FindMatch;
        std::shared_ptr<Sprite> sprite;
        std::string text;
    };

    std::vector<BoosterInfo> boosterInfos;
    ImageSlot* boosterImageSlot = nullptr;
    Text* boosterText = nullptr;
    Text* amountText = nullptr;
    Text* coinAmountText = nullptr;
    Text* watchAdsText = nullptr;
    Text* buyWithCoinText = nullptr;
    GameObject* main = nullptr;
    std::function<void()> BuySuceededEvent;
    UserData* userData = nullptr;
    int cost = 200;
    std::function<int()> GetCount;
    std::function<void(int)> SetCount;
    std::function<int()> GetAdsCount;
    std::function<void(int)> SetAdsCount;

    static constexpr int kAdsForOne = 5;

    void Show() override;
    void Close(bool forceDestroying) override;
    void SetBoosterType(BoosterType boosterType);
    void SetCallback(std::function<int()> getCallback, std::function<void(int)> setCallback);
    void GetWithCoinButtonPress();
    void WatchAdsButtonPress();
    void OnRewardSuccess();

private:
    struct Counters {
        std::function<int()> getAds;
        std::function<void(int)> setAds;
        std::function<int()> getCount;
        std::function<void(int)> setCount;
        std::function<void()> succeeded;
    };
    // Counts one watched ad; the fifth gives the booster. True when it did.
    static bool CountAd(const Counters& counters);
    void TakeUserData();
};

}  // namespace pf
