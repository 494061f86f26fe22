/*
 * Builds the opening and closing movements of popups and a few tween helpers around them. Opening
 * and closing each start two tweens side by side, one moving the panel and one fading its group,
 * and return the move as the one to wait for. Fades go through FadeGroup, which applies the
 * starting alpha at once. Reduced motion keeps the same tweens and return values but takes the
 * travel out of them.
 */
#include "popups/popup_utility.h"

#include "data/access_options.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "popups/view_group.h"

namespace pf {

namespace {
RectTransform& RectOf(GameObject* panel) {
    return panel->EnsureRect();
}

// The group takes `from` immediately, so it does not show its old alpha before the tween's first
// step. The tween is made on the group's object, the same object AnimadeAlpha hands to KillAll.
ValueTween FadeGroup(UIGroup* group, float from, float to, float duration) {
    if (!group) return {};
    SetViewGroupAlpha(group, from);
    return Tween::Float(ViewGroupObject(group), from, to, duration,
                        [group](float a) { SetViewGroupAlpha(group, a); });
}

// The action is taken by value because the coroutine outlives the call: a reference would dangle
// after the first co_await.
Routine RunAfter(float delayTime, std::function<void()> action) {
    co_await Seconds(delayTime);
    if (action) action();
}
}  // namespace

TweenHandle PopupUtility::PlayBaseOpenAnimation(GameObject* panel, UIGroup* viewGroup, TweenHandle* fade) {
    if (!panel) return {};
    // The present position becomes the target, so the panel must be at its resting place when this
    // is called. It has to be read before the panel is lifted below.
    Vec2 home = RectOf(panel).anchoredPosition;
    if (AccessOptions::ReducedMotion()) {
        // No drop and no overshoot: the panel fades in where it stays. The still "move" keeps the
        // contract that its completion ends the open animation.
        TweenHandle still = Tween::MoveAnchored(panel, home, kReducedFadeSeconds);
        TweenHandle alpha = FadeGroup(viewGroup, 0.f, 1.f, kReducedFadeSeconds);
        if (fade) *fade = alpha;
        return still;
    }
    // With home at y = 50 the panel jumps to 250 and then drops back to 50.
    RectOf(panel).anchoredPosition = home + Vec2(0, kOpenRise);
    TweenHandle move = Tween::MoveAnchored(panel, home, kOpenMoveSeconds).SetEase(Ease::OutBack);
    TweenHandle alpha = FadeGroup(viewGroup, 0.5f, 1.f, kOpenFadeSeconds);
    if (fade) *fade = alpha;
    return move;
}

TweenHandle PopupUtility::PlayBaseCloseAnimation(GameObject* panel, UIGroup* viewGroup) {
    if (!panel) return {};
    Vec2 from = RectOf(panel).anchoredPosition;
    if (AccessOptions::ReducedMotion()) {
        TweenHandle still = Tween::MoveAnchored(panel, from, kReducedFadeSeconds);
        // Fading from the current alpha avoids a jump: a group at 0.7 goes from 0.7 to 0.
        if (viewGroup) FadeGroup(viewGroup, ViewGroupAlpha(viewGroup), 0.f, kReducedFadeSeconds);
        return still;
    }
    TweenHandle move =
        Tween::MoveAnchored(panel, from + Vec2(0, kCloseRise), kCloseMoveSeconds).SetEase(Ease::InBack);
    if (viewGroup)
        FadeGroup(viewGroup, ViewGroupAlpha(viewGroup), 0.f, kCloseFadeSeconds).SetEase(Ease::InCubic);
    return move;
}

void PopupUtility::ExecuteAction(std::function<void()> action, float delayTime, Component* host) {
    // Without a host there is no routine to run on, and the action is dropped.
    if (host) host->StartRoutine(RunAfter(delayTime, std::move(action)));
}

TweenHandle PopupAnimationUtility::AnimateScale(GameObject* buttonNode, Ease ease, float startScale,
                                                float targetScale, float duration, float delayTime,
                                                bool doKill) {
    if (!buttonNode) return {};
    // Must come before the new tween is made on this node, or it would be killed as well.
    if (doKill) Tween::KillAll(buttonNode);
    // Reduced motion: the node stands at its end size at once; the tween still runs its time, so
    // whatever waits for its completion waits as long.
    if (AccessOptions::ReducedMotion()) startScale = targetScale;
    // Set before any delay runs: with start 0 and a delay of 0.2 s, the node waits at scale 0.
    buttonNode->transform.localScale = {startScale, startScale};
    TweenHandle t = Tween::Scale(buttonNode, targetScale, duration).SetEase(ease);
    if (delayTime > 0) t.SetDelay(delayTime);
    return t;
}

TweenHandle PopupAnimationUtility::AnimadeAlpha(UIGroup* viewGroup, Ease ease, float sourceAlpha,
                                                float targetAlpha, float duration, float delayTime,
                                                bool doKill) {
    if (!viewGroup) return {};
    if (doKill && ViewGroupObject(viewGroup)) Tween::KillAll(ViewGroupObject(viewGroup));
    // The source alpha likewise applies during the delay. Reduced motion changes nothing here,
    // since a fade moves nothing.
    TweenHandle t = FadeGroup(viewGroup, sourceAlpha, targetAlpha, duration).SetEase(ease);
    if (delayTime > 0) t.SetDelay(delayTime);
    return t;
}

}  // namespace pf
