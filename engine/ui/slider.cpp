#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"

namespace pf {

bool Slider::IsInteractable() const { return interactable && UIGroup::InteractableAt(gameObject()); }

void Slider::SetValue(float v, bool notify) {
    const int n = std::max(1, steps);
    v = std::round(std::clamp(v, 0.f, 1.f) * float(n)) / float(n);
    const bool changed = v != value;
    value = v;
    Show();
    if (changed && notify) onValueChanged.Invoke();
}

void Slider::Step(int direction) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    SetValue(value + float(direction) / float(std::max(1, steps)), true);
    onValueCommitted.Invoke();
}

void Slider::OnPointerDown() {
    if (!IsInteractable()) return;
    dragging = true;
    Follow();
}

void Slider::OnPointerUp() {
    if (!dragging) return;
    Follow();
    dragging = false;
    onValueCommitted.Invoke();
}

void Slider::Update() {
    // The press stays with the slider while the pointer leaves it sideways, as a finger drags past
    // the end of a track.
    if (!dragging) return;
    if (Input::GetMouseButton(0)) {
        Follow();
        return;
    }
    // A release that never reached the slider (the window lost the pointer) still ends the drag.
    dragging = false;
    onValueCommitted.Invoke();
}

void Slider::OnDisable() {
    if (!dragging) return;
    dragging = false;
    onValueCommitted.Invoke();
}

void Slider::Follow() {
    Vec2 local;
    const RectTransform* rect = gameObject()->Rect();
    if (!rect || !UILayout::ScreenToLocal(gameObject(), Input::PointerPosition(), local)) return;
    const float width = rect->sizeDelta.x;
    if (width <= 0) return;
    // Local space has its origin at the pivot; the track runs over the rectangle's width.
    const float left = -rect->pivot.x * width;
    SetValue((local.x - left) / width, true);
}

void Slider::Show() {
    if (Image* f = fill.Get()) f->SetFillAmount(value);
    if (GameObject* k = knob.Get()) {
        // The knob stays inside the track: its centre runs over the width less its own.
        if (const RectTransform* rect = gameObject()->Rect()) {
            RectTransform& kr = k->EnsureRect();
            kr.anchoredPosition.x = (value - 0.5f) * std::max(0.f, rect->sizeDelta.x - kr.sizeDelta.x);
        }
    }
}

}  // namespace pf
