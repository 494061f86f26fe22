/*
 * Opens fonts and turns text and emoji into textures, keeping the results for reuse. Both text and
 * emoji get their font from Fonts::Get, which opens each face and size once. Text textures are
 * cached with the frame they were last used in, and old ones are dropped when the table grows
 * large. Emoji are rendered once at a fixed bitmap size, and other sizes are scaled from that
 * picture.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

const char* FileOf(Fonts::Face face) {
    switch (face) {
        case Fonts::Face::Regular: return "DejaVuSans.ttf";
        case Fonts::Face::Bold: return "DejaVuSans-Bold.ttf";
        case Fonts::Face::Emoji: return "NotoColorEmoji.ttf";
    }
    return "";
}

// Looks in the game's own fonts folder first, then in the usual system folders, and returns an
// empty string if the file is in none of them. The error_code overload makes an unreadable folder
// count as not found instead of throwing.
std::string FindFont(const char* file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path local = Resources::Root() / "fonts" / file;
    if (fs::exists(local, ec)) return local.string();
    static const char* kDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto",
                                  "/usr/share/fonts/dejavu",          "/usr/share/fonts/noto",
                                  "/usr/share/fonts/TTF",             "/usr/local/share/fonts"};
    for (const char* d : kDirs) {
        fs::path p = fs::path(d) / file;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

// Decodes the first UTF-8 character; bytes past the end read as 0. The lead byte's top bits give
// the length, so F0 9F 98 80 takes the four-byte path and yields 0x1F600.
uint32_t FirstCodepoint(const std::string& s) {
    if (s.empty()) return 0;
    auto b = [&](std::size_t i) { return i < s.size() ? uint32_t(uint8_t(s[i])) : 0u; };
    uint32_t c = b(0);
    if (c < 0x80) return c;
    if ((c >> 5) == 6) return ((c & 0x1f) << 6) | (b(1) & 0x3f);
    if ((c >> 4) == 14) return ((c & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
    return ((c & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
}

}  // namespace

TTF_Font* Fonts::Get(Face face, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        static bool logged = false;
        if (!logged) Log::Error("fonts: cannot start SDL_ttf: " + std::string(TTF_GetError()));
        logged = true;
        return nullptr;
    }
    // Emoji requests share one open font whatever size is asked for.
    if (face == Face::Emoji) pixelSize = kEmojiBitmapSize;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Fonts stay open for the life of the program (labels of any size come and go); the table is
    // never destroyed so they stay reachable and are not reported as leaks at exit.
    static auto* openFonts = new std::map<std::pair<int, int>, TTF_Font*>;
    auto& open = *openFonts;
    static bool missing[3] = {};
    auto key = std::make_pair(int(face), pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    // One failure at any size marks the whole face as missing, so the disk search and the error
    // are not repeated for every label. Sizes already open are still found by the lookup above.
    if (missing[int(face)]) return nullptr;
    std::string path = FindFont(FileOf(face));
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        missing[int(face)] = true;
        Log::Error(std::string("fonts: cannot open ") + FileOf(face) +
                   (path.empty() ? std::string(" (not found)") : ": " + std::string(TTF_GetError())));
        return nullptr;
    }
    open[key] = f;
    return f;
}

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::size_t(k.pixelSize));
    mix(std::size_t(k.bold));
    mix(std::size_t(k.outline));
    mix(std::size_t(k.wrap));
    mix(std::size_t(k.align));
    return h;
}

std::shared_ptr<Texture> TextCache::Get(const Key& key, uint64_t frame) {
    if (key.text.empty()) return nullptr;
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    TTF_Font* font = Fonts::Get(key.bold ? Fonts::Face::Bold : Fonts::Face::Regular, key.pixelSize);
    if (!font) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    // The font object is shared by every user of this face and size, so the outline must be set
    // back to 0 after rendering, or it would carry over into Measure.
    TTF_SetFontOutline(font, std::max(0, key.outline));
    SDL_Surface* s = nullptr;
    // The plain renderer draws a single line, so text with a line break takes the wrapped one even
    // when wrap is 0, which then breaks only at the newlines.
    bool multiLine = key.wrap > 0 || key.text.find('\n') != std::string::npos;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, key.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, uint32_t(std::max(0, key.wrap)));
    } else {
        s = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    }
    TTF_SetFontOutline(font, 0);
    if (!s) {
        Log::Error("text: cannot render \"" + key.text + "\": " + std::string(TTF_GetError()));
        return nullptr;
    }
    auto t = Texture::FromSurface(s);
    SDL_FreeSurface(s);
    entries[key] = {t, frame};
    // The entry just added carries the current frame, so it survives the trim. The table can still
    // exceed 512 when its entries are all recent.
    if (entries.size() > 512) Trim(frame);
    return t;
}

// Measures the text as a single line without outline; an empty text or a missing font gives a zero
// size.
Vec2 TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = Fonts::Get(bold ? Fonts::Face::Bold : Fonts::Face::Regular, pixelSize);
    if (!font || text.empty()) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {float(w), float(h)};
}

// Drops entries unused for more than 300 frames: one last used in frame 100 stays at 400 and goes
// at 401. Adding to lastUsed, not subtracting from frame, avoids unsigned wrap-around in the first
// 300 frames.
void TextCache::Trim(uint64_t frame) {
    // Labels that change every frame (a countdown) would otherwise pile up.
    std::erase_if(entries, [frame](const auto& kv) { return kv.second.lastUsed + 300 < frame; });
}

std::shared_ptr<Texture> EmojiArt::Scale(const Texture& source, int w, int h) {
    if (!source.Surface() || w <= 0 || h <= 0) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    if (!t->Surface()) return nullptr;
    if (SDL_SoftStretchLinear(source.Surface(), nullptr, t->Surface(), nullptr) != 0) {
        // Older SDL or odd formats: nearest neighbour still gives a usable picture.
        SDL_BlitScaled(source.Surface(), nullptr, t->Surface(), nullptr);
    }
    // The pixels were written straight into the surface, so the texture has to be told that they
    // changed.
    t->MarkDirty();
    return t;
}

// Size 0 in the cache key stands for the unscaled picture, which is what a pixelSize of zero or
// less returns. Other sizes are scaled from it and cached under their own key. Nothing is evicted
// here.
std::shared_ptr<Texture> EmojiArt::Render(const std::string& emoji, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Texture>> cache;
    auto key = std::make_pair(emoji, std::max(0, pixelSize));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Texture> base;
    if (auto it = cache.find({emoji, 0}); it != cache.end()) {
        base = it->second;
    } else {
        TTF_Font* font = Fonts::Get(Fonts::Face::Emoji, Fonts::kEmojiBitmapSize);
        if (!font) return nullptr;
        uint32_t cp = FirstCodepoint(emoji);
        // Only the first code point is checked, though the whole string is rendered.
        if (!cp || !TTF_GlyphIsProvided32(font, cp)) {
            Log::Error("emoji: no picture for \"" + emoji + "\"");
            return nullptr;
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            Log::Error("emoji: cannot render \"" + emoji + "\": " + std::string(TTF_GetError()));
            return nullptr;
        }
        base = Texture::FromSurface(s);
        SDL_FreeSurface(s);
        if (!base) return nullptr;
        cache[{emoji, 0}] = base;
    }
    if (pixelSize <= 0) return base;
    // Scales the longer side to pixelSize and keeps the proportions: 136 x 128 at 64 becomes 64 x
    // 60. The minimum of 1 keeps a very thin picture from rounding to nothing, which Scale would
    // refuse.
    float k = float(pixelSize) / float(std::max(base->Width(), base->Height()));
    auto scaled = Scale(*base, std::max(1, int(base->Width() * k + 0.5f)), std::max(1, int(base->Height() * k + 0.5f)));
    if (scaled) cache[key] = scaled;
    return scaled;
}

std::shared_ptr<Sprite> EmojiArt::RenderSprite(const std::string& emoji, int pixelSize, float ppu) {
    return Sprite::Create(Render(emoji, pixelSize), ppu);
}

}  // namespace pf
