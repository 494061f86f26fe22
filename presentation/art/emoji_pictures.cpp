/*
 * Turns an emoji string into a square picture in plain memory by way of SDL_ttf. The font is
 * opened on the first request and kept in one function-local object, which both the availability
 * check and the drawing go through. Drawing passes from an SDL surface to a pixel copy, then to a
 * crop, a centred square and the scaled result. A failure on the way gives an empty image.
 */
#include "presentation/art/emoji_pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/log.h"

namespace pf {

namespace {

// Standard install locations of the font on Linux desktops; PF_EMOJI_FONT overrides them.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",
    "/usr/local/share/fonts/NotoColorEmoji.ttf",
};

struct EmojiFont {
    TTF_Font* font = nullptr;
    bool tried = false;

    // Sets `tried` before anything that can fail, so a missing font is searched for and logged
    // once and later calls return the same null.
    TTF_Font* Get() {
        if (tried) return font;
        tried = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Error(std::string("Emoji font: SDL_ttf failed to start: ") + TTF_GetError());
            return nullptr;
        }
        std::string path;
        // A path from the environment is taken without an existence check and ends the loop below
        // at once, so a wrong one fails in TTF_OpenFont and does not fall back to the list.
        if (const char* env = std::getenv("PF_EMOJI_FONT"); env && *env) path = env;
        for (const char* c : kFontCandidates) {
            if (!path.empty()) break;
            std::error_code ec;
            if (std::filesystem::exists(c, ec)) path = c;
        }
        if (path.empty()) {
            Log::Error("Emoji font: NotoColorEmoji.ttf not found; tile pictures will be blank");
            return nullptr;
        }
        // The bitmap font has one strike; any size request selects it.
        font = TTF_OpenFont(path.c_str(), 109);
        if (!font) Log::Error("Emoji font: cannot open " + path + ": " + TTF_GetError());
        return font;
    }
};

EmojiFont& Font() {
    static EmojiFont f;
    return f;
}

}  // namespace

bool EmojiPictures::Available() {
    return Font().Get() != nullptr;
}

ArgbImage EmojiPictures::Render(const std::string& utf8, int size) {
    TTF_Font* font = Font().Get();
    if (!font || size <= 0) return {};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) {
        Log::Warning("Emoji picture not drawn for \"" + utf8 + "\": " + TTF_GetError());
        return {};
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return {};
    ArgbImage full(s->w, s->h);
    SDL_LockSurface(s);
    // Rows are copied one at a time because the surface pitch may be larger than w * 4 bytes.
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, full.pixels.begin() + std::ptrdiff_t(y) * s->w);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);

    // Crop to the drawn pixels so every picture fills its square the same way.
    int minX = full.width, minY = full.height, maxX = -1, maxY = -1;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x)
            if (ArgbImage::Alpha(full.At(x, y)) > 8) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX still at -1 means no pixel had alpha above 8, so there is nothing to crop.
    if (maxX < 0) return {};
    int cw = maxX - minX + 1, ch = maxY - minY + 1;
    // The longer side sets the square: a 120 x 100 crop gives side 120 and starts at row (120 -
    // 100) / 2 = 10, with the margins left transparent.
    int side = std::max(cw, ch);
    ArgbImage square(side, side);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            square.pixels[std::size_t(y + (side - ch) / 2) * std::size_t(side) +
                          std::size_t(x + (side - cw) / 2)] = full.At(minX + x, minY + y);
    return square.Resized(size, size);
}

}  // namespace pf
