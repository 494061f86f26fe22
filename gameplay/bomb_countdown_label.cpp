#include "gameplay/bomb_countdown_label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/bomb_controller.h"

namespace pf {

void BombCountdownLabel::KeepReadable() {
    Camera* camera = Camera::Main();
    if (!camera || !digits[0]) return;
    Transform& t = transform();
    if (!baseKnown) {
        baseKnown = true;
        baseScale = {t.localScale.x, t.localScale.y};
    }
    // Pixels per world unit now (the camera fit changes with the window and the board).
    const float perUnit = std::fabs(camera->WorldToScreenPoint({0, 1, 0}).y - camera->WorldToScreenPoint({0, 0, 0}).y);
    GameObject* up = gameObject()->Parent();
    const float parent = up ? std::fabs(up->transform.LossyScale().y) : 1.f;
    const float digitScale = shown >= 10 ? 0.7f : 1.f;
    const float atBase = digits[0]->WorldSize().y * digitScale * std::fabs(baseScale.y) * parent * perUnit;
    if (atBase <= 0) return;
    const float grow = std::max(1.f, minDigitPixels / atBase);
    digitPixels = atBase * grow;
    const Vec2 want = baseScale * grow;
    // Written only when it changes: a still board must stay a still frame.
    if (t.localScale.x != want.x || t.localScale.y != want.y) t.localScale = want;
}

void BombCountdownLabel::LateUpdate() {
    if (!bomb || !digitRenderer || digits.empty()) return;
    UpdateDigits();
    KeepReadable();
}

void BombCountdownLabel::UpdateDigits() {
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
