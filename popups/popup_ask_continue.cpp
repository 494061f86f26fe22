#include "popups/popup_ask_continue.h"

#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_system.h"
#include "services/manager_ads.h"

namespace pf {

void PopupAskContinue::Show() {
    Handle<PopupAskContinue> self(this);
    StandardShow(gameObject(), [self] {
        if (PopupAskContinue* p = self.Get(); p && !p->closing)
            p->countdown = p->StartRoutine(p->Countdown());
    });
}

Routine PopupAskContinue::Countdown() {
    float t = kCountdownSeconds;
    int previousSecond = static_cast<int>(kCountdownSeconds);
    int soundIndex = static_cast<int>(countdownSFXIds.size()) - 1;
    if (countdownText) countdownText->SetText(std::to_string(previousSecond));
    // The whole game, this countdown with it, stands still behind the ad that may buy the extra time;
    // when the ad pays, the reward arrives before the countdown runs again.
    for (;;) {
        t -= Time::deltaTime();
        if (t < 0) {
            if (countdownImage) countdownImage->SetFillAmount(0);
            if (countdownText) countdownText->SetText("0");
            countdown = {};
            CloseInternal();
            co_return;
        }
        int s = static_cast<int>(t + 0.99f);
        if (countdownImage) countdownImage->SetFillAmount(t / kCountdownSeconds);
        if (countdownText) countdownText->SetText(std::to_string(s));
        if (s != previousSecond) {
            previousSecond = s;
            if (soundIndex >= 0)
                AudioManager::PlaySFX(countdownSFXIds[static_cast<std::size_t>(soundIndex--)]);
        }
        co_await NextFrame();
    }
}

void PopupAskContinue::ContinueButtonPress() {
    Log::Info("MANAGER ADS REWARD");
    if (closing) return;
    // Without an ad ready nothing happens and the countdown runs on.
    Handle<PopupAskContinue> self(this);
    ManagerAds::ShowRewardedAd([self] {
        if (PopupAskContinue* p = self.Get()) p->onComplete();
    });
}

void PopupAskContinue::onComplete() {
    if (closing) return;
    continueSuccess = true;
    CloseInternal();
}

void PopupAskContinue::Close(bool forceDestroying) {
    closing = true;
    // The countdown must not reach zero during the close animation: its
    // CloseInternal would close whatever popup is on top by then.
    if (countdown) StopRoutine(countdown);
    countdown = {};
    Handle<PopupAskContinue> self(this);
    StandardClose(gameObject(), [self, forceDestroying] {
        PopupAskContinue* p = self.Get();
        bool success = p->continueSuccess;
        std::function<void()> onContinue = p->OnContinueSucessAction;
        PopupSystem* system = p->System();
        p->TerminateInternal(forceDestroying);
        if (success) {
            if (onContinue) onContinue();
            return;
        }
        if (!system) return;
        auto builder = PopupOpenBuilder(system);
        builder.SetType(PopupType::GameLose)
            .SetOpenMode(PopupOpenMode::Queue)
            .SetBackBlockerEvent(nullptr)
            .SetDelayTime(0.15f);
        if (auto* lose = builder.Open<PopupGameLose>()) lose->SetLoseReason(LoseReason::TimeUp);
    });
}

}  // namespace pf
