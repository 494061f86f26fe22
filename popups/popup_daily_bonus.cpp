/*
 * Shows a cycle of daily rewards and pays the current one, singly or doubled after an ad. Both
 * buttons end in Claim, which is static and takes a handle, so it can pay without a living popup.
 * UpdateUI redraws from the state DailyBonusUtility reports; it runs on show, after a claim, on
 * focus and pause events and when the midnight countdown ends.
 */
#include "popups/popup_daily_bonus.h"

#include "core/date_time_utility.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/daily_bonus_reward_view.h"
#include "popups/daily_bonus_utility.h"
#include "popups/midnight_countdown.h"
#include "popups/popup_reward.h"
#include "popups/popup_system.h"
#include "presentation/audio_manager.h"
#include "services/manager_ads.h"

namespace pf {
namespace {

void SetShown(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

bool IsLive(const Handle<PopupDailyBonus>& h) { return h.Live() != nullptr; }

}  // namespace

void PopupDailyBonus::Show() {
    StandardShow(main ? main : gameObject());
    UpdateUI();
}

void PopupDailyBonus::Close(bool) {
    Handle<PopupDailyBonus> self(this);
    StandardClose(main ? main : gameObject(), [self] {
        if (PopupDailyBonus* p = self.Get()) p->TerminateInternal(true);
    });
}

void PopupDailyBonus::UpdateUI() {
    bool a = DailyBonusUtility::Available();
    int d = DailyBonusUtility::GetCurrentDay();
    SetShown(buttonReceive, a);
    SetShown(buttonReceiveX2, a);
    SetShown(textNextRewardCooldown, !a);
    // The day index counts from 0: at d = 2, cells 0 and 1 show as claimed and the marker goes to
    // cell 2.
    for (std::size_t i = 0; i < rewardGroup.size(); ++i)
        if (rewardGroup[i]) rewardGroup[i]->SetClaimed(static_cast<int>(i) < d);
    if (select && d < static_cast<int>(rewardGroup.size()) && rewardGroup[d]) {
        const RectTransform* cell = rewardGroup[d]->gameObject()->Rect();
        if (cell) select->EnsureRect().anchoredPosition = cell->anchoredPosition;
    }
    if (!a) {
        // UpdateUI can run many times while no reward is available, so the earlier countdown is
        // stopped before a new one starts; otherwise several would write the same text.
        StopAllRoutines();
        Handle<PopupDailyBonus> self(this);
        StartRoutine(MidnightCountdown([this](int s) { ShowCooldown(s); }, 0,
                                       [self] {
                                           if (IsLive(self)) self->UpdateUI();
                                       }));
    }
}

void PopupDailyBonus::ShowCooldown(int secondsLeft) {
    DateTimeUtility::ToHourMinuteSecond(sb, secondsLeft);
    if (cooldownTime) cooldownTime->SetText(sb);
}

void PopupDailyBonus::ReceiveButtonPress() {
    Claim(1, Handle<PopupDailyBonus>(this));
}

void PopupDailyBonus::ReceiveX2ButtonPress() {
    Log::Info("MANAGER ADS REWARD");
    Handle<PopupDailyBonus> self(this);
    // Granted even if the popup has gone meanwhile: the player watched the ad.
    ManagerAds::ShowRewardedAd([self] { Claim(2, self); });
}

bool PopupDailyBonus::Claim(int multiplier, Handle<PopupDailyBonus> popup) {
    if (!UserData::current) return false;
    if (!DailyBonusUtility::Available()) {
        Log::Warning("Daily bonus: no reward available now; claim ignored");
        return false;
    }
    // GetReward reads the current day, so it has to run before IncreaseCurrentDay, or the next
    // day's amount would be paid.
    bool rewardShown = GetReward(multiplier, popup);
    DailyBonusUtility::SaveLastReceiveTimeAsPresent();
    DailyBonusUtility::IncreaseCurrentDay();
    // Without a reward popup to close, the claimed day shows at once.
    if (!rewardShown && IsLive(popup)) popup->UpdateUI();
    return true;
}

bool PopupDailyBonus::GetReward(int multiplier, Handle<PopupDailyBonus> popup) {
    // One amount serves for the coins and for both booster kinds, so the multiplier acts on all
    // three alike.
    int amount = DailyBonusUtility::RewardAmount(DailyBonusUtility::GetCurrentDay(), multiplier);
    Wallet::AddCoins(amount);
    Wallet::AddBoosters(BoosterKind::FindMatch, amount);
    Wallet::AddBoosters(BoosterKind::Shuffle, amount);
    AudioManager::PlaySFX(SFXId::DailyBonusReceive);
    auto* reward = PopupSystem::GetOpenBuilder()
                           .SetType(PopupType::Reward)
                           .SetOpenMode(PopupOpenMode::Overlay)
                           .Open<PopupReward>();
    if (reward) {
        reward->AddReward(PopupReward::RewardType::Coin, amount);
        reward->AddReward(PopupReward::RewardType::BoosterShuffle, amount);
        reward->AddReward(PopupReward::RewardType::BoosterHint, amount);
        // Claim has moved the day on by the time the reward popup is closed, so this refresh draws
        // the state after the claim.
        reward->CloseEvent = [popup] {
            if (IsLive(popup)) popup->UpdateUI();
        };
    }
    return reward != nullptr;
}

// Runs on gaining and losing focus alike, since the argument is ignored; a day that changed while
// the app was away shows on return.
void PopupDailyBonus::OnApplicationFocus(bool) {
    UpdateUI();
}
void PopupDailyBonus::OnApplicationPause(bool) {
    UpdateUI();
}

}  // namespace pf
