#pragma once
#include <functional>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace pf {

class Canvas;
class UIGroup;

// The first level with a visible clock: a dim overlay with a bobbing hand points at the time display,
// which is lifted above the overlay, until the player taps. The clock is not held: on a first visit it
// waits for the first tile selection anyway, and after a restart from the pause popup it runs beneath.
class TutorialLevel3 : public Component {
public:
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kBobHeight = 10.f;

    Canvas* timeCanvas = nullptr;
    UIGroup* overlayGroup = nullptr;
    std::function<float(float)> handMoveCurve;  // easing of one bob; null: ease in and out
    float handMoveDuration = 1;
    GameObject* handNode = nullptr;  // a UI element
    int targetSortingOrder = 600;
    int timeCanvasSortingOrder = 0;
    bool canContinue = false;

    void Play();
    // A tap on the overlay: dismisses it once it has fully appeared.
    void Continue();
    void Finish();
    bool Showing() const { return gameObject()->ActiveInHierarchy(); }

private:
    Routine Appear();
    bool restRemembered = false;
    Vec2 handRest{};
};

}  // namespace pf
