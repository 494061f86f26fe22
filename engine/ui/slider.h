#pragma once
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace pf {

class Image;

// A horizontal slider over its rectangle: a press on it puts the value where the pointer is, and the
// value follows the pointer along the rectangle until the release. `value` runs from 0 (left edge)
// to 1 (right edge) in `steps` equal steps. `onValueChanged` is raised on every change while
// dragged; `onValueCommitted` once when the press ends (the moment to save). It takes presses by the
// same rule as a button: only while it and every UIGroup above it are interactable.
//
// `fill` (an image with a horizontal fill) and `knob` (a centred child whose anchored x runs over
// the rectangle's width less its own) show the value; either may be left out.
class Slider : public Component, public IPointerHandler {
public:
    float value = 1;
    int steps = 20;
    bool interactable = true;
    UIEvent onValueChanged;
    UIEvent onValueCommitted;
    Handle<Image> fill;
    Handle<GameObject> knob;

    bool IsInteractable() const;
    bool IsDragging() const { return dragging; }
    // Sets the value (snapped to the steps, clamped to 0 .. 1) and shows it; raises onValueChanged
    // when `notify` and the value changed.
    void SetValue(float v, bool notify);
    // One step up or down (the minus and plus buttons beside it), raising both events like a drag
    // that ends there.
    void Step(int direction);

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;
    void OnDisable() override;
    void Start() override { Show(); }

private:
    void Follow();
    void Show();
    bool dragging = false;
};

}  // namespace pf
