#include "presentation/camera_aligner.h"

#include <algorithm>
#include <cmath>

#include "board/game_board.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace pf {

Vec2 CameraAligner::CanvasSize(Vec2 screen, Vec2 reference, float match) {
    float s = std::pow(screen.x / reference.x, 1.f - match) * std::pow(screen.y / reference.y, match);
    if (!(s > 0)) return reference;
    return {screen.x / s, screen.y / s};
}

void CameraAligner::Initialize() {
    GameBoard* board = GameBoard::Current();
    if (!board) return;
    Initialize(board->GetSize(), board->spacing);
}

void CameraAligner::Initialize(Vec2 boardSize, float spacing) {
    if (!camera) return;
    // 1. The padded board.
    const float margin = 1.2f * spacing;
    const float W = boardSize.x + margin, H = boardSize.y + margin;

    // 2. Canvas height in canvas units.
    Graphics* graphics = Graphics::Instance();
    Vec2 screen = graphics ? graphics->ScreenSizeF() : Vec2{1080, 1920};
    Vec2 reference{1080, 1920};
    float match = 0;
    if (canvas)
        if (auto* scaler = canvas->GetComponent<CanvasScaler>()) {
            reference = scaler->referenceResolution;
            match = scaler->matchWidthOrHeight;
        }
    const float C = CanvasSize(screen, reference, match).y;

    // 3. The share of the height between the panels.
    const float T = topPanelNode && topPanelNode->Rect() ? topPanelNode->Rect()->anchoredPosition.y : 0.f;
    const float B = botPanelNode && botPanelNode->Rect() ? botPanelNode->Rect()->anchoredPosition.y : 0.f;
    float f = (C + T - B) / C;
    // Panels that leave no room (a squashed window) must not give a zero or negative zoom.
    f = std::max(f, 0.05f);

    // 4. Zoom: the padded board fits the full width and the free share of the height.
    const float a = camera->Aspect();
    const float size = std::max(W / (2.f * a), H / (2.f * f));
    camera->orthographicSize = size;

    // 5. Centre the free band on the board.
    Vec3 p = camera->transform().localPosition;
    p.y = -size * (T + B) / C;
    camera->transform().localPosition = p;

    // 6. Background covers the view without distortion.
    backgroundPending = !FitBackground();
}

bool CameraAligner::FitBackground() {
    if (!backgroundRenderer || !camera) return true;
    Rect bounds = backgroundRenderer->WorldBounds();
    if (bounds.w <= 0 || bounds.h <= 0) return false;
    const float size = camera->orthographicSize, a = camera->Aspect();
    const float viewW = 2.f * a * size, viewH = 2.f * size;
    const float target = std::max(viewW, viewH * bounds.w / bounds.h);
    Transform& t = backgroundRenderer->transform();
    t.localScale = t.localScale * (target / bounds.w);
    Vec3 cam = camera->transform().Position();
    Vec3 bp = t.Position();
    t.SetPosition({cam.x, cam.y, bp.z});
    return true;
}

void CameraAligner::LateUpdate() {
    if (backgroundPending) backgroundPending = !FitBackground();
}

}  // namespace pf
