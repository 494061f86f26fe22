#include "popups/blocking_image.h"

namespace pf {

void BlockingImage::OnPointerDown() {
    // A copy: the action may close the popup, which re-places the blocker and replaces the action.
    if (auto action = PointerDownAction) action();
}

}  // namespace pf
