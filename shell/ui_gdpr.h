#pragma once
#include "engine/object.h"

namespace pf {

// The privacy entry of the settings: a control that unfolds an arrow and the "Privacy choices"
// button, which shows the consent dialog again so the player can change their answer at any time.
class UI_GDPR : public Component {
public:
    GameObject* arrowGDPR = nullptr;   // default: the first child
    GameObject* buttonGDPR = nullptr;  // default: the second child

    void OnClickSettings();
    void OnClickGDPR();

private:
    void TakeChildren();
};

}  // namespace pf
