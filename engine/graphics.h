#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace pf {

struct EngineConfig;
enum class RenderMode;
class Camera;
class Canvas;
class Collider2D;
class SpriteRenderer;
class Texture;
class RenderTexture;
class TextCache;
class UILayout;

struct Size2 {
    int w = 0, h = 0;
    constexpr bool operator==(const Size2&) const = default;
};

// Where things are:
//   render/texture.h          Texture (CPU pixels, drawn copy made lazily), RenderTexture, Sprite
//   render/sprite_renderer.h  SpriteRenderer: world sprites (sorting order, colour, flip, sliced, fills)
//   render/material.h         Material: named shader properties ("RadialFill" with "_Arc2")
//   render/camera.h           Camera: orthographic, screen <-> world, optional target texture
//   render/box_collider_2d.h  Collider2D, BoxCollider2D: world tap areas
//   render/text_cache.h       Fonts, TextCache, EmojiArt (colour emoji pictures, headless)
//   ui/canvas.h               Canvas (+ canvas_scaler.h CanvasScaler, ui_layout.h UILayout)
//   ui/graphic.h, image.h, raw_image.h, text.h   Graphic, Image, RawImage, Text
//   ui/button.h, ui_group.h, ui_event.h          Button, UIGroup, UIEvent
//   input.h, pointer_handler.h                   Input, KeyCode, IPointerHandler
//
// Draws the frame: every camera's world sprites (cameras by depth; sprites by sorting order, then
// creation order), then the screen canvases above them (by canvas sorting order, each in hierarchy
// order).
//
// Screen coordinates everywhere in the engine are pixels of the drawn frame, origin at the top-left,
// y down (as SDL reports the pointer). World and canvas coordinates are y up.
//
// Backends: Window (SDL window and its renderer), Software (SDL's software renderer into an image of
// the configured size, for headless screenshots; needs no video driver), Null (nothing is drawn and no
// SDL drawing call is made; layout and hit tests still work because they are pure arithmetic). If a
// window or software renderer cannot be made, the error is logged and the null backend is used.
class Graphics {
public:
    explicit Graphics(const EngineConfig& config);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Null while no engine exists.
    static Graphics* Instance();

    // Lays out the UI and draws the frame (step 8 of the engine frame).
    void Render();

    RenderMode Mode() const { return mode; }
    bool Draws() const { return renderer != nullptr; }
    bool HasWindow() const { return window != nullptr; }
    // The window in window coordinates (points); the configured size without a window.
    Size2 WindowSize() const;
    // The drawn frame in pixels (equal to WindowSize unless the window is high-DPI).
    Size2 ScreenSize() const;
    Vec2 ScreenSizeF() const {
        Size2 s = ScreenSize();
        return {float(s.w), float(s.h)};
    }
    // Window coordinates (SDL events) to screen pixels.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    // Screen pixels per point of the display's user-interface size: the drawn frame over the window
    // size on a high-DPI window, else the display's DPI over 96 (at least 1, at most 4). 1 headless,
    // unless set for a test with SetDisplayScale. Text keeps its smallest size in points, so it
    // follows this factor.
    float DisplayScale() const;
    void SetDisplayScale(float scale) { displayScaleOverride = scale; }
    // Headless backends: changes the frame size (tests of other screen shapes). The window backend
    // resizes the window.
    void SetScreenSize(int width, int height);

    // The window's icon from 32-bit pixels 0xAARRGGBB, row-major (nothing without a window).
    void SetWindowIcon(int width, int height, const uint32_t* argb);

    // ---- the window (no-ops and false without one) ----
    // Full screen on the desktop's own mode, or back to the window it was.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;
    // The window's size and place when not full screen (what is remembered for the next start).
    struct WindowGeometry {
        int x = 0, y = 0, w = 0, h = 0;
        bool fullscreen = false;
    };
    bool GetWindowGeometry(WindowGeometry& geometry) const;

    // The largest size of the shape `aspect` (width / height) that fits `usable`, for a window whose
    // frame (title bar) takes `frame` pixels more of the height.
    static Size2 FitPortrait(Size2 usable, float aspect, int frame = 0);

    // Saves the last frame as PNG: the software frame itself, or, with a window, the scene drawn once
    // more and read back. False (with an error log) in null mode or when writing fails.
    bool SaveScreenshot(const std::string& pngPath);
    // The frame as a 32-bit surface (Software mode: the drawing surface itself). Null otherwise.
    SDL_Surface* FrameSurface() const { return surface; }
    // One pixel of the last frame as 0xAARRGGBB (0 outside or without a frame).
    uint32_t ReadPixel(int x, int y) const;

    SDL_Renderer* Renderer() const { return renderer; }
    TextCache& Texts() { return *texts; }
    UILayout& Layout() { return *layout; }

    // Registries kept by the components themselves (Awake to OnDestroy).
    void Register(SpriteRenderer* r);
    void Unregister(SpriteRenderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Canvas*>& Canvases() const { return canvases; }
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return sprites; }
    const std::vector<Collider2D*>& Colliders() const { return colliders; }
    Camera* mainCamera = nullptr;  // set by Camera::SetMain

    // Creation order of renderers, cameras, canvases and colliders (ties of sorting order).
    static uint64_t NextCreationIndex();

    // ---- drawing primitives (used by renderers and UI graphics while a frame is drawn) ----
    // Triangles in pixels of the current target; texture may be null for plain colour.
    void DrawGeometry(Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    // A textured quad: `local` rectangle (y up) mapped through `toPixels`, uv rectangle in 0..1 of the
    // texture (v down; a negative width or height flips), colour with alpha.
    void DrawQuad(Texture* texture, const Affine2& toPixels, Rect local, Rect uv, Color color);
    // The same rectangle cut to a pie slice: `amount` (0..1) of a full turn around its centre, starting
    // at `startDegrees` (0 top, 90 right, clockwise) and going clockwise or counter-clockwise.
    void DrawRadial(Texture* texture, const Affine2& toPixels, Rect local, Rect uv, Color color, float amount,
                    bool clockwise = true, float startDegrees = 0);
    // Nine-slice: `border` in local units (left, bottom, right, top), `uvBorder` the matching uv insets.
    void DrawSliced(Texture* texture, const Affine2& toPixels, Rect local, Rect uv, const float border[4],
                    const float uvBorder[4], Color color);

    // Draws `source` stretched into `target` (a render texture, or the screen when null), tinted.
    void Blit(Texture* source, RenderTexture* target, Color tint = Color::White());
    // One pass of a box blur from `source` into `target` (same size), along x or y, over
    // 2 * radius + 1 texels. Two passes (x then y) give the popup background blur. Without a renderer
    // it does nothing.
    void BlurPass(RenderTexture* source, RenderTexture* target, bool horizontal, int radius);

    // Frames drawn so far (caches use it to drop what was not used for a while).
    uint64_t FrameIndex() const { return frameIndex; }

    // ---- pacing (window backend) ----
    // What one frame should take: 1 / the display's refresh rate, at most 60 frames a second.
    double FramePeriod() const;
    // Whether the last Render presented and presenting waits for the display (vsync), so the loop
    // need not wait on its own.
    bool PacedByDisplay() const { return vsync && presented; }
    // A window frame that would draw exactly what the last one drew (same textures, same vertices,
    // same targets, same screen size) is not drawn or presented: a still screen then costs almost
    // nothing. Window events (exposed, resized, restored) and a redraw at least once a second keep
    // the window right whatever the signature misses. False after such a skipped frame.
    bool Presented() const { return presented; }
    uint64_t WindowFramesDrawn() const { return framesDrawn; }
    uint64_t WindowFramesSkipped() const { return framesSkipped; }

private:
    void DrawFrame();
    // Runs the frame's drawing with no SDL call, hashing what would be drawn.
    uint64_t SignFrame();
    void Sign(const void* bytes, std::size_t size);
    void Sign(uint64_t value) { Sign(&value, sizeof value); }
    static int WatchWindowEvents(void* self, SDL_Event* event);
    void DrawWorld(Camera& camera);
    void DrawCanvases();
    bool CreateWindowBackend(const EngineConfig& config);
    bool CreateWindowRenderer();
    bool CreateSoftwareBackend(int width, int height);
    void DestroyBackend();

    RenderMode mode;
    Size2 configSize;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // Software mode: what the renderer draws into
    SDL_Texture* blurScratch = nullptr;
    Size2 blurScratchSize;
    bool ownsVideo = false;
    bool vsync = false;  // presenting waits for the display
    bool signing = false;  // SignFrame is running: primitives hash instead of drawing
    uint64_t signature = 0;
    uint64_t lastSignature = 0;
    bool presented = false;
    bool redrawRequested = true;  // set by window events
    int framesSinceDraw = 0;
    uint64_t framesDrawn = 0;
    uint64_t framesSkipped = 0;

    // The last windowed geometry: full screen hides it, and the next start wants it back.
    WindowGeometry windowed;
    void NoteWindowed();
    uint64_t frameIndex = 0;

    std::vector<SpriteRenderer*> sprites;
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    std::vector<Collider2D*> colliders;
    std::vector<SpriteRenderer*> drawList;  // reused every frame
    std::vector<uint32_t> pixelScratch;
    std::unique_ptr<TextCache> texts;
    float displayScaleOverride = 0;
    float MeasureDisplayScale() const;
    mutable float displayScaleCached = 0;
    mutable uint64_t displayScaleFrame = ~uint64_t(0);
    std::unique_ptr<UILayout> layout;
};

}  // namespace pf
