#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace pf {

// The fonts of the game, opened on first use (SDL_ttf needs no video driver, so this works headless):
// DejaVu Sans and DejaVu Sans Bold for text, Noto Color Emoji for pictures. Looked up under the
// resource root's "fonts/" first, then in the system font folders. Missing fonts are logged once and
// give null.
class Fonts {
public:
    enum class Face { Regular, Bold, Emoji };
    static TTF_Font* Get(Face face, int pixelSize);
    // The one bitmap size of the colour emoji font.
    static constexpr int kEmojiBitmapSize = 109;
};

// Rendered text strings, white on transparent (the drawing tints them), kept while they are used:
// an entry not drawn for a few seconds of frames is dropped.
class TextCache {
public:
    struct Key {
        std::string text;
        int pixelSize;
        bool bold;
        int outline;  // pixels
        int wrap;     // pixels, 0 for no wrapping (lines still break at '\n')
        int align;    // of wrapped lines: 0 left, 1 centre, 2 right
        bool operator==(const Key&) const = default;
    };
    // Null when the font is missing or the text is empty.
    std::shared_ptr<Texture> Get(const Key& key, uint64_t frame);
    // Size in pixels of one line of text (no wrapping).
    static Vec2 Measure(const std::string& text, int pixelSize, bool bold);
    void Trim(uint64_t frame);
    std::size_t Count() const { return entries.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> entries;
};

// Colour emoji as pictures, for tile art and icons:
//   auto apple = EmojiArt::Render("🍎");          // the font's bitmap, 109 px high (cached)
//   auto small = EmojiArt::Render("🍎", 64);      // scaled (linear) to fit 64 px
// The textures have CPU pixels, so art generators can compose them, headless and without a renderer.
// Null (with an error log) when the font is missing or the glyph is not in it.
class EmojiArt {
public:
    static std::shared_ptr<Texture> Render(const std::string& emoji, int pixelSize = 0);
    // A sprite of it (pixelsPerUnit as given).
    static std::shared_ptr<Sprite> RenderSprite(const std::string& emoji, int pixelSize = 0,
                                                float pixelsPerUnit = 100);
    // Scales a texture's pixels (linear filtering) to a new size.
    static std::shared_ptr<Texture> Scale(const Texture& source, int width, int height);
};

}  // namespace pf
