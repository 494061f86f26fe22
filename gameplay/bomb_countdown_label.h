#pragma once
#include <memory>
#include <vector>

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

    void LateUpdate() override;
    int Shown() const { return shown; }

  private:
    int shown = -1;
};

}  // namespace pf
