#include "engine/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#ifdef __linux__
#include <unistd.h>
#endif

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace pf {
namespace {
Graphics* currentGraphics = nullptr;
uint64_t creationCounter = 0;

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// True when the renderer is GL on a driver that draws with the CPU. Asked of the GL context the
// renderer has just made current.
bool OnSoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// Whether a GPU could draw for us: a DRM device (Mesa's drivers, NVIDIA's with its DRM module) or
// NVIDIA's own device node that this user may open. Elsewhere than Linux, assume so.
bool GpuDeviceAvailable() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) && ::access(e.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return ::access("/dev/nvidia0", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

template <typename T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
}  // namespace

Graphics* Graphics::Instance() { return currentGraphics; }
uint64_t Graphics::NextCreationIndex() { return ++creationCounter; }

Graphics::Graphics(const EngineConfig& config)
    : mode(config.render), configSize{config.width, config.height} {
    currentGraphics = this;
    texts = std::make_unique<TextCache>();
    layout = std::make_unique<UILayout>(*this);
    if (mode == RenderMode::Null) return;
    // Scaled art looks blocky with the default nearest filtering; textures take the hint when made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    bool ok = mode == RenderMode::Window ? CreateWindowBackend(config)
                                         : CreateSoftwareBackend(configSize.w, configSize.h);
    if (!ok) {
        Log::Error(std::string("graphics: cannot open the ") +
                   (mode == RenderMode::Window ? "window" : "software renderer") + ": " + SDL_GetError() +
                   "; nothing will be drawn");
        DestroyBackend();
        mode = RenderMode::Null;
    }
}

Graphics::~Graphics() {
    DestroyBackend();
    if (currentGraphics == this) currentGraphics = nullptr;
}

bool Graphics::CreateWindowBackend(const EngineConfig& config) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        ownsVideo = true;
    }
    int w = std::max(1, config.width), h = std::max(1, config.height);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int display = 0;
    if (config.hasWindowPosition) {
        // The display that held the window last; a place that is on no display any more is dropped.
        SDL_Point at{config.windowX, config.windowY};
        bool onDisplay = false;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&at, &b)) {
                display = i;
                onDisplay = true;
                break;
            }
        }
        if (onDisplay) x = config.windowX, y = config.windowY;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Room for the title bar the window manager adds above the drawn area.
        constexpr int kFrame = 40;
        if (config.fitWindowToDisplay) {
            Size2 fit = FitPortrait({usable.w, usable.h}, float(w) / float(h), kFrame);
            w = fit.w;
            h = fit.h;
        } else if (config.keepWindowOnDisplay) {
            // A remembered size from a larger screen must not hang off this one.
            w = std::min(w, usable.w);
            h = std::min(h, std::max(1, usable.h - kFrame));
        }
        if (x != SDL_WINDOWPOS_CENTERED) {
            x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - w));
            y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - h));
        }
    }
    if (x == SDL_WINDOWPOS_CENTERED) x = y = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
    if (window) {
        // Below this the screens cannot be read or tapped any more, whatever the layout does.
        SDL_SetWindowMinimumSize(window, 320, 360);
        NoteWindowed();
        if (config.fullscreen) SetFullscreen(true);
    }
    if (!window) return false;
    if (!CreateWindowRenderer()) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_AddEventWatch(&Graphics::WatchWindowEvents, this);
    return true;
}

int Graphics::WatchWindowEvents(void* self, SDL_Event* event) {
    // Called where SDL queues the event (on the main thread, while events are pumped). Any change to
    // the window may have spoilt what it shows.
    const uint32_t type = event->type;
    if (type == SDL_WINDOWEVENT || type == SDL_RENDER_TARGETS_RESET || type == SDL_RENDER_DEVICE_RESET)
        static_cast<Graphics*>(self)->redrawRequested = true;
    return 1;
}

bool Graphics::CreateWindowRenderer() {
    // A GL driver that rasterises on the CPU (llvmpipe under a virtual display, in a VM, on a machine
    // without a graphics device) costs some 80 MB, a dozen threads and more CPU than SDL's own software
    // renderer, which writes straight into the window's shared-memory framebuffer. Loading the driver
    // is what costs the memory, so where no device can do the work it is not even tried; where one
    // might, the GL context is asked. A renderer named in SDL_RENDER_DRIVER is left to SDL.
    const bool chosenByUser = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    auto useSoftware = [&](const char* why) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer) Log::Info(std::string("graphics: ") + why + "; drawing with the software renderer");
    };
    if (!chosenByUser && !GpuDeviceAvailable()) useSoftware("no graphics device");
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (renderer && !chosenByUser && OnSoftwareRasteriser(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            useSoftware("the GL driver draws on the CPU");
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // SDL's software renderer reports vsync it does not do.
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        Log::Info(std::string("graphics: renderer ") + (info.name ? info.name : "?") + (vsync ? ", vsync" : ""));
    }
    return true;
}

bool Graphics::CreateSoftwareBackend(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void Graphics::DestroyBackend() {
    if (window) SDL_DelEventWatch(&Graphics::WatchWindowEvents, this);
    if (renderer) Texture::ReleaseAllFor(renderer);
    if (blurScratch) SDL_DestroyTexture(blurScratch);
    blurScratch = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
}

Size2 Graphics::WindowSize() const {
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {w, h};
    }
    if (surface) return {surface->w, surface->h};
    return configSize;
}

Size2 Graphics::ScreenSize() const {
    if (window && renderer) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) return {w, h};
    }
    return WindowSize();
}

float Graphics::DisplayScale() const {
    if (displayScaleOverride > 0) return displayScaleOverride;
    if (!window) return 1.f;
    // Asked by every label: the display is asked once a frame.
    if (displayScaleFrame == FrameIndex() && displayScaleCached > 0) return displayScaleCached;
    displayScaleFrame = FrameIndex();
    displayScaleCached = MeasureDisplayScale();
    return displayScaleCached;
}

float Graphics::MeasureDisplayScale() const {
    const Size2 win = WindowSize(), px = ScreenSize();
    if (win.w > 0 && px.w > win.w) return std::clamp(float(px.w) / float(win.w), 1.f, 4.f);
    // A display set to a larger text size without high-DPI windows (X11 with a DPI setting) says so
    // only through its DPI.
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0)
        return std::clamp(hdpi / 96.f, 1.f, 4.f);
    return 1.f;
}

Vec2 Graphics::WindowToScreen(Vec2 p) const {
    Size2 win = WindowSize(), px = ScreenSize();
    if (win.w <= 0 || win.h <= 0) return p;
    return {p.x * float(px.w) / float(win.w), p.y * float(px.h) / float(win.h)};
}

void Graphics::SetScreenSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    configSize = {w, h};
    if (window) {
        SDL_SetWindowSize(window, w, h);
    } else if (surface) {
        if (renderer) Texture::ReleaseAllFor(renderer);
        if (blurScratch) SDL_DestroyTexture(blurScratch);
        blurScratch = nullptr;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        if (!CreateSoftwareBackend(w, h)) {
            Log::Error("graphics: cannot resize the software renderer: " + std::string(SDL_GetError()));
            DestroyBackend();
            mode = RenderMode::Null;
        }
    }
}

void Graphics::SetWindowIcon(int w, int h, const uint32_t* argb) {
    if (!window || w <= 0 || h <= 0 || !argb) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
    SDL_FreeSurface(icon);
}

Size2 Graphics::FitPortrait(Size2 usable, float aspect, int frame) {
    if (!(aspect > 0)) aspect = 9.f / 16.f;
    const int height = std::max(1, usable.h - frame);
    int h = height, w = int(std::lround(float(h) * aspect));
    if (w > usable.w) {
        w = std::max(1, usable.w);
        h = std::max(1, int(std::lround(float(w) / aspect)));
    }
    return {w, h};
}

bool Graphics::IsFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Graphics::NoteWindowed() {
    if (!window || IsFullscreen()) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
}

void Graphics::SetFullscreen(bool on) {
    if (!window || on == IsFullscreen()) return;
    if (on) NoteWindowed();
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("graphics: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    if (!on && windowed.w > 0 && windowed.h > 0) {
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

bool Graphics::GetWindowGeometry(WindowGeometry& geometry) const {
    if (!window) return false;
    geometry = windowed;
    geometry.fullscreen = IsFullscreen();
    return geometry.w > 0 && geometry.h > 0;
}

void Graphics::Register(SpriteRenderer* r) { sprites.push_back(r); }
void Graphics::Unregister(SpriteRenderer* r) { EraseOne(sprites, r); }
void Graphics::Register(Camera* c) { cameras.push_back(c); }
void Graphics::Unregister(Camera* c) { EraseOne(cameras, c); }
void Graphics::Register(Canvas* c) { canvases.push_back(c); }
void Graphics::Unregister(Canvas* c) { EraseOne(canvases, c); }
void Graphics::Register(Collider2D* c) { colliders.push_back(c); }
void Graphics::Unregister(Collider2D* c) { EraseOne(colliders, c); }

void Graphics::Render() {
    ++frameIndex;
    NoteWindowed();
    layout->Rebuild();
    if (frameIndex % 300 == 0) texts->Trim(frameIndex);
    presented = false;
    if (!renderer) return;
    if (window) {
        // About once a second a frame is drawn whatever the signature says.
        constexpr int kRedrawEvery = 60;
        const uint64_t sig = SignFrame();
        const bool same = sig == lastSignature && !redrawRequested && framesSinceDraw < kRedrawEvery;
        lastSignature = sig;
        if (same) {
            ++framesSinceDraw;
            ++framesSkipped;
            return;
        }
        redrawRequested = false;
        framesSinceDraw = 0;
        ++framesDrawn;
    }
    DrawFrame();
    if (window) {
        SDL_RenderPresent(renderer);
        presented = true;
    } else {
        SDL_RenderFlush(renderer);
    }
}

double Graphics::FramePeriod() const {
    constexpr int kMaxRate = 60;
    int rate = 0;
    if (window) {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) rate = mode.refresh_rate;
    }
    // An unknown rate (0) is taken as 60; a display slower than 60 sets the pace.
    return 1.0 / (rate > 0 && rate < kMaxRate ? rate : kMaxRate);
}

void Graphics::Sign(const void* bytes, std::size_t size) {
    // FNV-1a, 64 bits: a frame's drawing is a few tens of kilobytes.
    auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = signature;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    signature = h;
}

uint64_t Graphics::SignFrame() {
    signing = true;
    signature = 0xCBF29CE484222325ull;
    const Size2 screen = ScreenSize();
    Sign(&screen, sizeof screen);
    DrawFrame();
    signing = false;
    return signature;
}

void Graphics::DrawFrame() {
    if (!signing) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<Camera*> order;
    for (Camera* c : cameras)
        if (c->IsActiveAndEnabled() && !c->IsDestroying()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->CreationIndex() < b->CreationIndex();
    });
    for (Camera* c : order) DrawWorld(*c);
    if (!signing) SDL_SetRenderTarget(renderer, nullptr);
    DrawCanvases();
}

void Graphics::DrawWorld(Camera& camera) {
    RenderTexture* targetTexture = camera.targetTexture.get();
    // While signing, a camera that draws into a texture hashes its own drawing apart: that hash is
    // what the texture then shows, for whoever draws or blurs it.
    const uint64_t outer = signature;
    if (signing) {
        signature = 0xCBF29CE484222325ull;
        const Vec2 size = targetTexture ? targetTexture->Size() : Vec2{};
        Sign(&size, sizeof size);
        const Color bg = camera.clearBackground ? camera.backgroundColor : Color{0, 0, 0, -1};
        Sign(&bg, sizeof bg);
    } else {
        SDL_Texture* target = targetTexture ? targetTexture->Native(renderer) : nullptr;
        if (targetTexture && !target) return;
        SDL_SetRenderTarget(renderer, target);
        if (camera.clearBackground) {
            SDL_Color bg = ToSdl(camera.backgroundColor);
            SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderClear(renderer);
        }
    }
    Vec2 pixels = targetTexture ? targetTexture->Size() : ScreenSizeF();
    drawList.clear();
    for (SpriteRenderer* r : sprites)
        if (r->IsActiveAndEnabled() && !r->IsDestroying() && (r->sprite || r->customDraw)) drawList.push_back(r);
    std::stable_sort(drawList.begin(), drawList.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->CreationIndex() < b->CreationIndex();
    });
    Affine2 m = camera.WorldToPixels(pixels);
    for (SpriteRenderer* r : drawList) r->Draw(*this, m);
    if (signing) {
        const uint64_t world = signature;
        signature = outer;
        Sign(world);
        if (targetTexture) targetTexture->SetContentKey(world);
    }
}

void Graphics::DrawCanvases() {
    const auto& elements = layout->Elements();
    for (const auto& layer : layout->Layers())
        for (std::size_t i = layer.begin; i < layer.end; ++i) {
            const UIElement& e = elements[i];
            if (Live(e.graphic) && e.graphic->IsActiveAndEnabled()) e.graphic->Draw(*this, e);
        }
}

// ---- primitives ----

void Graphics::DrawGeometry(Texture* texture, const SDL_Vertex* v, int n, const int* idx, int ni) {
    if (!renderer) return;
    if (signing) {
        Sign(texture ? texture->ContentKey() : 0);
        Sign(v, sizeof(SDL_Vertex) * std::size_t(std::max(n, 0)));
        Sign(idx, sizeof(int) * std::size_t(std::max(ni, 0)));
        return;
    }
    SDL_Texture* t = texture ? texture->Native(renderer) : nullptr;
    if (texture && !t) return;
    SDL_RenderGeometry(renderer, t, v, n, idx, ni);
}

void Graphics::DrawQuad(Texture* texture, const Affine2& m, Rect l, Rect uv, Color color) {
    if (!renderer || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = m.Apply({x, y});
        return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    // Local y runs up, v runs down: the local top edge takes the uv rectangle's first row.
    SDL_Vertex vs[4] = {vert(l.x, l.y + l.h, uv.x, uv.y), vert(l.x + l.w, l.y + l.h, uv.x + uv.w, uv.y),
                        vert(l.x + l.w, l.y, uv.x + uv.w, uv.y + uv.h), vert(l.x, l.y, uv.x, uv.y + uv.h)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, vs, 4, idx, 6);
}

void Graphics::DrawRadial(Texture* texture, const Affine2& m, Rect l, Rect uv, Color color, float amount,
                          bool clockwise, float startDegrees) {
    if (!renderer || color.a <= 0) return;
    amount = Clamp01(amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        DrawQuad(texture, m, l, uv, color);
        return;
    }
    const float twoPi = 2 * kPi;
    float hw = l.w * 0.5f, hh = l.h * 0.5f;
    Vec2 centre = l.Center();
    float start = startDegrees * kDeg2Rad, total = amount * twoPi, sign = clockwise ? 1.f : -1.f;
    // The pie's outline runs along the rectangle's edges, so only the corners inside the sweep and
    // its two ends are needed as vertices.
    float offsets[6];
    int count = 0;
    offsets[count++] = 0;
    float ca = std::atan2(hw, hh);
    float corners[4] = {ca, kPi - ca, kPi + ca, twoPi - ca};
    for (float corner : corners) {
        float d = std::fmod((corner - start) * sign, twoPi);
        if (d < 0) d += twoPi;
        if (d > 0 && d < total) offsets[count++] = d;
    }
    std::sort(offsets + 1, offsets + count);
    offsets[count++] = total;
    SDL_Color c = ToSdl(color);
    auto vert = [&](Vec2 p) {
        float u = uv.x + (l.w != 0 ? (p.x - l.x) / l.w : 0) * uv.w;
        float v = uv.y + (l.h != 0 ? 1 - (p.y - l.y) / l.h : 0) * uv.h;
        Vec2 s = m.Apply(p);
        return SDL_Vertex{{s.x, s.y}, c, {u, v}};
    };
    SDL_Vertex vs[7];
    int idx[15];
    vs[0] = vert(centre);
    for (int i = 0; i < count; ++i) {
        float a = start + sign * offsets[i];
        float dx = std::sin(a), dy = std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        vs[i + 1] = vert({centre.x + dx * t, centre.y + dy * t});
    }
    int ni = 0;
    for (int i = 1; i < count; ++i) {
        idx[ni++] = 0;
        idx[ni++] = i;
        idx[ni++] = i + 1;
    }
    DrawGeometry(texture, vs, count + 1, idx, ni);
}

void Graphics::DrawSliced(Texture* texture, const Affine2& m, Rect l, Rect uv, const float border[4],
                          const float uvBorder[4], Color color) {
    if (!renderer || color.a <= 0) return;
    // A flipped picture (negative uv size) is drawn unflipped with its columns or rows mirrored; its
    // left border then shows the picture's right one, so the local border sizes swap too.
    bool flipX = uv.w < 0, flipY = uv.h < 0;
    if (flipX) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
    if (flipY) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
    float bl = border[0], bb = border[1], br = border[2], bt = border[3];
    if (flipX) std::swap(bl, br);
    if (flipY) std::swap(bb, bt);
    // A rectangle smaller than its borders shrinks them in proportion, as the corners must not overlap.
    if (bl + br > l.w && bl + br > 0) {
        float k = l.w / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > l.h && bb + bt > 0) {
        float k = l.h / (bb + bt);
        bb *= k, bt *= k;
    }
    float xs[4] = {l.x, l.x + bl, l.x + l.w - br, l.x + l.w};
    float ys[4] = {l.y + l.h, l.y + l.h - bt, l.y + bb, l.y};  // top to bottom
    // Unrotated pieces are copied as rectangles whose position and size SDL cuts down to whole pixels
    // one by one, so a slice line between pixels opens a one-pixel gap where the panel below shows
    // through. Each vertex therefore goes on the pixel edge where it lands on the screen; snapping in
    // local units and mapping back gives 99.99999 for 100, and that piece ends a pixel short.
    const bool snap = m.b == 0 && m.c == 0;
    float us[4] = {uv.x, uv.x + uvBorder[0], uv.x + uv.w - uvBorder[2], uv.x + uv.w};
    float vs_[4] = {uv.y, uv.y + uvBorder[3], uv.y + uv.h - uvBorder[1], uv.y + uv.h};
    SDL_Color c = ToSdl(color);
    SDL_Vertex vs[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = m.Apply({xs[i], ys[j]});
            if (snap) p = {std::round(p.x), std::round(p.y)};
            vs[j * 4 + i] = SDL_Vertex{{p.x, p.y}, c, {us[flipX ? 3 - i : i], vs_[flipY ? 3 - j : j]}};
        }
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int a = j * 4 + i;
            int q[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int k : q) idx[n++] = k;
        }
    DrawGeometry(texture, vs, 16, idx, n);
}

void Graphics::Blit(Texture* source, RenderTexture* target, Color tint) {
    if (!renderer || !source) return;
    if (signing) {
        Sign(source->ContentKey());
        Sign(target ? target->ContentKey() : 0);
        Sign(&tint, sizeof tint);
        return;
    }
    if (target) target->SetContentKey(source->ContentKey() ^ 0xB11Full);
    SDL_Texture* src = source->Native(renderer);
    SDL_Texture* dst = target ? target->Native(renderer) : nullptr;
    if (!src || (target && !dst)) return;
    SDL_Texture* prev = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, dst);
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(src, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(src, c.a);
    SDL_RenderCopy(renderer, src, nullptr, nullptr);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    SDL_SetRenderTarget(renderer, prev);
}

void Graphics::BlurPass(RenderTexture* source, RenderTexture* target, bool horizontal, int radius) {
    if (!renderer || !source || !target) return;
    // The blurred picture of the same picture is the same: in a window, where what a texture shows is
    // known (see SignFrame), a still screen under a popup costs no blurring.
    const uint64_t result = (source->ContentKey() ^ (horizontal ? 0x4B1Dull : 0x5B1Dull)) * 0x100000001B3ull +
                            uint64_t(radius);
    if (window && target->ContentKey() == result) return;
    SDL_Texture* src = source->Native(renderer);
    SDL_Texture* dst = target->Native(renderer);
    if (!src || !dst) return;
    target->SetContentKey(result);
    int w = source->Width(), h = source->Height();
    SDL_Texture* prev = SDL_GetRenderTarget(renderer);
    // The renderer has no shaders; the pass runs on the CPU over the small (quarter screen) buffers.
    pixelScratch.resize(std::size_t(w) * h * 2);
    uint32_t* in = pixelScratch.data();
    uint32_t* out = in + std::size_t(w) * h;
    SDL_SetRenderTarget(renderer, src);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, in, w * 4) != 0) {
        SDL_SetRenderTarget(renderer, prev);
        return;
    }
    radius = std::max(0, radius);
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> uint32_t& {
            i = std::clamp(i, 0, len - 1);
            return horizontal ? in[std::size_t(line) * w + i] : in[std::size_t(i) * w + line];
        };
        for (int i = 0; i < len; ++i) {
            uint32_t sum[4] = {};
            for (int k = -radius; k <= radius; ++k) {
                uint32_t p = at(i + k);
                sum[0] += p >> 24, sum[1] += (p >> 16) & 255, sum[2] += (p >> 8) & 255, sum[3] += p & 255;
            }
            uint32_t n = uint32_t(2 * radius + 1);
            uint32_t p = ((sum[0] / n) << 24) | ((sum[1] / n) << 16) | ((sum[2] / n) << 8) | (sum[3] / n);
            (horizontal ? out[std::size_t(line) * w + i] : out[std::size_t(i) * w + line]) = p;
        }
    }
    if (!blurScratch || blurScratchSize != Size2{w, h}) {
        if (blurScratch) SDL_DestroyTexture(blurScratch);
        blurScratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        blurScratchSize = {w, h};
        if (!blurScratch) {
            SDL_SetRenderTarget(renderer, prev);
            return;
        }
        SDL_SetTextureBlendMode(blurScratch, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(blurScratch, nullptr, out, w * 4);
    SDL_SetRenderTarget(renderer, dst);
    SDL_RenderCopy(renderer, blurScratch, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, prev);
}

// ---- read-back ----

uint32_t Graphics::ReadPixel(int x, int y) const {
    if (surface) {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    if (renderer) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        return px;
    }
    return 0;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (!renderer) {
        Log::Error("screenshot: nothing is drawn (no renderer), \"" + path + "\" not written");
        return false;
    }
    SDL_Surface* shot = surface;
    SDL_Surface* own = nullptr;
    if (window) {
        // The back buffer is undefined after presenting: draw the scene once more and read it back.
        layout->Rebuild();
        DrawFrame();
        Size2 s = ScreenSize();
        own = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!own || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, own->pixels, own->pitch) != 0) {
            Log::Error("screenshot: cannot read the frame: " + std::string(SDL_GetError()));
            if (own) SDL_FreeSurface(own);
            return false;
        }
        shot = own;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot: cannot write \"" + path + "\": " + std::string(IMG_GetError()));
    if (own) SDL_FreeSurface(own);
    return ok;
}

}  // namespace pf
