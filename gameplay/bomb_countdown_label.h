#pragma once
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class BombController;
class SpriteRenderer;
struct Sprite;

// The whole seconds a bomb has left, as a number on its tile: the ring alone shows a share of the
// time, and a share of five seconds is hard to read at a glance. It follows the bomb's own countdown.
class BombCountdownLabel : public Component {
  public:
    BombController* bomb = nullptr;
    SpriteRenderer* digitRenderer = nullptr;
    // The tens of a countdown of 10 s or more; without it, more than 9 seconds shows 9.
    SpriteRenderer* tensRenderer = nullptr;
    // digits[n] shows n (0 to 9).
    std::vector<std::shared_ptr<Sprite>> digits;
    // The least height of a digit on screen, in pixels. On a large board in a small window the tile is
    // small; the badge then grows beyond its corner rather than shrink its number below reading size.
    float minDigitPixels = 28;

    void LateUpdate() override;
    int Shown() const { return shown; }
    // A digit's height on screen as last drawn, in pixels (0 before the first frame with a camera).
    float DigitPixels() const { return digitPixels; }

  private:
    void UpdateDigits();
    void KeepReadable();
    int shown = -1;
    bool baseKnown = false;
    Vec2 baseScale{1, 1};
    float digitPixels = 0;
};

}  // namespace pf
