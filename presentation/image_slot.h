#pragma once
#include <memory>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"

namespace pf {

class Image;

// Fits a picture inside a user-interface box without distorting it: as large as fits with its own
// proportions, times `ratio`.
class ImageSlot : public Component {
  public:
    float ratio = 1;
    Image* image = nullptr;

    // Shows the picture, or hides the image when there is none.
    virtual void SetSprite(std::shared_ptr<Sprite> sprite);
    // Fits the picture inside the slot's own rectangle.
    virtual void FitSize();
    virtual void FitSize(Vec2 size);

    // The fitted size of a picture of `native` size inside `box` (before `ratio`).
    static Vec2 Fit(Vec2 native, Vec2 box);
};

}  // namespace pf
