#pragma once
#include <functional>

#include "engine/object.h"

namespace pf {

// A layer that answers the back key itself: a menu, a cover or a dialog that lives outside the popup
// system. The key taps `button` (its close control, its "tap anywhere" cover) as a finger would; a layer
// without one keeps the key, so it never reaches what lies beneath (a dialog that waits for an answer).
class BackTarget : public Component {
  public:
    GameObject* button = nullptr;  // authored; none keeps the key
};

// Esc, the desktop's back key (the phone's back button), and a controller's B: it answers only the
// topmost layer on screen. That is the highest active BackTarget or the popup system, whichever draws
// above the other; the top popup is answered as a tap beside it would be (the pause popup continues
// play, a dialog with nothing to do beside it stays). With neither up it runs the scene's own back
// step (the pause button's tap, leaving the puzzle for home). A controller's Start runs `onPause`.
// While a text field is being edited, the keys belong to the field.
class BackKey : public Component {
  public:
    std::function<void()> onBack;   // the scene's back step when no layer is up (authored)
    std::function<void()> onPause;  // the scene's pause (authored; none where the scene has no pause)

    void Update() override;
    // What one press of the key does (the key's handler; tests call it too).
    void Press();
};

}  // namespace pf
