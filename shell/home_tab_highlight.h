#pragma once
#include <vector>

#include "engine/object.h"

namespace pf {

class Image;

// Shows which view of the home screen's tab bar is up: the daily bonus, home (no tab view over the
// screen) or the themes. The tab of the current view gets its lit backing and a full-strength icon,
// the others are dimmed. It follows the popup on top, whoever opened it, so it never disagrees with
// what the player sees.
class HomeTabHighlight : public Component {
  public:
    static constexpr int kDaily = 0, kHome = 1, kTheme = 2;

    std::vector<Image*> backings;  // per tab, shown behind the current one
    std::vector<Image*> icons;     // per tab

    int Current() const { return current; }
    void LateUpdate() override;

  private:
    void Apply();
    int current = -1;
};

}  // namespace pf
