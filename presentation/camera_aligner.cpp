#include "presentation/camera_aligner.h"

#include <algorithm>
#include <cmath>

#include "data/access_options.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "tiles/game_board.h"

namespace pf {

Vec2 CameraAligner::CanvasSize(Vec2 screen, Vec2 reference, float match) {
    float s = std::pow(screen.x / reference.x, 1.f - match) * std::pow(screen.y / reference.y, match);
    if (!(s > 0)) return reference;
    return {screen.x / s, screen.y / s};
}

Rect CameraAligner::BoardArea(const GameBoard& board, bool up, bool down, bool left, bool right) {
    const int w = board.GetWidth(), h = board.GetHeight();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (board.GetTile(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const Vec2 size = board.GetSize();
    if (x1 < 0) return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Tiles only ever slide towards the level's sides, so the room reaches out to those edges and no
    // further: no tile leaves it before the level ends.
    if (left) x0 = 0;
    if (right) x1 = w - 1;
    if (down) y0 = 0;
    if (up) y1 = h - 1;
    const float s = board.spacing;
    const Vec3 low = board.GetPosition(x0, y0);
    return {low.x - s * 0.5f, low.y - s * 0.5f, s * float(x1 - x0 + 1), s * float(y1 - y0 + 1)};
}

void CameraAligner::Initialize() {
    GameBoard* board = GameBoard::Current();
    if (!board) return;
    const Rect area = BoardArea(*board, slideUp, slideDown, slideLeft, slideRight);
    Fit({area.w, area.h}, area.Center(), board->spacing);
}

void CameraAligner::Initialize(Vec2 boardSize, float spacing) { Fit(boardSize, {0, 0}, spacing); }

void CameraAligner::Fit(Vec2 boardSize, Vec2 boardCentre, float spacing) {
    if (!camera) return;
    fitted = true;
    fittedBoard = boardSize;
    fittedCentre = boardCentre;
    fittedSpacing = spacing;
    Graphics* screenNow = Graphics::Instance();
    fittedScreen = screenNow ? screenNow->ScreenSize() : Size2{};
    fittedLarger = AccessOptions::LargerTiles();
    // 1. The padded board. Larger tiles keep only a thin margin, so the board takes the whole band.
    const float margin = (fittedLarger ? kLargerTilesMargin : kMargin) * spacing;
    const float W = boardSize.x + margin, H = boardSize.y + margin;

    // 2. Canvas height in canvas units.
    Graphics* graphics = Graphics::Instance();
    Vec2 screen = graphics ? graphics->ScreenSizeF() : Vec2{1080, 1920};
    Vec2 reference{1080, 1920};
    float match = 0;
    if (canvas)
        if (auto* scaler = canvas->GetComponent<CanvasScaler>()) {
            reference = scaler->referenceResolution;
            // A scaler that picks width or height by the screen's shape answers as the match it picked.
            match = scaler->MatchFor(screen);
        }
    const Vec2 canvasSize = CanvasSize(screen, reference, match);
    const float C = canvasSize.y;

    // 3. The share of the height between the panels.
    const float T = topPanelNode && topPanelNode->Rect() ? topPanelNode->Rect()->anchoredPosition.y : 0.f;
    const float B = botPanelNode && botPanelNode->Rect() ? botPanelNode->Rect()->anchoredPosition.y : 0.f;
    float f = (C + T - B) / C;
    // Panels that leave no room (a squashed window) must not give a zero or negative zoom.
    f = std::max(f, 0.05f);

    // A side panel (the boosters beside the board in a wide window) takes its width from both sides,
    // so the board stays centred: the board may use the share g of the width.
    const float S = sidePanelNode && sidePanelNode->Rect() ? std::fabs(sidePanelNode->Rect()->anchoredPosition.x) : 0.f;
    const float g = std::max((canvasSize.x - 2.f * S) / canvasSize.x, 0.05f);

    // 4. Zoom: the padded board fits the free share of the width and of the height.
    const float a = camera->Aspect();
    const float size = std::max(W / (2.f * a * g), H / (2.f * f));
    camera->orthographicSize = size;

    // 5. Centre the free band on the board (on the part of the grid its tiles use).
    Vec3 p = camera->transform().localPosition;
    p.x = boardCentre.x;
    p.y = boardCentre.y - size * (T + B) / C;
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

void CameraAligner::Refit() {
    if (fitted) Fit(fittedBoard, fittedCentre, fittedSpacing);
}

void CameraAligner::LateUpdate() {
    // A resized window (or one turned to the other orientation) gets the same fit anew: the same
    // board, the new room between the panels.
    // So does a change of the larger-tiles option.
    if (Graphics* graphics = Graphics::Instance();
        fitted && ((graphics && !(graphics->ScreenSize() == fittedScreen)) || fittedLarger != AccessOptions::LargerTiles())) {
        Fit(fittedBoard, fittedCentre, fittedSpacing);
        return;
    }
    if (backgroundPending) backgroundPending = !FitBackground();
}

}  // namespace pf
