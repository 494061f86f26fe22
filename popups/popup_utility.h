#pragma once
#include <functional>

#include "engine/ease.h"
#include "engine/tween.h"

namespace pf {

class Component;
class GameObject;
class UIGroup;

// The base opening and closing movements every popup uses, and small helpers around popups.
class PopupUtility {
public:
    // The panel drops from 200 units above into place (0.25 s, OutBack) while the group fades from 0.5
    // to 1 (0.23 s). Returns the position tween: its completion ends the open animation.
    // `fade`, when given, receives the alpha tween.
    static TweenHandle PlayBaseOpenAnimation(GameObject* panel, UIGroup* viewGroup,
                                             TweenHandle* fade = nullptr);
    // The panel rises 450 units (0.325 s, InBack) while the group fades out (0.3 s, InCubic). Returns
    // the position tween. Both start from where the panel is, so an early close leaves from there.
    static TweenHandle PlayBaseCloseAnimation(GameObject* panel, UIGroup* viewGroup);
    // Runs `action` after `delayTime` seconds of game time on a routine of `host`.
    static void ExecuteAction(std::function<void()> action, float delayTime, Component* host);
    // Opens the message popup over the others and returns it for its text; null when none is authored.
    static class PopupMessage* ShowPopupMessage();

    static constexpr float kOpenRise = 200;
    static constexpr float kOpenMoveSeconds = 0.25f;
    static constexpr float kOpenFadeSeconds = 0.23f;
    static constexpr float kCloseRise = 450;
    static constexpr float kCloseMoveSeconds = 0.325f;
    static constexpr float kCloseFadeSeconds = 0.3f;
    // With reduced motion the panel neither drops nor rises: it fades in or out in place, this long.
    static constexpr float kReducedFadeSeconds = 0.15f;
};

class PopupAnimationUtility {
public:
    static TweenHandle AnimateScale(GameObject* buttonNode, Ease ease, float startScale, float targetScale,
                                    float duration, float delayTime, bool doKill);
    static TweenHandle AnimadeAlpha(UIGroup* viewGroup, Ease ease, float sourceAlpha, float targetAlpha,
                                    float duration, float delayTime, bool doKill);
};

}  // namespace pf
