/*
 * Flattens the trees under the active canvases into one list of elements in drawing order, each
 * with its screen transform and combined group state. Rebuild visits each root canvas, sets aside
 * nested canvases that sort on their own, then sorts the layers and joins them. HitTest reads that
 * list backwards, so it sees the state of the last Rebuild. The static queries don't use the list:
 * they climb to the root canvas and place the objects on the way down, through the same Place but
 * without writing.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_group.h"

namespace pf {
namespace {

// Where an object lies in its parent. `local` maps the object's space, whose origin is its pivot,
// to the parent's; children need `size` and `pivot` to find their anchors.
struct Placement {
    Affine2 local;
    Rect rect;  // in its own local space
    Vec2 size;
    Vec2 pivot;
};

// Places one object inside its parent's rectangle. With `write` the result is stored on the object
// (the transform's local position and the rect transform's anchored position stay linked).
Placement Place(GameObject* g, Vec2 parentSize, Vec2 parentPivot, bool write) {
    RectTransform* rt = g->Rect();
    Transform& t = g->transform;
    // Without a rect transform the object is a point of no size, so anchors of its children all
    // fall on its origin.
    if (!rt) return {t.LocalMatrix(), {}, {}, {0.5f, 0.5f}};
    // Everything is measured from the parent's pivot. A parent 200 wide with pivot 0.5 spans -100
    // to 100; anchors 0 and 1 with a sizeDelta of -20 give a width of 100 + 100 - 20 = 180.
    Vec2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
    Vec2 aMin{parentMin.x + rt->anchorMin.x * parentSize.x, parentMin.y + rt->anchorMin.y * parentSize.y};
    Vec2 aMax{parentMin.x + rt->anchorMax.x * parentSize.x, parentMin.y + rt->anchorMax.y * parentSize.y};
    Vec2 size{aMax.x - aMin.x + rt->sizeDelta.x, aMax.y - aMin.y + rt->sizeDelta.y};
    Vec2 anchorRef{Lerp(aMin.x, aMax.x, rt->pivot.x), Lerp(aMin.y, aMax.y, rt->pivot.y)};
    Vec2 anchored = rt->anchoredPosition;
    Vec2 lp = t.localPosition.xy();
    // Code moved the transform since the last layout (or placed it before the first one): the
    // transform wins, measured from the anchors as they are now (a new parent has other anchors).
    bool moved = rt->laidOut ? !(lp == rt->laidOutPosition) : (lp.x != 0 || lp.y != 0);
    // With anchorRef 50 and anchored position 10 the object was laid out at 60; if a tween has
    // since put it at 70, the anchored position becomes 20. If nothing moved it, the anchored
    // position stays and the object follows its anchors when the parent changes size.
    if (moved) anchored = lp - anchorRef;
    Vec2 pivotPos = anchorRef + anchored;
    if (write) {
        rt->anchoredPosition = anchored;
        t.localPosition.x = pivotPos.x;
        t.localPosition.y = pivotPos.y;
        // Must equal the position just written, or the next layout would take its own result for a
        // move made by code.
        rt->laidOutPosition = pivotPos;
        rt->laidOut = true;
    }
    return {Affine2::Trs(pivotPos, t.localRotation, t.localScale),
            {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y},
            size,
            rt->pivot};
}

// A disabled canvas counts as none, so its objects belong to the canvas above it.
Canvas* ActiveCanvas(const GameObject* g) {
    auto* c = g->GetComponent<Canvas>();
    return c && c->Enabled() ? c : nullptr;
}

// An element holds one graphic: the first enabled one in component order.
Graphic* EnabledGraphic(const GameObject* g) {
    for (auto& c : g->Components())
        if (auto* gr = Live(dynamic_cast<Graphic*>(c.get())); gr && gr->Enabled()) return gr;
    return nullptr;
}

// The root canvas's own placement: it covers the screen, centred, whatever its transform says.
Placement PlaceRoot(Canvas* canvas, bool write) {
    Vec2 size = canvas->Size();
    GameObject* g = canvas->gameObject();
    // The stored values are overwritten on each rebuild, so changes made by code to a root
    // canvas's anchors, size or position do not last.
    if (write) {
        RectTransform& rt = g->EnsureRect();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {};
        rt.sizeDelta = size;
        g->transform.localPosition = {};
        rt.laidOutPosition = {};
        rt.laidOut = true;
    }
    return {{}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, size, {0.5f, 0.5f}};
}

// Passed by value down the tree, so a group affects its own subtree and not its siblings.
struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

GroupState ApplyGroup(const GameObject* g, GroupState s) {
    if (auto* group = g->GetComponent<UIGroup>(); group && group->Enabled()) {
        if (group->ignoreParentGroups) s = {};
        s.alpha *= group->alpha;
        s.blocks = s.blocks && group->blocksRaycasts;
        s.interactable = s.interactable && group->interactable;
    }
    return s;
}

struct LayerWork {
    Canvas* canvas;
    std::vector<UIElement> elements;
};

// What the parent would have handed down, kept so that a postponed canvas is placed as if the
// visit had gone straight on.
struct NestedStart {
    GameObject* object;
    Affine2 parentToScreen;
    Vec2 parentSize, parentPivot;
    GroupState groups;
};

// Adds the object before its children, so children draw over their parent and later siblings over
// earlier ones. An inactive or dying object drops its whole subtree.
void VisitTree(GameObject* g, Canvas* layer, const Affine2& parentToScreen, Vec2 parentSize, Vec2 parentPivot,
               GroupState groups, bool isLayerRoot, std::vector<UIElement>& out, std::vector<NestedStart>& nested) {
    if (!g->ActiveInHierarchy() || g->IsDestroying()) return;
    if (!isLayerRoot) {
        // A nested canvas without `overrideSorting` stays in the surrounding layer and is treated
        // like any other object.
        if (Canvas* c = ActiveCanvas(g); c && c->overrideSorting) {
            nested.push_back({g, parentToScreen, parentSize, parentPivot, groups});
            return;
        }
    }
    Placement p = (isLayerRoot && layer->RootCanvas() == layer) ? PlaceRoot(layer, true)
                                                                 : Place(g, parentSize, parentPivot, true);
    GroupState s = ApplyGroup(g, groups);
    UIElement e;
    e.object = g;
    e.canvas = layer;
    e.graphic = EnabledGraphic(g);
    e.toScreen = parentToScreen * p.local;
    e.rect = p.rect;
    e.alpha = s.alpha;
    e.blocksRaycasts = s.blocks;
    e.interactable = s.interactable;
    out.push_back(e);
    Affine2 toScreen = e.toScreen;
    for (std::size_t i = 0; i < g->Children().size(); ++i)
        VisitTree(g->Children()[i].get(), layer, toScreen, p.size, p.pivot, s, false, out, nested);
}

}  // namespace

void UILayout::Rebuild() {
    elements.clear();
    layers.clear();
    std::vector<LayerWork> work;
    std::vector<NestedStart> nested;
    for (Canvas* c : graphics.Canvases()) {
        // Nested canvases are skipped here because the visit of their root reaches them.
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || c->RootCanvas() != c) continue;
        LayerWork w{c, {}};
        VisitTree(c->gameObject(), c, c->CanvasToScreen(), {}, {}, {}, true, w.elements, nested);
        work.push_back(std::move(w));
        // Nested layers found while visiting (they may nest further).
        while (!nested.empty()) {
            // Taking the last one first is fine: the order of the layers is settled by the sort
            // below.
            NestedStart n = nested.back();
            nested.pop_back();
            LayerWork nw{ActiveCanvas(n.object), {}};
            // A nested canvas keeps the UI groups above it and its place in its parent's rectangle.
            {
                Placement p = Place(n.object, n.parentSize, n.parentPivot, true);
                GroupState s = ApplyGroup(n.object, n.groups);
                UIElement e;
                e.object = n.object;
                e.canvas = nw.canvas;
                e.graphic = EnabledGraphic(n.object);
                e.toScreen = n.parentToScreen * p.local;
                e.rect = p.rect;
                e.alpha = s.alpha;
                e.blocksRaycasts = s.blocks;
                e.interactable = s.interactable;
                nw.elements.push_back(e);
                for (std::size_t i = 0; i < n.object->Children().size(); ++i)
                    VisitTree(n.object->Children()[i].get(), nw.canvas, e.toScreen, p.size, p.pivot, s, false,
                              nw.elements, nested);
            }
            work.push_back(std::move(nw));
        }
    }
    // Among equal sorting orders the canvas created later is drawn on top.
    std::stable_sort(work.begin(), work.end(), [](const LayerWork& a, const LayerWork& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.canvas->CreationIndex() < b.canvas->CreationIndex();
    });
    for (auto& w : work) {
        std::size_t begin = elements.size();
        elements.insert(elements.end(), w.elements.begin(), w.elements.end());
        // Indices rather than pointers, since `elements` may still reallocate: layers of 3 and 2
        // elements get [0, 3) and [3, 5).
        layers.push_back({w.canvas, begin, elements.size()});
    }
}

// Walks from the topmost layer and element down. `interactable` is not looked at, so a disabled
// button still keeps the tap from what lies behind it. The returned pointer is into `elements` and
// holds until the next Rebuild.
const UIElement* UILayout::HitTest(Vec2 screen) const {
    for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
        if (!l->canvas->raycast) continue;
        // The test comes before the decrement, so `i` runs from end - 1 down to begin and an empty
        // layer is skipped.
        for (std::size_t i = l->end; i-- > l->begin;) {
            const UIElement& e = elements[i];
            if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts) continue;
            const Affine2& m = e.toScreen;
            // An element scaled to zero on an axis has no inverse and no area to hit.
            if (m.a * m.d - m.b * m.c == 0) continue;
            if (e.graphic->HitLocal(m.Inverse().Apply(screen), e.rect)) return &e;
        }
    }
    return nullptr;
}

bool UILayout::Locate(const GameObject* object, Affine2& toScreen, Rect& rect) {
    if (!object || !object->ActiveInHierarchy()) return false;
    std::vector<GameObject*> chain;
    Canvas* root = nullptr;
    std::size_t rootAt = 0;
    // Goes all the way up, so the topmost active canvas wins over nested ones.
    for (GameObject* g = const_cast<GameObject*>(object); g; g = g->Parent()) {
        chain.push_back(g);
        if (Canvas* c = ActiveCanvas(g)) {
            root = c;
            rootAt = chain.size() - 1;
        }
    }
    if (!root) return false;
    Placement p = PlaceRoot(root, false);
    Affine2 m = root->CanvasToScreen();
    // Back down from the root's child to the object: for the chain label, panel, canvas, `rootAt`
    // is 2 and the loop places the panel, then the label. For the root canvas itself it does not
    // run, and the canvas's own rectangle is returned.
    for (std::size_t i = rootAt; i-- > 0;) {
        Placement q = Place(chain[i], p.size, p.pivot, false);
        m = m * q.local;
        p = q;
    }
    toScreen = m;
    rect = p.rect;
    return true;
}

bool UILayout::ScreenCenter(const GameObject* object, Vec2& center) {
    Affine2 m;
    Rect r;
    if (!Locate(object, m, r)) return false;
    center = m.Apply(r.Center());
    return true;
}

bool UILayout::ScreenCorners(const GameObject* object, Vec2 corners[4]) {
    Affine2 m;
    Rect r;
    if (!Locate(object, m, r)) return false;
    // The corners are named in the object's own space, with y up; on a rotated object the first
    // need not be the lowest on screen.
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.y + r.h});
    corners[2] = m.Apply({r.x + r.w, r.y + r.h});
    corners[3] = m.Apply({r.x + r.w, r.y});
    return true;
}

bool UILayout::ScreenToLocal(const GameObject* object, Vec2 screen, Vec2& local) {
    Affine2 m;
    Rect r;
    // Also false for an object flattened to zero scale, where a screen point has no single local
    // one.
    if (!Locate(object, m, r) || m.a * m.d - m.b * m.c == 0) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool UILayout::WorldCorners(const GameObject* object, Vec3 corners[4], const Camera* camera) {
    if (!camera) camera = Camera::Main();
    Vec2 s[4];
    // Without a camera or a placement `corners` is left untouched.
    if (!camera || !ScreenCorners(object, s)) return false;
    for (int i = 0; i < 4; ++i) corners[i] = camera->ScreenToWorldPoint(s[i]);
    return true;
}

}  // namespace pf
