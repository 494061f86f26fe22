/*
 * Converts between y-up world units and y-down picture pixels for an orthographic view, and keeps
 * each camera registered with Graphics from Awake to OnDestroy. WorldToPixels holds the mapping;
 * both screen conversions use it with the screen's size, the backward one by inverting it. Without
 * a Graphics instance the screen counts as 540 by 960.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/graphics.h"

namespace pf {

Camera* Camera::Main() {
    Graphics* g = Graphics::Instance();
    if (!g) return nullptr;
    // An inactive main camera is passed over but not forgotten: it is chosen again once
    // re-enabled.
    if (Live(g->mainCamera) && g->mainCamera->IsActiveAndEnabled())
        return g->mainCamera;
    for (Camera* c : g->Cameras())
        if (c->IsActiveAndEnabled() && !c->IsDestroying()) return c;
    return nullptr;
}

void Camera::SetMain() {
    if (Graphics* g = Graphics::Instance()) g->mainCamera = this;
}

void Camera::Awake() {
    creationIndex = Graphics::NextCreationIndex();
    if (Graphics* g = Graphics::Instance()) {
        g->Register(this);
        registered = true;
    }
}

void Camera::OnDestroy() {
    if (!registered) return;
    if (Graphics* g = Graphics::Instance()) {
        if (g->mainCamera == this) g->mainCamera = nullptr;
        g->Unregister(this);
    }
    registered = false;
}

static Vec2 ScreenF() {
    Graphics* g = Graphics::Instance();
    return g ? g->ScreenSizeF() : Vec2{540, 960};
}

float Camera::Aspect() const {
    Vec2 s = ScreenF();
    return s.y > 0 ? s.x / s.y : 1;
}

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? ScreenF().y / (2 * orthographicSize) : 1;
}

Affine2 Camera::WorldToPixels(Vec2 pixelSize) const {
    // With orthographicSize 5 and a picture 960 pixels high, ppu is 96, so a point one unit above
    // the camera lands at y = 480 - 96 = 384.
    float ppu = orthographicSize > 0 ? pixelSize.y / (2 * orthographicSize) : 1;
    Vec3 c = transform().Position();
    // x' = (x - cx) * ppu + w/2;  y' = h/2 - (y - cy) * ppu
    return {ppu, 0, 0, -ppu, pixelSize.x * 0.5f - c.x * ppu, pixelSize.y * 0.5f + c.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToPixels(ScreenF()).Apply(world.xy()); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec2 w = WorldToPixels(ScreenF()).Inverse().Apply(screen);
    return {w.x, w.y, transform().Position().z};
}

Rect Camera::ViewRect() const {
    Vec3 c = transform().Position();
    float h = orthographicSize * 2, w = h * Aspect();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace pf
