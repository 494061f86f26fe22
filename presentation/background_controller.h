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
    // The picture drawn for the window's shape: a landscape window gets the theme's wide picture, so
    // the fit covers it without magnifying a thin band of the portrait one.
    void UpdateBackGroundSprite();
    bool ShowsWide() const { return shownWide; }

    void Start() override;
    // Before the fits of LateUpdate, so a turn of the window is fitted with the picture for its shape.
    void Update() override;
    void OnDestroy() override;

  private:
    static bool WindowIsWide();
    bool shownWide = false;
};

}  // namespace pf
