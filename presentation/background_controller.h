#pragma once
#include <memory>

#include "engine/object.h"
#include "presentation/theme_pool.h"

namespace pf {

// Shows the player's current theme on the play scene's background sprite.
class BackgroundController : public Component {
  public:
    std::shared_ptr<ThemePool> themePool;

    // The live controller, or null.
    static BackgroundController* current;

    // Puts the current theme's background on this object's sprite renderer. A saved id the pool does
    // not know (an old or edited save) shows the pool's first theme instead of nothing.
    void UpdateBackGroundSprite();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace pf
