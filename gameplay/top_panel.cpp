#include "gameplay/top_panel.h"

#include <algorithm>
#include <cmath>

#include "core/date_time_utility.h"
#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/engine.h"
#include "engine/i18n.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "popups/popup_system.h"
#include "tiles/game_play_state.h"

namespace pf {

void TopPanelView::Start() {
    UpdateCoin(Wallet::Coins());
    coinUpdates = Wallet::CoinsChanged().Subscribe([this](int coins) { UpdateCoin(coins); });
}

void TopPanelView::OnDestroy() { coinUpdates.Reset(); }

void TopPanelView::UpdateCoin(int coins) {
    if (coinText) coinText->SetText(std::to_string(coins));
}

void TopPanelView::SetLevel(int level) {
    // The board being played: a replay, a code's board and the board of the day are not the saved level.
    if (levelText) levelText->SetFormat("Level {0}", {std::to_string(level)});
    shouldRecalculateCollectBasePosition = true;
}

void TopPanelView::SetRemainingTime(float time) {
    if (timeProgressImage) timeProgressImage->fillAmount = levelTime != 0 ? time / levelTime : 0.f;
    const int seconds = static_cast<int>(std::trunc(time + 1));
    if (seconds == remainingTime) return;
    remainingTime = seconds;
    DateTimeUtility::ToMinuteSecond(stringBuilder, seconds);
    if (timeText) timeText->SetText(stringBuilder);
}

void TopPanelView::SetCollectedStarProgressMilestone(const std::vector<float>& milestoneValue) {
    for (GameObject* icon : starObjects)
        if (icon) icon->SetActive(false);
    starProgressMilestone = milestoneValue;
}

void TopPanelView::SetCollectedStar(float collectedAmount, float maxAmount) {
    collectedStarAmount = collectedAmount;
    maxCollectStarAmount = maxAmount;
    if (!starProgressImage) return;
    // A fill still running from the level before would drag the reset bar back up.
    Tween::KillAll(starProgressImage->gameObject());
    starProgressImage->fillAmount = maxAmount > 0 ? collectedAmount / maxAmount : 0.f;
}

void TopPanelView::UpdateStarIcons(float fill) {
    for (std::size_t i = 0; i < starObjects.size(); ++i) {
        if (!starObjects[i]) continue;
        // Icons without a milestone stay hidden rather than read past the list.
        const bool lit = i < starProgressMilestone.size() && fill >= starProgressMilestone[i];
        starObjects[i]->SetActive(lit);
    }
}

void TopPanelView::OnStarsCollected(float amount, float delayTime) {
    collectedStarAmount = std::min(maxCollectStarAmount, collectedStarAmount + amount);
    if (!starProgressImage) return;
    Image* bar = starProgressImage;
    const float target = maxCollectStarAmount > 0 ? collectedStarAmount / maxCollectStarAmount : 0.f;
    // The tween starts when the stars land, after `delayTime`: it reads the bar's fill then, not now, as
    // an earlier tween may have moved it meanwhile. Overlapping tweens are left running, each driving the
    // bar until it ends; a value below the bar's fill is not written, so the bar never goes back and the
    // later tween, which aims higher, has the last word.
    starProgressTween = Tween::To<float>(
                            bar->gameObject(), [bar] { return bar->fillAmount; },
                            [bar](float v) { bar->fillAmount = std::max(bar->fillAmount, v); }, target, 0.5f)
                            .SetDelay(delayTime)
                            .SetEase(Ease::OutCubic);
    Handle<TopPanelView> self(this);
    starProgressTween.OnUpdate([self, bar] {
        if (TopPanelView* panel = self.Get()) panel->UpdateStarIcons(bar->fillAmount);
    });
    oldTween = starProgressTween;
}

Vec3 TopPanelView::GetCollectStarPosition() {
    // A resized window moves the bar: stars must fly to where it is now.
    const Size2 screen = Graphics::Instance() ? Graphics::Instance()->ScreenSize() : Size2{};
    if (!(screen == collectBaseScreen)) shouldRecalculateCollectBasePosition = true;
    if (shouldRecalculateCollectBasePosition && starProgressImage) {
        Vec3 corners[4];
        if (UILayout::WorldCorners(starProgressImage->gameObject(), corners)) {
            starCollectBasePosition = (corners[0] + corners[1]) * 0.5f;
            starProgressLength = std::fabs(corners[2].x - corners[1].x);
            shouldRecalculateCollectBasePosition = false;
            collectBaseScreen = screen;
        }
    }
    const float share = maxCollectStarAmount > 0 ? collectedStarAmount / maxCollectStarAmount : 0.f;
    return starCollectBasePosition + Vec3(1, 0, 0) * (starProgressLength * share);
}

void TopPanelView::SetTimeCount(bool flag) {
    if (timeObject) timeObject->SetActive(flag);
}

void TopPanelView::OnApplicationFocus(bool focused) {
    // The player switched to another window while the game stays visible: a phone game would be
    // paused by the system, here the pause popup waits for the player instead. Our own full-screen
    // ads take the focus too; the game is paused behind them already. Only where the pause button
    // itself could be tapped: a popup, a tutorial or the first level's bare board keep it from a finger.
    if (focused || !Engine::Exists() || Engine::Current().CoveredByOverlay()) return;
    TapPauseButton();
}

bool TopPanelView::TapPauseButton() { return pauseButton && Input::TapObject(pauseButton); }

void TopPanelView::PauseButtonPress() {
    PopupSystem::GetOpenBuilder()
        .SetType(PopupType::GamePause)
        .SetOpenMode(PopupOpenMode::Overlay)
        .SetBackBlockerEvent([] {
            GamePlayState::Continue();
            if (PopupSystem* popups = PopupSystem::Instance()) popups->ClosePopup();
        })
        .Open();
}

}  // namespace pf
