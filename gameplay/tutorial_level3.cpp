#include "gameplay/tutorial_level3.h"

#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"

namespace pf {

void TutorialLevel3::Play() {
    gameObject()->SetActive(true);
    if (timeCanvas) {
        // Played again while it still shows (a replay of the level): the order to give back is the one
        // remembered the first time.
        if (timeCanvas->sortingOrder != targetSortingOrder) timeCanvasSortingOrder = timeCanvas->sortingOrder;
        timeCanvas->sortingOrder = targetSortingOrder;
    }
    StartRoutine(Appear());
}

Routine TutorialLevel3::Appear() {
    canContinue = false;
    if (overlayGroup) overlayGroup->SetAlpha(0);
    if (handNode && handNode->Rect()) {
        // The bob starts from the hand's authored place, even when an earlier showing was dismissed
        // half-way up.
        if (!restRemembered) {
            handRest = handNode->Rect()->anchoredPosition;
            restRemembered = true;
        }
        handNode->Rect()->anchoredPosition = handRest;
        auto bob = Tween::MoveAnchored(handNode, handRest + Vec2{0, kBobHeight}, handMoveDuration);
        if (handMoveCurve)
            bob.SetEase(handMoveCurve);
        else
            bob.SetEase(Ease::InOutSine);
        bob.SetLoops(-1, LoopType::Restart);
    }
    co_await Seconds(kFadeDelay);
    if (overlayGroup) {
        Handle<UIGroup> group(overlayGroup);
        Handle<TutorialLevel3> self(this);
        Tween::To<float>(
            overlayGroup->gameObject(), [group] { return group ? group->Alpha() : 1.f; },
            [group](float a) {
                if (UIGroup* g = group.Get()) g->SetAlpha(a);
            },
            1.f, kFadeTime)
            .OnComplete([self] {
                if (TutorialLevel3* t = self.Get()) t->canContinue = true;
            });
    } else {
        co_await Seconds(kFadeTime);
        canContinue = true;
    }
}

void TutorialLevel3::Continue() {
    if (!canContinue) return;
    canContinue = false;
    if (handNode) Tween::KillAll(handNode);
    Finish();
    if (timeCanvas) timeCanvas->sortingOrder = timeCanvasSortingOrder;
}

void TutorialLevel3::Finish() { gameObject()->SetActive(false); }

}  // namespace pf
