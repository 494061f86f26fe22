#include "popups/popup_free_coin.h"

#include <string>

#include "core/date_time_utility.h"
#include "core/saturating.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/free_coin_utility.h"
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

PopupReward* OpenReward() {
    return PopupSystem::GetOpenBuilder()
        .SetType(PopupType::Reward)
        .SetOpenMode(PopupOpenMode::Overlay)
        .Open<PopupReward>();
}

// The final reward of a full cycle, paid into the player's data whether or not the popup is still there
// to show the bar end; `show` opens its reward popup.
void PayFinalReward(bool show) {
    if (!UserData::current) return;
    UserData& data = *UserData::current;
    data.rewardData.lastReceiveFinalFreeCoinTime = DateTimeUtility::ToText(DateTime::Now());
    Wallet::AddCoins(1500);
    Wallet::AddBoosters(BoosterKind::SwapTex, 50);
    Wallet::AddBoosters(BoosterKind::FindMatch, 50);
    Wallet::AddBoosters(BoosterKind::Shuffle, 50);
    PopupReward* reward = nullptr;
    if (show) {
        AudioManager::PlaySFX(SFXId::DailyBonusReceive);
        reward = OpenReward();
    }
    if (reward) {
        reward->AddReward(PopupReward::RewardType::Coin, 1500);
        reward->AddReward(PopupReward::RewardType::BoosterSwapTex, 50);
        reward->AddReward(PopupReward::RewardType::BoosterShuffle, 50);
        reward->AddReward(PopupReward::RewardType::BoosterHint, 50);
    }
}

// The ad paid after its popup had gone: the coins, the progress and, for the fifth ad, the final
// reward still go to the player.
void PayAdWithoutPopup() {
    if (!UserData::current) return;
    RewardData& reward = UserData::current->rewardData;
    if (reward.freeCoinProgress >= PopupFreeCoin::maxProgress) return;
    AddSaturating(reward.freeCoinProgress, 1);
    Wallet::AddCoins(100);
    if (reward.freeCoinProgress == PopupFreeCoin::maxProgress) PayFinalReward(true);
}

}  // namespace

void PopupFreeCoin::Show() {
    rewardData = UserData::current ? &UserData::current->rewardData : nullptr;
    StandardShow(main ? main : gameObject());
    // The date resets run before the progress is written, so a cycle that starts over today reads 0/5
    // rather than yesterday's 5/5.
    ApplyDateRules();
    WriteProgress();
    if (imageProgress && rewardData)
        imageProgress->SetFillAmount(static_cast<float>(rewardData->freeCoinProgress) / maxProgress);
    UpdateUI();
}

void PopupFreeCoin::Close(bool) {
    // Closed while the bar still fills after an ad: the bar's end would have paid the final reward.
    FinishPendingReward(true);
    Handle<PopupFreeCoin> self(this);
    StandardClose(main ? main : gameObject(), [self] {
        if (PopupFreeCoin* p = self.Get()) p->TerminateInternal(true);
    });
}

void PopupFreeCoin::WriteProgress() {
    if (textProgress && rewardData)
        textProgress->SetText(std::to_string(rewardData->freeCoinProgress) + "/" +
                              std::to_string(maxProgress));
}

void PopupFreeCoin::OnDestroy() {
    // Gone without a close (its scene went away): the player keeps what the ads earned.
    FinishPendingReward(false);
}

void PopupFreeCoin::ApplyDateRules() {
    // From an ad's reward to the end of its bar the cycle is on its way to its next state: the fifth
    // ad has counted but its final reward is not dated yet, so a refresh meanwhile (the app's focus and
    // pause events come then) would take the full cycle for a stale one and start it over.
    if (rewardPending || !rewardData || !UserData::current) return;
    bool open = true;
    FreeCoinUtility::ApplyDateRules(*rewardData, UserData::current->activeTime, DateTime::Now(), open);
    if (!open) {
        lockedForToday = true;
        canWatchAds = false;
    }
}

void PopupFreeCoin::UpdateUI() {
    ApplyDateRules();
    // The locked face shows only for a cycle that is done for today; between an ad and the end of its
    // bar the button stays in view and only ignores presses.
    const bool open = !lockedForToday;
    SetShown(guideText, open);
    SetShown(watchAdsButton, open);
    if (presentImage) presentImage->SetActive(open);
    SetShown(resetText, !open);
    if (!open) {
        StopAllRoutines();
        Handle<PopupFreeCoin> self(this);
        StartRoutine(MidnightCountdown([this](int s) { ShowCooldown(s); }, 0.5f,
                                       [self] {
                                           if (PopupFreeCoin* p = self.Live())
                                               p->UpdateUI();
                                       }));
    }
}

void PopupFreeCoin::ShowCooldown(int secondsLeft) {
    DateTimeUtility::ToHourMinuteSecond(sb, secondsLeft);
    if (cooldownText) cooldownText->SetText(sb);
}

void PopupFreeCoin::WatchAdsButtonPressed() {
    if (!canWatchAds) return;
    // A locked or full cycle takes no more ads, whatever the buttons show.
    if (!rewardData || rewardData->freeCoinProgress >= maxProgress) return;
    Log::Info("MANAGER ADS REWARDED");
    Handle<PopupFreeCoin> self(this);
    ManagerAds::ShowRewardedAd([self] {
        if (PopupFreeCoin* p = self.Live())
            p->OnAdWatched();
        else
            PayAdWithoutPopup();
    });
}

void PopupFreeCoin::OnAdWatched() {
    if (!rewardData || !UserData::current) return;
    canWatchAds = false;
    rewardPending = true;
    AddSaturating(rewardData->freeCoinProgress, 1);
    Wallet::AddCoins(100);
    AudioManager::PlaySFX(SFXId::DailyBonusReceive);
    Handle<PopupFreeCoin> self(this);
    if (PopupReward* reward = OpenReward()) {
        reward->AddReward(PopupReward::RewardType::Coin, 100);
        reward->CloseEvent = [self] {
            if (PopupFreeCoin* p = self.Live()) p->ProgressStep();
        };
    } else {
        ProgressStep();
    }
}

void PopupFreeCoin::ProgressStep() {
    WriteProgress();
    Handle<PopupFreeCoin> self(this);
    float to = rewardData ? static_cast<float>(rewardData->freeCoinProgress) / maxProgress : 0;
    if (imageProgress) {
        Image* image = imageProgress;
        Tween::To<float>(
            image->gameObject(), [image] { return image->FillAmount(); },
            [image](float v) { image->SetFillAmount(v); }, to, 0.5f)
            .SetEase(Ease::OutCubic)
            .OnComplete([self] {
                if (PopupFreeCoin* p = self.Live()) p->OnFillAmountComplete();
            });
    } else {
        OnFillAmountComplete();
    }
}

void PopupFreeCoin::OnFillAmountComplete() {
    canWatchAds = !lockedForToday;
    const bool pending = rewardPending;
    rewardPending = false;
    if (!pending || !rewardData || rewardData->freeCoinProgress != maxProgress) return;
    PayFinalReward(true);
    UpdateUI();
}

void PopupFreeCoin::FinishPendingReward(bool show) {
    if (!rewardPending) return;
    rewardPending = false;
    if (imageProgress) Tween::KillAll(imageProgress->gameObject());
    if (rewardData && rewardData->freeCoinProgress == maxProgress) PayFinalReward(show);
}

void PopupFreeCoin::OnApplicationFocus(bool) {
    UpdateUI();
}
void PopupFreeCoin::OnApplicationPause(bool) {
    UpdateUI();
}

}  // namespace pf
