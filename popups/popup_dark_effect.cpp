/*
 * Fades a full-screen image between two colours, keeping one tween handle so that a new switch
 * replaces the fade in progress.
 */
#include "popups/popup_dark_effect.h"

#include "engine/ui/raw_image.h"

namespace pf {

void PopupDarkEffect::SetActive(bool flag) {
    if (!image) return;
    RawImage* target = image;
    GameObject* node = image->gameObject();
    fade.Kill();
    if (flag) {
        node->SetActive(true);
        // Starts from the image's present colour, so reversing a half-finished fade does not jump.
        fade = Tween::To(
            node, [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); },
            enabledColor, enabledDuration);
        return;
    }
    // A SetActive(true) before this ends kills it, so the image then stays on.
    fade = Tween::To(
               node, [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); },
               disabledColor, disabledDuration)
               .OnComplete([node] { node->SetActive(false); });
}

void PopupDarkEffect::SetActiveImmediately(bool flag) {
    if (!image) return;
    // A fade still running would overwrite the colour set here.
    fade.Kill();
    image->SetColor(flag ? enabledColor : disabledColor);
}

// Stays true during a fade-out, because the node is hidden only when that ends.
bool PopupDarkEffect::IsActive() const {
    return image && image->gameObject()->ActiveSelf();
}

}  // namespace pf
