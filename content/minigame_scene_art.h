#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// A picture as 32-bit pixels packed 0xAARRGGBB, row-major, top row first (what Texture::FromPixels takes).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// The three colours of a puzzle picture's diagonal gradient (RGB): top left, middle, bottom right.
struct PuzzlePalette {
    uint32_t topLeft = 0xFFDE73;   // sunny yellow
    uint32_t middle = 0xFF85A8;    // pink
    uint32_t bottomRight = 0x7385FF;  // periwinkle
};

// The sliding puzzle's picture: a diagonal gradient with a sunburst, a ring of dots and the motif
// (an emoji) large in the middle, so every piece shows something of its own. `motif` may be empty.
PixelImage DrawPuzzlePicture(int size, const PixelImage& motif, const PuzzlePalette& palette = {});

// The picture with the gutters of an n x n grid cut away: each cell keeps its part of the picture with
// rounded corners and a light rim, so the cells can be drawn as separate pieces from one texture.
PixelImage CutIntoPieces(const PixelImage& picture, int n);

// A rounded panel with a soft drop shadow below it, anti-aliased, for use as a nine-slice (border =
// radius + shadow on each side). `radius` and `shadow` are in pixels of the image.
PixelImage DrawRoundedPanel(int width, int height, int radius, uint32_t fill, int shadow);

// The emoji at the colour emoji font's one bitmap size (the caller scales it). Empty when the font is
// missing: the picture then goes without its motif.
PixelImage RenderEmoji(const std::string& utf8);

}  // namespace pf
