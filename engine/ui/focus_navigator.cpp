#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_layout.h"

namespace pf {
namespace {

// Above every layer of the game (the consent dialog draws at 2000), below the full-screen ads, which
// run while the scenes stand still and are closed with the back key.
constexpr int kRingSortingOrder = 4000;

std::pair<int, uint64_t> LayerOf(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && c->IsLayer()) return {c->sortingOrder, c->CreationIndex()};
    return {INT_MIN, 0};
}

bool EditingText() {
    for (InputField* field : Engine::Current().FindObjectsOfType<InputField>())
        if (field->IsFocused()) return true;
    return false;
}

bool ArrowDown() {
    for (InputAction a : {InputAction::Up, InputAction::Down, InputAction::Left, InputAction::Right})
        if (Input::GetActionDown(a)) return true;
    return false;
}

Vec2 Centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

}  // namespace

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates(std::pair<int, uint64_t>* layerOnTop) {
    std::vector<Candidate> list;
    if (layerOnTop) *layerOnTop = {INT_MIN, 0};
    Graphics* g = Graphics::Instance();
    if (!g || !Engine::Exists()) return list;
    std::vector<GameObject*> objects;
    for (Button* b : Engine::Current().FindObjectsOfType<Button>())
        if (b->IsActiveAndEnabled() && b->IsInteractable()) objects.push_back(b->gameObject());
    for (InputField* f : Engine::Current().FindObjectsOfType<InputField>())
        if (f->IsActiveAndEnabled()) objects.push_back(f->gameObject());

    const Vec2 screen = g->ScreenSizeF();
    std::vector<Rect> rects;
    std::vector<Vec2> centres;
    std::vector<GameObject*> placed;
    for (GameObject* o : objects) {
        Vec2 c[4];
        if (!UILayout::ScreenCorners(o, c)) continue;
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const Rect r{x0, y0, x1 - x0, y1 - y0};
        const Vec2 centre = Centre(r);
        if (r.w <= 0 || r.h <= 0 || centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
            continue;
        rects.push_back(r);
        centres.push_back(centre);
        placed.push_back(o);
    }
    // Only what a finger at its centre would press.
    const std::vector<GameObject*> hits = Input::HitObjects(centres);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (hits[i] != placed[i]) continue;
        const Rect& r = rects[i];
        const bool cover = r.w * r.h >= 0.9f * screen.x * screen.y;
        list.push_back({placed[i], r, LayerOf(placed[i]), cover});
    }
    if (list.empty()) return list;
    // The layer the focus belongs to: the one drawn at the screen's centre when it has buttons (a
    // dialog, a menu, a cover over the scene), else the topmost with buttons. A scene drawn in several
    // layers (a tab bar above the screen it switches) is read as one.
    std::pair<int, uint64_t> focusLayer = list.front().layer;
    for (const Candidate& c : list) focusLayer = std::max(focusLayer, c.layer);
    bool modal = false;
    if (const UIElement* e = g->Layout().HitTest({screen.x * 0.5f, screen.y * 0.5f})) {
        const auto centre = LayerOf(e->object);
        if (std::any_of(list.begin(), list.end(), [&](const Candidate& c) { return c.layer == centre; })) {
            focusLayer = centre;
            modal = true;
        }
    }
    for (Candidate& c : list) c.focusLayer = modal ? c.layer == focusLayer : true;
    if (layerOnTop && modal) *layerOnTop = focusLayer;
    // The focus layer first; then rows from the top, each row from the left.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        if (a.focusLayer != b.focusLayer) return a.focusLayer;
        return Centre(a.screen).y < Centre(b.screen).y;
    });
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = start + 1;
        const float rowY = Centre(list[start].screen).y;
        const float tolerance = std::max(8.f, list[start].screen.h * 0.5f);
        while (end < list.size() && list[end].focusLayer == list[start].focusLayer &&
               Centre(list[end].screen).y - rowY <= tolerance)
            ++end;
        std::stable_sort(list.begin() + long(start), list.begin() + long(end),
                         [](const Candidate& a, const Candidate& b) { return a.screen.x < b.screen.x; });
        start = end;
    }
    return list;
}

const FocusNavigator::Candidate* FocusNavigator::DefaultOf(const std::vector<Candidate>& list) {
    if (list.empty()) return nullptr;
    for (const Candidate& c : list) {
        if (!c.focusLayer) break;
        if (!c.cover) return &c;
    }
    return &list.front();
}

void FocusNavigator::Awake() {
    // The ring is a layer of its own above the game's, one pixel per canvas unit.
    GameObject* ringObject = GameObject::CreateUI("FocusRing", gameObject());
    ring = ringObject;
    ringObject->EnsureRect().StretchToParent();
    auto* canvas = ringObject->AddComponent<Canvas>();
    canvas->sortingOrder = kRingSortingOrder;
    canvas->raycast = false;
    GameObject* frame = GameObject::CreateUI("Frame", ringObject);
    for (int i = 0; i < 4; ++i) {
        GameObject* edge = GameObject::CreateUI("Edge" + std::to_string(i), frame);
        auto* image = edge->AddComponent<Image>();
        image->raycastTarget = false;
        image->color = ringColor;
        edges[i] = image;
    }
    ringObject->SetActive(false);
}

void FocusNavigator::OnDisable() {
    if (GameObject* r = ring.Live()) r->SetActive(false);
}

void FocusNavigator::Update() {
    const Vec2 mouse = Input::mousePosition();
    if ((mouseKnown && (mouse.x != lastMouse.x || mouse.y != lastMouse.y)) || Input::GetMouseButtonDown(0))
        shown = holding = false;
    lastMouse = mouse;
    mouseKnown = true;

    const bool others = Input::GetActionDown(InputAction::FocusNext) ||
                        Input::GetActionDown(InputAction::FocusPrevious) || Input::GetActionDown(InputAction::Submit);
    if (!others && !ArrowDown()) return;
    const bool arrows = !(arrowsYield && arrowsYield());
    if ((!others && !arrows) || EditingText()) return;
    if (yield && yield()) {
        // Tab takes the focus from the other owner (into the play screen's own buttons) until it has
        // gone round them once.
        // (Tab, or a pad's Back: its shoulders use boosters there.)
        if (!Input::GetKeyDown(KeyCode::Tab) && !Input::GetPadButtonDown(PadButton::Back)) {
            haveTopLayer = false;
            return;
        }
        holding = true;
        shown = false;
        haveTopLayer = false;
    }
    std::pair<int, uint64_t> onTop;
    const std::vector<Candidate> list = Candidates(&onTop);
    if (list.empty()) {
        focused = nullptr;
        haveTopLayer = false;
        return;
    }
    const auto inList = [&list](const GameObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const Candidate& c) { return c.object == o; });
    };
    // A new layer on top, or the focused button gone or covered: the key only shows the new focus.
    const bool fresh = !haveTopLayer || onTop != topLayer || !inList(focused.Get());
    if (fresh || !shown) {
        if (fresh) focused = DefaultOf(list)->object;
        topLayer = onTop;
        haveTopLayer = true;
        shown = true;
        return;
    }
    if (arrows) {
        if (Input::GetActionDown(InputAction::Up)) Move(list, 0, -1);
        if (Input::GetActionDown(InputAction::Down)) Move(list, 0, 1);
        if (Input::GetActionDown(InputAction::Left)) Move(list, -1, 0);
        if (Input::GetActionDown(InputAction::Right)) Move(list, 1, 0);
    }
    if (Input::GetActionDown(InputAction::FocusNext)) Cycle(list, 1);
    if (Input::GetActionDown(InputAction::FocusPrevious)) Cycle(list, -1);
    if (Input::GetActionDown(InputAction::Submit))
        if (GameObject* target = focused.Get()) Input::TapObject(target);
}

void FocusNavigator::Move(const std::vector<Candidate>& list, float dx, float dy) {
    const GameObject* from = focused.Get();
    auto at = std::find_if(list.begin(), list.end(), [from](const Candidate& c) { return c.object == from; });
    if (at == list.end()) return;
    const Vec2 c = Centre(at->screen);
    const Candidate* best = nullptr;
    float bestCost = 0;
    for (const Candidate& k : list) {
        // A "tap anywhere" cover is no place to move to: it lies under everything of its layer.
        if (k.object == from || k.cover) continue;
        const Vec2 p = Centre(k.screen);
        const float along = (p.x - c.x) * dx + (p.y - c.y) * dy;
        if (along <= 1) continue;
        const float across = std::fabs((p.x - c.x) * dy) + std::fabs((p.y - c.y) * dx);
        const float cost = along + 2 * across;
        if (!best || cost < bestCost) best = &k, bestCost = cost;
    }
    if (best) focused = best->object;
}

void FocusNavigator::Cycle(const std::vector<Candidate>& list, int step) {
    std::vector<const Candidate*> ring;
    for (const Candidate& c : list)
        if (!c.cover) ring.push_back(&c);
    if (ring.empty()) return;
    const GameObject* from = focused.Get();
    long i = 0;
    for (long k = 0; k < long(ring.size()); ++k)
        if (ring[std::size_t(k)]->object == from) i = k;
    const long n = long(ring.size());
    if (holding && (i + step < 0 || i + step >= n)) {
        // Round once: the keys go back to their other owner.
        holding = shown = false;
        focused = nullptr;
        return;
    }
    focused = ring[std::size_t(((i + step) % n + n) % n)]->object;
}

void FocusNavigator::LateUpdate() {
    if (!ring.Get()) return;
    // The board taking the keys back hides the ring until a layer comes up and a key is used again.
    if (shown && yield && yield()) shown = false;
    if (shown) {
        // A popup that opened over the focus (or closed it) hands the focus to what is on top now.
        std::pair<int, uint64_t> onTop;
        const std::vector<Candidate> list = Candidates(&onTop);
        GameObject* f = focused.Get();
        const bool valid = f && std::any_of(list.begin(), list.end(), [f](const Candidate& c) { return c.object == f; });
        if (list.empty()) {
            focused = nullptr;
        } else if (!valid || !haveTopLayer || onTop != topLayer) {
            focused = DefaultOf(list)->object;
            topLayer = onTop;
            haveTopLayer = true;
        }
    }
    PlaceRing();
}

void FocusNavigator::PlaceRing() {
    GameObject* ringObject = ring.Get();
    if (!ringObject) return;
    GameObject* f = focused.Get();
    const bool visible = shown && f && f->ActiveInHierarchy();
    Vec2 c[4];
    if (!visible || !UILayout::ScreenCorners(f, c)) {
        if (ringObject->ActiveSelf()) ringObject->SetActive(false);
        return;
    }
    if (!ringObject->ActiveSelf()) ringObject->SetActive(true);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const Vec2 screen = Graphics::Instance() ? Graphics::Instance()->ScreenSizeF() : Vec2{x1, y1};
    // Canvas units are pixels here, origin at the screen's centre, y up.
    const float m = ringMargin, t = ringThickness;
    const float left = x0 - m - screen.x * 0.5f, right = x1 + m - screen.x * 0.5f;
    const float top = screen.y * 0.5f - (y0 - m), bottom = screen.y * 0.5f - (y1 + m);
    struct Bar {
        float cx, cy, w, h;
    };
    const Bar bars[4] = {
        {(left + right) * 0.5f, top - t * 0.5f, right - left, t},
        {(left + right) * 0.5f, bottom + t * 0.5f, right - left, t},
        {left + t * 0.5f, (top + bottom) * 0.5f, t, top - bottom},
        {right - t * 0.5f, (top + bottom) * 0.5f, t, top - bottom},
    };
    for (int i = 0; i < 4; ++i) {
        Image* edge = edges[i].Get();
        if (!edge) continue;
        RectTransform& r = edge->gameObject()->EnsureRect();
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {bars[i].cx, bars[i].cy};
        r.sizeDelta = {bars[i].w, bars[i].h};
        edge->color = ringColor;
    }
}

}  // namespace pf
