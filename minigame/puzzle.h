#pragma once
#include <array>
#include <memory>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/render/texture.h"

namespace pf {

class NumberBox;

// Lays out a 4 x 4 grid of numbered boxes, 1 to 16 from the top row down, each with its picture.
class Puzzle : public Component {
  public:
    Handle<GameObject> parent;                                // authored container
    Prefab boxTemplate;                                       // authored: an object with a NumberBox
    std::array<std::array<Handle<NumberBox>, 4>, 4> boxes{};  // made empty; nothing fills it
    std::array<std::shared_ptr<Sprite>, 16> sprites{};        // authored pictures, box 1 first

    void Start() override;
};

}  // namespace pf
