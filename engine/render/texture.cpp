/*
 * Holds pictures as CPU surfaces and gives a renderer its own copy on demand. The factories fill
 * the surface, and Native creates the SDL texture on first use and uploads the pixels again while
 * the dirty flag is set. A render texture has no surface, so its Native only creates a target and
 * clears it. Every texture registers itself in a shared set, which lets ReleaseAllFor drop the
 * copies that belong to one renderer. Sprites share ownership of a texture and turn pixel
 * rectangles into uv fractions.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/log.h"

namespace pf {
namespace {
// Every live texture, so a renderer that goes away can free the copies it made.
std::unordered_set<Texture*>& Live() {
    // Never destroyed: textures held by static caches die after every other static.
    static auto* live = new std::unordered_set<Texture*>;
    return *live;
}
}  // namespace

// The multiplier is odd, so multiplying modulo 2^64 maps different counter values to different
// keys; no key repeats until the counter itself wraps.
uint64_t Texture::NextContentKey() {
    static uint64_t next = 0;
    // Spread over the whole range, so a texture's key is unlikely to equal a drawing's hash.
    return (++next) * 0x9E3779B97F4A7C15ull;
}

// A size of zero or less leaves the surface null, which is how a render texture, built through
// Texture(0, 0), ends up without CPU pixels. The factories check for a null surface because
// allocation can fail too.
Texture::Texture(int w, int h) : width(w), height(h) {
    Live().insert(this);
    if (w > 0 && h > 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) SDL_FillRect(surface, nullptr, 0);
    }
}

Texture::~Texture() {
    ReleaseNative();
    if (surface) SDL_FreeSurface(surface);
    Live().erase(this);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* src) {
    if (!src) return nullptr;
    auto t = std::make_shared<Texture>(src->w, src->h);
    if (!t->surface) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) {
        Log::Error("texture: cannot convert surface: " + std::string(SDL_GetError()));
        return nullptr;
    }
    // A surface with alpha blends by default, which would multiply the colours by alpha against
    // the empty destination: 0x80FFFFFF would arrive as 0x80808080. Without blending the pixels
    // are copied as they are.
    SDL_SetSurfaceBlendMode(conv, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(conv, nullptr, t->surface, nullptr);
    SDL_FreeSurface(conv);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("texture: cannot load \"" + path + "\": " + std::string(IMG_GetError()));
        return nullptr;
    }
    // FromSurface copies the pixels, so the loaded surface is still owned here and is freed
    // whether or not the copy succeeded.
    auto t = FromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const uint32_t* argb) {
    if (w <= 0 || h <= 0 || !argb) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    if (!t->surface) return nullptr;
    SDL_LockSurface(t->surface);
    // Copied row by row because the surface's pitch may be larger than w * 4, while the input rows
    // are tightly packed.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(t->surface->pixels) + y * t->surface->pitch, argb + y * w,
                    std::size_t(w) * 4);
    SDL_UnlockSurface(t->surface);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, Color c) {
    if (w <= 0 || h <= 0) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    if (!t->surface) return nullptr;
    // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, so red at half alpha
    // packs to 0x80FF0000.
    auto b = [](float v) { return uint32_t(Clamp01(v) * 255.f + 0.5f); };
    SDL_FillRect(t->surface, nullptr, (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b));
    return t;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void Texture::SetPixel(int x, int y, uint32_t argb) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    reinterpret_cast<uint32_t*>(row)[x] = argb;
    // Gives a new content key for each pixel set, but the upload waits for Native, so many edits
    // between two draws cost one upload.
    MarkDirty();
}

SDL_Texture* Texture::Native(SDL_Renderer* renderer) {
    if (!renderer || !surface) return nullptr;
    // An SDL texture works only with the renderer that created it, so a copy made by another one
    // is dropped and rebuilt.
    if (native && nativeOwner != renderer) ReleaseNative();
    if (!native) {
        native = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!native) {
            Log::Error("texture: cannot create: " + std::string(SDL_GetError()));
            return nullptr;
        }
        nativeOwner = renderer;
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        // The flag may have been cleared by an upload to an earlier copy; the new one has no
        // pixels yet and needs them all.
        dirty = true;
    }
    if (dirty) {
        SDL_UpdateTexture(native, nullptr, surface->pixels, surface->pitch);
        dirty = false;
    }
    return native;
}

void Texture::ReleaseNative() {
    if (native) SDL_DestroyTexture(native);
    native = nullptr;
    nativeOwner = nullptr;
}

// Call this before destroying the renderer: SDL destroys a renderer's textures along with it, and
// the pointers kept here would dangle. ReleaseNative leaves the set unchanged, so the loop may
// call it while iterating.
void Texture::ReleaseAllFor(SDL_Renderer* renderer) {
    for (Texture* t : Live())
        if (t->nativeOwner == renderer) t->ReleaseNative();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Error("render texture: bad size " + std::to_string(w) + "x" + std::to_string(h));
        // A bad size still yields a usable target: 640x0 becomes 640x1.
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    return std::make_shared<RenderTexture>(w, h);
}

// There are no CPU pixels to upload again, so a change of renderer loses the content and starts
// from a cleared target.
SDL_Texture* RenderTexture::Native(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    if (native && nativeOwner != renderer) ReleaseNative();
    if (!native) {
        native = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!native) {
            Log::Error("render texture: cannot create: " + std::string(SDL_GetError()));
            return nullptr;
        }
        nativeOwner = renderer;
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        // Start transparent so a target shown before anything drew into it is not garbage.
        SDL_Texture* prev = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, native);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, prev);
    }
    return native;
}

uint32_t RenderTexture::ReadPixel(int x, int y) {
    if (!native || !nativeOwner || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // SDL reads from the current target, so this texture is bound for the read and the previous
    // target is put back afterwards.
    SDL_Texture* prev = SDL_GetRenderTarget(nativeOwner);
    SDL_SetRenderTarget(nativeOwner, native);
    SDL_Rect r{x, y, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(nativeOwner, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    SDL_SetRenderTarget(nativeOwner, prev);
    return px;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float ppu, Vec2 pivot) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Must come before the move below, which leaves the parameter null.
    s->rect = {0, 0, float(texture->Width()), float(texture->Height())};
    s->texture = std::move(texture);
    // A zero or negative scale falls back to 100, so WorldSize does not divide by zero.
    s->pixelsPerUnit = ppu > 0 ? ppu : 100;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::CreateSliced(std::shared_ptr<Texture> texture, Border border, float ppu) {
    auto s = Create(std::move(texture), ppu);
    if (s) s->border = border;
    return s;
}

// In a 128x64 texture the rect {32, 0, 32, 64} gives {0.25, 0, 0.25, 1}. Without a usable texture
// the result covers the whole range.
Rect Sprite::UV() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    float tw = float(texture->Width()), th = float(texture->Height());
    return {rect.x / tw, rect.y / th, rect.w / tw, rect.h / th};
}

}  // namespace pf
