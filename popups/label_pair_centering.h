#pragma once
#include "engine/object.h"

namespace pf {

class Text;

// Keeps two labels that read as one ("42" and "/ 2400") centred together on `centreX` (canvas units
// of their parent) whatever the first one says: the first ends where the second begins. The first
// label's text changes while a count animates, so this runs every frame the labels are shown.
class LabelPairCentering : public Component {
  public:
    Text* first = nullptr;
    Text* second = nullptr;
    float centreX = 0;

    void LateUpdate() override;
};

}  // namespace pf
