#pragma once
#include <memory>

#include "engine/object.h"
#include "engine/render/texture.h"

namespace pf {

// One numbered box of the 4 x 4 box grid: its number, its cell and its picture (shown by the box's
// SpriteRenderer).
class NumberBox : public Component {
  public:
    int index = 0;
    int x = 0, y = 0;

    void Init(int i, int j, int boxIndex, std::shared_ptr<Sprite> picture);
    void UpdatePosition(int i, int j);
};

}  // namespace pf
