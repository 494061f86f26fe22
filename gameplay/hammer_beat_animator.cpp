/*
 * Turns strike time into a rotation and a squash of the object. Play rewinds the clock and sets
 * the first pose, Update advances it, and both write the pose through Apply, which depends on
 * nothing but the normalized time and the two angles.
 */
#include "gameplay/hammer_beat_animator.h"

#include <algorithm>

#include "engine/ease.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"

namespace pf {

void HammerBeatAnimator::Play(const std::string& state) {
    elapsed = 0;
    if (state != kStrikeState) {
        Log::Warning("HammerBeatAnimator: no state " + state);
        playing = false;
        finished = true;
        return;
    }
    playing = true;
    finished = false;
    Apply(0);
}

float HammerBeatAnimator::NormalizedTime() const {
    // Checked first because an unknown state leaves elapsed at 0, which would read as a strike
    // just begun.
    if (finished) return 1;
    return length > 0 ? elapsed / length : 1;
}

void HammerBeatAnimator::Update() {
    if (!playing) return;
    elapsed += Time::deltaTime();
    if (elapsed >= length) {
        elapsed = length;
        playing = false;
        finished = true;
    }
    Apply(length > 0 ? elapsed / length : 1);
}

void HammerBeatAnimator::Apply(float t) {
    // 0 .. 0.45 wind up, 0.45 .. 0.6 slam, 0.6 .. 1 settle; the head squashes at the hit.
    float angle, squash = 1;
    if (t < 0.45f) {
        angle = Lerp(0, windUpDegrees, EaseValue(Ease::OutQuad, t / 0.45f));
    } else if (t < 0.6f) {
        float k = (t - 0.45f) / 0.15f;
        angle = Lerp(windUpDegrees, slamDegrees, EaseValue(Ease::InQuad, k));
        squash = Lerp(1, 0.8f, k);
    } else {
        float k = (t - 0.6f) / 0.4f;
        angle = Lerp(slamDegrees, 0, EaseValue(Ease::OutBack, k));
        squash = Lerp(0.8f, 1, k);
    }
    transform().localRotation = angle;
    // Width grows by what height loses: at the hit, squash 0.8 gives a scale of 1.2 by 0.8.
    transform().localScale = {2.f - squash, squash};
}

}  // namespace pf
