/*
 * Sells one booster, either for coins at once or for a run of watched ads. SetBoosterType picks
 * the stored ad counter and SetCallback supplies the booster count, so the opener has to call both
 * before the buttons are used. The coin path spends first and grants after; the ad path goes
 * through CountAd, which works on copied callbacks and so needs no living popup.
 */
#include "popups/popup_buy_booster.h"

#include "core/saturating.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/engine.h"
#include "engine/i18n.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_system.h"
#include "presentation/image_slot.h"
#include "services/manager_ads.h"

namespace pf {

void PopupBuyBooster::TakeUserData() {
    if (!UserData::current) UserData::Load(false);
    userData = UserData::current.get();
}

void PopupBuyBooster::Show() {
    TakeUserData();
    if (coinAmountText) coinAmountText->SetText(std::to_string(Wallet::Coins()));
    if (buyWithCoinText) buyWithCoinText->SetFormat("Buy {0}", {std::to_string(cost)});
    StandardShow(main ? main : gameObject());
    GameObject* buy = gameObject()->FindChild("Panel/Btn_BuyCoin");
    if (!buy) buy = Engine::Current().FindObject("Btn_BuyCoin");
    // The colour is only a hint, set when the popup is shown: with a cost of 200, 199 coins give
    // grey and 200 give green. The press itself relies on SpendCoins, not on this colour.
    if (auto* image = buy ? buy->GetComponent<Image>() : nullptr)
        image->SetColor(Wallet::Coins() < cost ? Color{0.5f, 0.5f, 0.5f, 1} : Color{0, 1, 0, 1});
}

void PopupBuyBooster::SetBoosterType(BoosterType boosterType) {
    // A queued popup is configured before it is shown; it still needs the user data.
    if (!userData) TakeUserData();
    for (const auto& info : boosterInfos) {
        if (info.type != boosterType) continue;
        if (boosterImageSlot) {
            boosterImageSlot->SetSprite(info.sprite);
            boosterImageSlot->FitSize();
        }
        if (boosterText) boosterText->SetText(info.text);
        break;
    }
    // Types other than SwapTex and Shuffle fall through to FindMatch. The lambdas below capture
    // kind by value, so copies of them stay usable after the popup has gone.
    const BoosterKind kind = boosterType == BoosterType::SwapTex   ? BoosterKind::SwapTex
                             : boosterType == BoosterType::Shuffle ? BoosterKind::Shuffle
                                                                   : BoosterKind::FindMatch;
    GetAdsCount = [kind] { return Wallet::BoosterAds(kind); };
    SetAdsCount = [kind](int v) { Wallet::SetBoosterAds(kind, v); };
    if (watchAdsText) watchAdsText->SetFormat("Watch Ads ({0}/5)", {std::to_string(GetAdsCount())});
}

void PopupBuyBooster::SetCallback(std::function<int()> getCallback, std::function<void(int)> setCallback) {
    GetCount = std::move(getCallback);
    SetCount = std::move(setCallback);
}

void PopupBuyBooster::GetWithCoinButtonPress() {
    // A failed spend returns before anything is granted or closed.
    if (!userData || !Wallet::SpendCoins(cost)) return;
    if (coinAmountText) coinAmountText->SetText(std::to_string(Wallet::Coins()));
    if (GetCount && SetCount) SetCount(SaturatingAdd(GetCount(), 1));
    // Called through a local copy, so a handler that replaces or clears BuySuceededEvent does not
    // destroy the function while it runs.
    if (auto done = BuySuceededEvent) done();
    if (PopupSystem* system = System()) system->ClosePopup();
}

void PopupBuyBooster::WatchAdsButtonPress() {
    Log::Debug("MANAGER ADS REWARD");
    Handle<PopupBuyBooster> self(this);
    // The counters the ad pays into, taken now: a watched ad counts even if the popup has gone by the
    // time its reward arrives.
    Counters counters{GetAdsCount, SetAdsCount, GetCount, SetCount, BuySuceededEvent};
    ManagerAds::ShowRewardedAd([self, counters] {
        if (PopupBuyBooster* p = self.Live())
            p->OnRewardSuccess();
        else
            CountAd(counters);
    });
}

bool PopupBuyBooster::CountAd(const Counters& c) {
    if (!c.getAds || !c.setAds) return false;
    // With 4 stored, n becomes 5, the progress goes back to 0 and one booster is added; with 2
    // stored, 3 is saved and nothing is paid.
    int n = SaturatingAdd(c.getAds(), 1);
    c.setAds(n);
    // A stored progress past the goal (an edited save) pays out too instead of climbing forever.
    if (n < kAdsForOne) return false;
    c.setAds(0);
    if (c.getCount && c.setCount) c.setCount(SaturatingAdd(c.getCount(), 1));
    if (c.succeeded) c.succeeded();
    return true;
}

void PopupBuyBooster::OnRewardSuccess() {
    const bool earned = CountAd({GetAdsCount, SetAdsCount, GetCount, SetCount, BuySuceededEvent});
    // After a payout the stored progress is already 0, so the label takes the goal itself and
    // reads 5/5 while the popup closes.
    if (watchAdsText && GetAdsCount) watchAdsText->SetFormat("Watch Ads ({0}/5)", {std::to_string(earned ? kAdsForOne : GetAdsCount())});
    // This popup, not whatever is on top: the reward may come while it is already closing.
    if (earned)
        if (PopupSystem* system = System()) system->ClosePopup(this);
}

void PopupBuyBooster::Close(bool) {
    Handle<PopupBuyBooster> self(this);
    StandardClose(main ? main : gameObject(), [self] { self->TerminateInternal(true); });
}

}  // namespace pf
