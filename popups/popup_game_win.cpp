/*
 * Presents a won level and carries out the player's choice of where to go next. The opener
 * supplies stars, board and coin figures through the setters; Show then locks the popup and starts
 * Reveal, which plays the stars and the gold pig bar and unlocks it. The next and home buttons
 * only record a flag that Close reads at its end. Doubling is paid from the rewarded ad's
 * callback, which may arrive after the popup has gone.
 */
#include "popups/popup_game_win.h"

#include <algorithm>
#include <string>

#include "data/access_options.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/i18n.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_reward.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"
#include "presentation/audio_manager.h"
#include "services/manager_ads.h"
#include "settings/scene_loader.h"
#include "tiles/game_play_state.h"

namespace pf {

void PopupGameWin::SetGoldPigBonusCoin(int bonusCoin, int previousCoin, int maxCoin) {
    // The label and bar show the jar as it was before this level, so that Reveal can animate the
    // gain. With 600 of 2400 coins the bar starts at 0.25; a maximum of 0 leaves the bar untouched
    // instead of dividing by it.
    if (goldPigCoinText) goldPigCoinText->SetText(std::to_string(previousCoin));
    goldPigMaxCoin = maxCoin;
    goldPigBonusCoin = bonusCoin;
    goldPigPreviousCoin = previousCoin;
    if (goldPigProgressImage && maxCoin > 0)
        goldPigProgressImage->SetFillAmount(static_cast<float>(previousCoin) / static_cast<float>(maxCoin));
    if (textcoinlevel) textcoinlevel->SetText("+" + std::to_string(bonusCoin));
}

void PopupGameWin::SetBoard(int level, const std::string& code, bool daily) {
    boardLevel = level;
    if (levelText) levelText->SetText(std::to_string(level));
    if (captionText) captionText->SetText(daily ? N_("TODAY'S BOARD") : N_("LEVEL"));
    if (codeText) {
        // An empty code blanks the line, so the words "Board code" do not stand there alone.
        if (code.empty())
            codeText->SetText("");
        else
            codeText->SetFormat(N_("Board code {0}"), {code});
    }
}

void PopupGameWin::NextLevelButtonPress() {
    nextLevelOnClose = true;
    CloseInternal();
}

void PopupGameWin::HomeButtonPress() {
    goHomeOnClose = true;
    CloseInternal();
}

void PopupGameWin::Show() {
    if (!UserData::current) UserData::Load(false);
    userData = UserData::current.get();
    // This writes the level label again after SetBoard. Without a board level it falls back on the
    // saved level, which is already one ahead: a saved 8 shows as 7.
    if (levelText)
        levelText->SetText(std::to_string(boardLevel > 0 ? boardLevel : userData->userStatus.level - 1));
    // The popup is locked before Reveal starts, since Reveal is what unlocks it through
    // BecomeTappable.
    canClose = false;
    SetViewTaps(false);
    PopupUtility::PlayBaseOpenAnimation(gameObject(), viewGroup);
    StartRoutine(Reveal());
}

void PopupGameWin::BecomeTappable() {
    canClose = true;
    SetViewTaps(true);
}

Routine PopupGameWin::Reveal() {
    // Stars are hidden by scale, not by SetActive, so the ones not earned simply stay at size
    // zero.
    for (Image* star : starImages)
        if (star) star->gameObject()->transform.localScale = {0, 0};
    co_await Seconds(0.4f);
    // More stars than pictures cannot be shown; the extra ones are left out.
    int stars = std::clamp(collectedStarCount, 0, static_cast<int>(starImages.size()));
    for (int i = 0; i < stars; ++i) {
        if (Image* star = starImages[static_cast<std::size_t>(i)]) {
            if (AccessOptions::ReducedMotion()) {
                // Each star fades in at its size instead of growing from nothing.
                star->gameObject()->transform.localScale = {1, 1};
                // The colour is read before its alpha is cleared, so the fade keeps the picture's
                // own tint and ends fully opaque.
                Color full = star->GetColor();
                star->SetColor(full.WithAlpha(0.f));
                Tween::To(
                    star->gameObject(), [star] { return star->GetColor(); }, [star](Color c) { star->SetColor(c); },
                    full.WithAlpha(1.f), 0.2f);
            } else {
                star->gameObject()->transform.localScale = {0, 0};
                Tween::Scale(star->gameObject(), 1.f, 0.2f).SetEase(Ease::OutCubic);
            }
        }
        // The wait is shorter than the 0.2 second star animation, so neighbouring stars overlap. A
        // missing picture still takes its turn.
        co_await Seconds(0.15f);
    }
    // Without a bonus, or with a jar already full, there is nothing to animate. Figures left at
    // their default of 0 also end here, because 0 >= 0, which keeps the division below away from a
    // zero maximum.
    if (goldPigBonusCoin <= 0 || goldPigPreviousCoin >= goldPigMaxCoin) {
        BecomeTappable();
        co_return;
    }
    co_await Seconds(0.3f);
    // The jar stops at its capacity: 2300 coins plus a bonus of 200 gives 2400, not 2500.
    int newAmount = std::min(goldPigPreviousCoin + goldPigBonusCoin, goldPigMaxCoin);
    if (Image* bar = goldPigProgressImage) {
        Tween::To(
            bar->gameObject(), [bar] { return bar->FillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
            static_cast<float>(newAmount) / static_cast<float>(goldPigMaxCoin), 0.5f);
    }
    Handle<PopupGameWin> self(this);
    // The count runs in goldPigPreviousCoin itself, so after the tween that field holds the new
    // amount. The target is worked out beforehand and captured by value.
    Tween::To(
        gameObject(), [self] { return self->goldPigPreviousCoin; },
        [self](int v) { self->goldPigPreviousCoin = v; }, newAmount, 0.5f)
        .OnUpdate([self] {
            if (self->goldPigCoinText)
                self->goldPigCoinText->SetText(std::to_string(self->goldPigPreviousCoin));
        })
        .OnComplete([self, newAmount] {
            // The gold pig popup comes up over this one only when the level has filled the jar to
            // capacity.
            if (newAmount != self->goldPigMaxCoin) return;
            if (PopupSystem* system = self->System())
                PopupOpenBuilder(system)
                    .SetType(PopupType::GoldPig)
                    .SetOpenMode(PopupOpenMode::Overlay)
                    .Open();
        });
    // Reached as soon as the tweens are started, so the player need not wait for the bar to
    // finish.
    BecomeTappable();
}

void PopupGameWin::ReceiveX2ButtonPress() {
    if (doubled) return;
    Log::Info("MANAGER ADS REWARDED");
    Handle<PopupGameWin> self(this);
    // The bonus is copied so that the callback can still pay it when the popup no longer exists.
    int bonus = goldPigBonusCoin;
    ManagerAds::ShowRewardedAd([self, bonus] {
        // The player watched the ad: the coins are theirs even if the popup has
        // gone meanwhile.
        if (PopupGameWin* p = self.Get())
            p->GrantDoubling(bonus);
        else
            Wallet::AddCoins(bonus);
    });
    AudioManager::PlaySFX(SFXId::DailyBonusReceive);
    PopupSystem* system = System();
    if (!system) return;
    if (auto* reward = PopupOpenBuilder(system)
                           .SetType(PopupType::Reward)
                           .SetOpenMode(PopupOpenMode::Overlay)
                           .Open<PopupReward>())
        reward->AddReward(PopupReward::RewardType::Coin, goldPigBonusCoin);
}

void PopupGameWin::GrantDoubling(int bonus) {
    // Checked again here because doubled is set only when a reward arrives, so two ads could be
    // asked for before the first one pays.
    if (doubled) return;
    doubled = true;
    // For a bonus of 50 the label changes to +100 while the wallet receives 50, the second share.
    bonuscoin1 = bonus;
    // The label had six spaces before the amount, room for an icon this layout does not have; it read
    // as a lost "+". It now shows what the level paid in all.
    if (textcoinlevel) textcoinlevel->SetText("+" + std::to_string(2 * bonus));
    if (receiveX2Button) receiveX2Button->interactable = false;
    Wallet::AddCoins(bonuscoin1);
}

void PopupGameWin::Close(bool forceDestroying) {
    // The reveal must not make a closing popup tappable again.
    StopAllRoutines();
    Handle<PopupGameWin> self(this);
    StandardClose(gameObject(), [self, forceDestroying] {
        PopupGameWin* p = self.Get();
        // Both flags are read before TerminateInternal, as the popup must not be used after it.
        // Next level wins if both are set; with neither, the popup just closes.
        bool next = p->nextLevelOnClose, home = p->goHomeOnClose;
        p->TerminateInternal(forceDestroying);
        if (next) {
            Log::Info("MANAGER ADS SHOW INTERSTITIAL");
            ManagerAds::ShowInterstitial();
            GamePlayState::NextLevel();
        } else if (home) {
            LoadSceneUtility::LoadScene(LoadSceneUtility::HomeSceneName);
        }
    });
}

}  // namespace pf
