#pragma once
#include "engine/math.h"
#include "engine/tween.h"
#include "popups/popup_background_effect.h"

namespace pf {

class RawImage;

// A full-screen image that fades to a dark tint behind the popups and back to clear.
class PopupDarkEffect : public PopupBackgroundEffect {
public:
    RawImage* image = nullptr;
    Color enabledColor{0, 0, 0, 0.647f};
    Color disabledColor{0, 0, 0, 0};

    void SetActive(bool flag) override;
    void SetActiveImmediately(bool flag) override;
    bool IsActive() const override;

private:
    TweenHandle fade;
};

}  // namespace pf
