/*
 * Registers the canvas with Graphics and works out its scale, size and screen mapping from the
 * outermost enabled canvas, afresh on every call.
 */
#include "engine/ui/canvas.h"

#include "engine/graphics.h"

namespace pf {

void Canvas::Awake() {
    creationIndex = Graphics::NextCreationIndex();
    gameObject()->EnsureRect();
    if (Graphics* g = Graphics::Instance()) {
        g->Register(this);
        registered = true;
    }
}

void Canvas::OnDestroy() {
    if (!registered) return;
    if (Graphics* g = Graphics::Instance()) g->Unregister(this);
    registered = false;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top, so the last enabled canvas found wins; disabled ones are passed
    // over.
    for (const GameObject* p = gameObject()->Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}

bool Canvas::IsLayer() const { return overrideSorting || RootCanvas() == this; }

static Vec2 ScreenPixels() {
    Graphics* g = Graphics::Instance();
    return g ? g->ScreenSizeF() : Vec2{540, 960};
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (auto* s = root->GetComponent<CanvasScaler>()) {
        float f = s->ScaleFor(ScreenPixels());
        // Size divides by this, so it must stay above zero.
        return f > 0 ? f : 1;
    }
    return 1;
}

Vec2 Canvas::Size() const { return ScreenPixels() / ScaleFactor(); }

Affine2 Canvas::CanvasToScreen() const {
    float s = ScaleFactor();
    Vec2 px = ScreenPixels();
    // y is negated because screen y runs down: at scale 0.5 on 540 x 960, canvas (0, 100) lands on
    // pixel (270, 430).
    return {s, 0, 0, -s, px.x * 0.5f, px.y * 0.5f};
}

}  // namespace pf
