#pragma once
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

// The cookie notice: a short privacy note with a link to the privacy policy, an accept button that
// reveals the continue button, and continue, which records the "cookie" preference and closes it.
class UI_Cookie : public Component {
public:
    GameObject* buttonContinue = nullptr;

    // Shows the notice. Where no such notice is needed (the device's region is the US) and it has
    // never been handled, it closes itself.
    void Init();
    void OnClickAccept();
    void OnClickContinue();
    void OnClickPP();

private:
    Routine ContinueRoutine();
    bool continuing = false;
};

}  // namespace pf
