#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;

namespace pf {

// A picture. It keeps its pixels on the CPU (a 32-bit ARGB surface), so art can be composed before
// any renderer exists, headless, or with the null renderer; the renderer's own copy is made lazily on
// first draw (and again after a renderer change). With the null renderer a texture is only its size
// and pixels, so layout and hit tests behave the same with and without drawing.
class Texture {
public:
    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Copies the surface (any format) into a new texture; the caller keeps and frees the surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // Reads a PNG (or any format SDL_image knows). Null, with an error log, when missing or unreadable.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // 32-bit pixels packed as 0xAARRGGBB (straight alpha), row-major, top row first (procedural art).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint32_t* argb);
    // A plain-colour texture (placeholder art, solid panels).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Size() const { return {float(width), float(height)}; }

    // CPU pixels (ARGB8888, pitch Width() * 4 unless the surface says otherwise). Null for render
    // textures. After changing them call MarkDirty so the drawn copy is refreshed.
    SDL_Surface* Surface() const { return surface; }
    uint32_t GetPixel(int x, int y) const;  // 0xAARRGGBB; 0 outside
    void SetPixel(int x, int y, uint32_t argb);
    void MarkDirty() {
        dirty = true;
        contentKey = NextContentKey();
    }
    // Names what the texture shows: changes whenever its pixels do. A window frame that draws the
    // same textures the same way as the frame before is not drawn again.
    uint64_t ContentKey() const { return contentKey; }

    // The renderer's copy, created or refreshed on demand. Null without a renderer.
    virtual SDL_Texture* Native(SDL_Renderer* renderer);
    // Frees the renderer's copy (the renderer is going away); pixels and size stay.
    void ReleaseNative();
    // Frees every texture's renderer copy made with `renderer`.
    static void ReleaseAllFor(SDL_Renderer* renderer);

protected:
    static uint64_t NextContentKey();
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;
    SDL_Texture* native = nullptr;
    SDL_Renderer* nativeOwner = nullptr;
    bool dirty = true;
    uint64_t contentKey = NextContentKey();
};

// A texture the renderer draws into (a camera target, the popup blur buffers). It has no CPU pixels;
// its content lives only in the renderer and is undefined (cleared) until something draws into it.
// With the null renderer it is a size-only stub.
class RenderTexture final : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    RenderTexture(int w, int h) : Texture(0, 0) {
        width = w;
        height = h;
    }
    SDL_Texture* Native(SDL_Renderer* renderer) override;
    // Reads one pixel back from the renderer (tests); 0 without a renderer.
    uint32_t ReadPixel(int x, int y);
    // Whoever draws into it says what it now shows (a hash of the drawing).
    void SetContentKey(uint64_t key) { contentKey = key; }
};

// A rectangle of a texture with a size in world units and a pivot.
// `rect` is in texture pixels with y down from the top-left (as SDL stores pictures).
// `border` (left, bottom, right, top, pixels) marks the stretchable middle of a 9-slice picture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect{};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    } border{};
    std::string name;

    // The whole texture; null when the texture is null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                          Vec2 pivot = {0.5f, 0.5f});
    // A 9-slice sprite over the whole texture.
    static std::shared_ptr<Sprite> CreateSliced(std::shared_ptr<Texture> texture, Border border,
                                                float pixelsPerUnit = 100);
    Vec2 PixelSize() const { return {rect.w, rect.h}; }
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // The rect as uv fractions of the texture (v down).
    Rect UV() const;
};

}  // namespace pf
