#pragma once
#include <vector>

#include "engine/object.h"

namespace pf {

class SpriteRenderer;

// A little burst played every time its object is shown: each child piece flies out from the centre
// along its own direction, grows or shrinks and fades. The pieces are made once by the template.
class TileBurstParticles : public Component {
  public:
    struct Piece {
        SpriteRenderer* renderer = nullptr;
        Vec2 direction{};  // world units travelled over the burst
        float startScale = 1;
        float endScale = 0;
        float spin = 0;  // degrees over the burst
        float delay = 0;
        float duration = 0.5f;
    };
    std::vector<Piece> pieces;

    void OnEnable() override;
};

}  // namespace pf
