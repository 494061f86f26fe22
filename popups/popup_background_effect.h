#pragma once
#include "engine/object.h"

namespace pf {

// The layer drawn behind the popups while one is shown. The popup system only switches it.
class PopupBackgroundEffect : public Component {
public:
    float enabledDuration = 0.25f;
    float disabledDuration = 0.25f;

    virtual void SetActive(bool flag) = 0;
    virtual void SetActiveImmediately(bool flag) = 0;
    virtual bool IsActive() const = 0;
};

}  // namespace pf
