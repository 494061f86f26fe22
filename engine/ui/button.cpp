/*
 * Turns pointer events into a press effect and a click: down and release change the scale at once,
 * while LateUpdate derives the tint from the current state.
 */
#include "engine/ui/button.h"

#include "engine/ui/ui_group.h"

namespace pf {

bool Button::IsInteractable() const { return interactable && UIGroup::InteractableAt(gameObject()); }

void Button::Press() {
    if (IsInteractable() && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown() {
    // A repeated press must not save the already shrunken scale as restScale.
    if (!IsInteractable() || pressed) return;
    pressed = true;
    restScale = transform().localScale;
    transform().localScale = restScale * pressedScale;
}

void Button::Release() {
    if (!pressed) return;
    pressed = false;
    transform().localScale = restScale;
}

void Button::OnPointerUp() { Release(); }

void Button::OnPointerClick() { Press(); }

// A button disabled mid-press gets its scale back here instead of staying shrunken.
void Button::OnDisable() { Release(); }

void Button::LateUpdate() {
    Graphic* target = targetGraphic.Get();
    if (!target) return;
    bool on = IsInteractable();
    target->tint = !on ? disabledColor : pressed ? pressedColor : normalColor;
}

}  // namespace pf
