/*
 * Runs the tutorial hand as one endless tween sequence between two points. SetAnimatePosition
 * replaces any running sequence, whose press steps call RingPulse as they complete; Stop hides the
 * hand and ends the loop.
 */
#include "gameplay/hand_controller.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"

namespace pf {

// Points 7 units apart take 0.7 s; 2 units are held at 0.5 s and 30 units at 1 s.
float HandController::SlideDuration(Vec3 a, Vec3 b) { return std::clamp((b - a).Length() / 10.f, 0.5f, 1.f); }

void HandController::SetAnimatePosition(Vec3 positionA, Vec3 positionB) {
    if (!handNode) return;
    // An older loop left running would keep moving the same node towards its own points.
    sequence.Kill();
    handNode->SetActive(true);
    // Transparent until the first press completes, so the ring does not show before it.
    if (ringPictureRenderer) ringPictureRenderer->SetColor({1, 1, 1, 0});
    handNode->transform.SetPosition(positionA);
    handNode->transform.localScale = {1, 1};

    const float slide = SlideDuration(positionA, positionB);
    Handle<HandController> self(this);
    auto pulse = [self] {
        if (HandController* h = self.Get()) h->RingPulse();
    };
    sequence = Sequence::Create(handNode);
    sequence.Append(Tween::Scale(handNode, kPressScale, kPressTime).OnComplete(pulse))
        .Append(Tween::Scale(handNode, 1.f, kPressTime))
        .Append(Tween::Move(handNode, positionB, slide))
        .Append(Tween::Scale(handNode, kPressScale, kPressTime).OnComplete(pulse))
        .Append(Tween::Scale(handNode, 1.f, kPressTime))
        .AppendInterval(kPauseBeforeReturn)
        .Append(Tween::Move(handNode, positionA, slide))
        .SetLoops(-1, LoopType::Restart);
}

void HandController::RingPulse() {
    if (!ringPictureRenderer || !handNode) return;
    GameObject* ring = ringPictureRenderer->gameObject();
    ring->transform.SetPosition(handNode->transform.Position());
    // Each pulse starts small and opaque again. Within one loop, pulses start at least 1.2 s apart
    // (0.35 release, 0.5 slide, 0.35 press), so the 0.4 s fade ends before the next.
    ring->transform.localScale = {0.2f, 0.2f};
    ringPictureRenderer->SetColor(Color::White());
    Tween::Scale(ring, 0.5f, kRingTime);
    Handle<SpriteRenderer> r(ringPictureRenderer);
    Tween::To<float>(
        ring, [r] { return r ? r->Alpha() : 0.f; },
        [r](float a) {
            if (SpriteRenderer* s = r.Get()) s->SetAlpha(a);
        },
        0.f, kRingTime);
}

void HandController::Stop() {
    if (handNode) handNode->SetActive(false);
    if (sequence.IsActive()) sequence.Kill();
    sequence = Sequence();
}

}  // namespace pf
