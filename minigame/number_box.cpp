/*
 * Gives a box its number and picture and places it, using the cell coordinates directly as its
 * local position.
 */
#include "minigame/number_box.h"

#include "engine/render/sprite_renderer.h"

namespace pf {

void NumberBox::Init(int i, int j, int boxIndex, std::shared_ptr<Sprite> picture) {
    index = boxIndex;
    // Without a SpriteRenderer the picture is dropped, but number and position are still set.
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetSprite(std::move(picture));
    UpdatePosition(i, j);
}

void NumberBox::UpdatePosition(int i, int j) {
    x = i;
    y = j;
    transform().localPosition = {static_cast<float>(i), static_cast<float>(j), 0};
}

}  // namespace pf
