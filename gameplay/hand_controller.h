#pragma once
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace pf {

class SpriteRenderer;

// The pointing hand of the first tutorial: it presses on one tile, slides to the other, presses there
// and slides back, over and over, with a ring pulsing under each press.
class HandController : public Component {
public:
    static constexpr float kPressScale = 0.9f;
    static constexpr float kPressTime = 0.35f;
    static constexpr float kPauseBeforeReturn = 0.25f;
    static constexpr float kRingTime = 0.4f;

    GameObject* handNode = nullptr;
    SpriteRenderer* ringPictureRenderer = nullptr;
    Sequence sequence;

    // The slide between the two points takes a tenth of their distance in seconds, within 0.5 to 1 s.
    static float SlideDuration(Vec3 a, Vec3 b);

    void SetAnimatePosition(Vec3 positionA, Vec3 positionB);
    void Stop();

private:
    void RingPulse();
};

}  // namespace pf
