#pragma once
#include <string>

#include "presentation/art/pixel_canvas.h"

namespace pf {

// Colour emoji drawn from the system's Noto Color Emoji font into plain pixels. The font carries one
// bitmap size (about 136 px), so pictures are rendered once at that size and area-averaged down, which
// keeps them crisp at tile size. Works without a window or renderer.
class EmojiPictures {
  public:
    // The emoji `utf8` as a `size` x `size` picture, centred with its proportions kept. An empty
    // image when the font is missing or the glyph cannot be drawn (logged once per cause).
    static ArgbImage Render(const std::string& utf8, int size);
    // True when the emoji font could be opened.
    static bool Available();
};

}  // namespace pf
