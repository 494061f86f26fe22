#pragma once
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

// The balance toast shown after a reported ad: it pops in, and 3 s after it first appeared it removes
// its own object.
class UIElement_PopUpBalance : public Component {
public:
    float lifetime = 3;
    void Start() override;
    // Its animation: a quick pop and fade in (again, when shown while still up).
    void Play();

private:
    Routine Expire();
};

// The 20-minute invitation: pops in when shown, hides when closed. A level in play holds while it is
// up, as it does under any dialog: its clock and bombs must not run out behind a cover that takes taps.
class UIElement_PopUp20Minutes : public Component {
public:
    void Play();
    void Close();
    void OnDisable() override;

private:
    bool pausedPlay = false;
};

}  // namespace pf
