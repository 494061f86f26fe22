#pragma once
#include "engine/math.h"
#include "engine/pointer_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace pf {

// A clickable UI element. A tap (press and release on it) raises `onClick` when the button is
// interactable and every UIGroup above it is. The button needs a raycast-target graphic on its object
// or below it (usually an Image) to be hit. While pressed, its object is scaled by `pressedScale`
// (1 turns that off) and `targetGraphic`, when set, is tinted (its `tint`, a multiplier on its colour)
// with `pressedColor`; a button that is not interactable shows `disabledColor` on it.
class Button : public Component, public IPointerHandler {
public:
    UIEvent onClick;
    bool interactable = true;
    float pressedScale = 0.92f;
    Handle<Graphic> targetGraphic;  // a handle: the graphic may be destroyed before the button
    Color normalColor = Color::White();
    Color pressedColor = Color{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = Color{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    // Raises onClick as a tap would (when interactable).
    void Press();

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Release();
    bool pressed = false;
    Vec2 restScale{1, 1};
};

}  // namespace pf
