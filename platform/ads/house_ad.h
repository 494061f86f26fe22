#pragma once
#include <string>

#include "engine/math.h"

namespace pf {

// One of our own full-screen creatives, shown by the local ad network in place of a third-party ad.
struct HouseAdCreative {
    std::string emoji;     // the big picture in the middle
    std::string title;     // white bold headline
    std::string subtitle;  // one short line under it
    Color top{};           // panel gradient, top to bottom
    Color bottom{};
    Color accent{};        // close button and progress bar
};

}  // namespace pf
