/*
 * Shows or hides a picture and sizes it to the largest undistorted fit in a box; FitSize reads the
 * sprite already on the image, so set the picture first.
 */
#include "presentation/image_slot.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"

namespace pf {

Vec2 ImageSlot::Fit(Vec2 native, Vec2 box) {
    if (native.x <= 0 || native.y <= 0) return {0, 0};
    const float a = box.x * native.y / native.x;  // height at full box width
    // A 200 x 100 picture in a 100 x 40 box has a = 50, too tall, so it becomes 80 x 40; a 100 x
    // 60 box gives 100 x 50.
    if (box.y < a) return {box.x * box.y / a, box.y};
    return {box.x, a};
}

void ImageSlot::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (!image) return;
    if (sprite) {
        image->SetSprite(std::move(sprite));
        image->gameObject()->SetActive(true);
    } else {
        image->SetSprite(nullptr);
        image->gameObject()->SetActive(false);
    }
}

void ImageSlot::FitSize() {
    Vec2 size{};
    Affine2 toScreen;
    Rect rect;
    // The laid-out rectangle is preferred, then sizeDelta; with neither, the size stays zero.
    if (UILayout::Locate(gameObject(), toScreen, rect)) {
        size = {rect.w, rect.h};
    } else if (const RectTransform* rt = gameObject()->Rect()) {
        size = rt->sizeDelta;
    }
    FitSize(size);
}

void ImageSlot::FitSize(Vec2 size) {
    if (!image || !image->sprite) return;
    Vec2 fitted = Fit(image->sprite->PixelSize(), size) * ratio;
    image->gameObject()->EnsureRect().sizeDelta = fitted;
}

}  // namespace pf
