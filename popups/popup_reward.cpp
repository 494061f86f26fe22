/*
 * Shows received goods in rows and offers doubling through a rewarded ad, and lets a scene button
 * earn coins the same way. Show hides the rows, AddReward brings back the ones that apply, and the
 * popup accepts taps after its opening has played. The doubling itself is left to ReceiveX2Event,
 * which the opener supplies.
 */
#include "popups/popup_reward.h"

#include <string>

#include "data/access_options.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"
#include "presentation/audio_manager.h"
#include "services/manager_ads.h"

namespace pf {

void PopupReward::RewardUIProperty::SetAmount(int value) {
    amount = value;
    if (amountText) amountText->SetText("x" + std::to_string(amount));
}

void PopupReward::RewardUIProperty::SetX2Amount() {
    // This doubles whatever is shown now, so a second call doubles again: 50, 100, 200.
    SetAmount(2 * amount);
}

void PopupReward::Show() {
    // Like every popup it takes taps only once it has opened, here when its receive button has popped
    // in: it comes up where the player has just tapped, and a second tap must not close it unread.
    canClose = false;
    SetViewTaps(false);
    // All rows are hidden here, so AddReward has to come after Show. Opening without a delay calls
    // Show before Open returns, which is why callers add their rewards to the returned popup.
    for (auto& row : rewardUIs)
        if (row.node) row.node->SetActive(false);
    if (receiveButtonImage) receiveButtonImage->gameObject()->SetActive(false);
    TweenHandle open = PopupUtility::PlayBaseOpenAnimation(gameObject(), viewGroup);
    // With no receive button to wait for, the end of the open animation unlocks the popup.
    if (!receiveButtonImage) {
        Handle<PopupReward> self(this);
        open.OnComplete([self] {
            if (PopupReward* p = self.Get()) {
                p->canClose = true;
                p->SetViewTaps(true);
            }
        });
        return;
    }

    Image* image = receiveButtonImage;
    GameObject* button = image->gameObject();
    // The colour tween comes first so its start (shown, transparent, small) is in
    // place before the scale tween reads its start value in the same frame.
    Tween::To(
        button, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
        Color::White(), kPopInSeconds)
        .SetDelay(kPopInDelay)
        .OnStart([image, button] {
            // The button stays inactive through the delay and is switched on only when its fade
            // begins.
            button->SetActive(true);
            image->SetColor({1, 1, 1, 0});
            // Reduced motion: only the fade, at full size.
            const float start = AccessOptions::ReducedMotion() ? 1.f : 0.4f;
            button->transform.localScale = {start, start};
        });
    Handle<PopupReward> self(this);
    // Unlocking hangs on this tween, so the popup takes taps about half a second after Show: 0.25
    // of delay and 0.25 of growing.
    Tween::Scale(button, 1.f, kPopInSeconds).SetDelay(kPopInDelay).OnComplete([self] {
        if (PopupReward* p = self.Get()) {
            p->canClose = true;
            p->SetViewTaps(true);
        }
    });
}

void PopupReward::Close(bool forceDestroying) {
    // Taps are shut off before the fade so that no button can be pressed on a popup that is
    // already leaving.
    SetViewTaps(false);
    Handle<PopupReward> self(this);
    // The fade starts from the present alpha, so closing during the opening does not jump to full
    // opacity first.
    Tween::Float(gameObject(), ViewAlpha(), 0.f, kCloseFadeSeconds, [self](float a) {
        if (PopupReward* p = self.Get()) p->SetViewAlpha(a);
    }).OnComplete([self, forceDestroying] {
        if (PopupReward* p = self.Get()) p->TerminateInternal(forceDestroying);
    });
}

void PopupReward::AddReward(RewardType type, int amount) {
    if (type == RewardType::None) return;
    for (auto& row : rewardUIs) {
        // The first row of the type is used and its amount is replaced, not added to. A type
        // without a row shows nothing.
        if (row.type != type) continue;
        if (row.node) row.node->SetActive(true);
        row.SetAmount(amount);
        return;
    }
}

void PopupReward::Receive() {
    CloseInternal();
}

void PopupReward::ReceiveX2() {
    Log::Info("MANAGER ADS REWARD");
    Handle<PopupReward> self(this);
    ManagerAds::ShowRewardedAd([self] {
        PopupReward* p = self.Get();
        // If the popup has gone by the time the reward comes, the event is not run.
        if (!p) return;
        if (p->receiveX2Button) p->receiveX2Button->gameObject()->SetActive(false);
        // The event is copied so that it may close the popup or replace the handler while it runs.
        if (auto event = p->ReceiveX2Event) event();
    });
}

void PopupReward::EnableX2Receive() {
    if (receiveX2Button) receiveX2Button->gameObject()->SetActive(true);
}

void SelfRewardButton::OnClickReward() {
    // The callback captures nothing, so it does not depend on this button still existing when the
    // ad ends.
    ManagerAds::ShowRewardedAd([] {
        if (GameObject* menu = Engine::Current().FindObject("RewardCoinMenu")) menu->SetActive(false);
        // User data is loaded before the coins are added, in case none is current yet.
        if (!UserData::current) UserData::Load(false);
        Wallet::AddCoins(kCoins);
        AudioManager::PlaySFX(SFXId::DailyBonusReceive);
        // The coins are already paid at this point; without a popup system only the display is
        // left out.
        if (!PopupSystem::IsInstanceExisting()) return;
        auto* reward = PopupSystem::GetOpenBuilder()
                           .SetType(PopupType::Reward)
                           .SetOpenMode(PopupOpenMode::Overlay)
                           .Open<PopupReward>();
        // Open yields null when the reward type has no template in the pool or the system has no
        // root node.
        if (!reward) return;
        reward->AddReward(PopupReward::RewardType::Coin, kCoins);
    });
}

}  // namespace pf
