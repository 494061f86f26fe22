#include "gameplay/bomb_countdown_label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "gameplay/bomb_controller.h"

namespace pf {

void BombCountdownLabel::LateUpdate() {
    if (!bomb || !digitRenderer || digits.empty()) return;
    // 4.2 s left reads "5": the number drops as each second runs out, and 0 only at the blast.
    const bool canShowTens = tensRenderer && digits.size() >= 10;
    const int most = canShowTens ? 99 : static_cast<int>(digits.size()) - 1;
    const int seconds = std::clamp(static_cast<int>(std::ceil(std::max(bomb->time, 0.f))), 0, most);
    if (seconds == shown) return;
    shown = seconds;
    const bool two = canShowTens && seconds >= 10;
    digitRenderer->SetSprite(digits[static_cast<std::size_t>(two ? seconds % 10 : seconds)]);
    if (tensRenderer) {
        tensRenderer->gameObject()->SetActive(two);
        if (two) tensRenderer->SetSprite(digits[static_cast<std::size_t>(seconds / 10)]);
    }
    // Two digits share the badge: each drawn smaller, side by side about its centre.
    const float k = two ? 0.7f : 1.f;
    const float half = two && digits[0] ? digits[0]->WorldSize().x * k * 0.45f : 0.f;
    Vec3 at = digitRenderer->transform().localPosition;
    digitRenderer->transform().localPosition = {half, at.y, at.z};
    digitRenderer->transform().localScale = {k, k};
    if (tensRenderer) {
        tensRenderer->transform().localPosition = {-half, at.y, at.z};
        tensRenderer->transform().localScale = {k, k};
    }
}

}  // namespace pf
