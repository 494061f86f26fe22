#include "gameplay/bomb_countdown_label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "gameplay/bomb_controller.h"

namespace pf {

void BombCountdownLabel::LateUpdate() {
    if (!bomb || !digitRenderer || digits.empty()) return;
    // 4.2 s left reads "5": the number drops as each second runs out, and 0 only at the blast.
    const int seconds = std::clamp(static_cast<int>(std::ceil(std::max(bomb->time, 0.f))), 0,
                                   static_cast<int>(digits.size()) - 1);
    if (seconds == shown) return;
    shown = seconds;
    digitRenderer->SetSprite(digits[static_cast<std::size_t>(seconds)]);
}

}  // namespace pf
