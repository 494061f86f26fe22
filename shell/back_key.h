#pragma once
#include <functional>

#include "engine/object.h"

namespace pf {

// Esc, the desktop's back key (the phone's back button): it answers the top popup as a tap beside it
// would (the pause popup continues play, a dialog with nothing to do beside it stays), and with no
// popup up it runs the scene's own back step (pause play, leave the puzzle for home). While a text
// field is being edited, Esc belongs to the field.
class BackKey : public Component {
  public:
    std::function<void()> onBack;  // the scene's back step when no popup is up (authored)

    void Update() override;
    // What one press of the key does (the key's handler; tests call it too).
    void Press();
};

}  // namespace pf
