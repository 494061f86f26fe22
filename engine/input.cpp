/*
 * Turns SDL events and injected input into per-frame key, pointer and touch state, and sends
 * presses, releases and clicks to the object under the pointer. ProcessFrame is meant to run once
 * a frame: it clears the one-frame flags, polls SDL, updates the pads and then plays the injected
 * queue through the same PointerDown, PointerUp and SetKey that real events use. The static
 * queries read what that pass left in the current instance, and answer false, zero, null or empty
 * when there is none. FindTarget is the hit test behind both clicks and the queries about what
 * lies under a point.
 */
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/pointer_handler.h"
#include "engine/render/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_layout.h"

namespace pf {
namespace {
Input* currentInput = nullptr;

enum Which { kDown, kUp, kClick };

// A disabled or dying handler does not count, so a tap on its object goes on to the parent.
bool HasHandler(const GameObject* g) {
    for (auto& c : g->Components())
        if (dynamic_cast<IPointerHandler*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroying()) return true;
    return false;
}

// Taps bubble up to the nearest object that handles them.
GameObject* HandlerOwner(GameObject* g) {
    for (; g; g = g->Parent())
        if (HasHandler(g)) return g;
    return nullptr;
}
}  // namespace

// The newest instance becomes the one the static functions use.
Input::Input(Engine& e) : engine(e) { currentInput = this; }
Input::~Input() {
    // An older instance that dies later must not unhook the newer one.
    if (currentInput == this) currentInput = nullptr;
}
Input* Input::Get() { return currentInput; }

void Input::ProcessFrame() {
    // Only what lasts one frame is cleared here. Held keys, held buttons and the pointer position
    // carry over until an event changes them.
    keysDown.clear();
    tapDown = false;
    textInput.clear();
    keysUp.clear();
    for (int i = 0; i < 3; ++i) buttonDown[i] = buttonUp[i] = false;
    // A finished touch stays listed for the frame in which it ended, so game code can see the
    // Ended phase, and goes at the start of the next. One that begins and ends within a single
    // frame shows only as Ended.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches) t.phase = TouchPhase::Stationary;

    Graphics* g = Graphics::Instance();
    // Without a window nothing is polled here, but the pads and the injected queue below still
    // run.
    if (g && g->HasWindow()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }

    pads.Update();

    // Keys injected last frame go up now, so GetKeyDown and GetKeyUp each see one frame.
    auto release = std::move(releaseNext);
    // A moved-from vector has no promised contents, hence the clear. Releases run before the new
    // batch, so a key tapped on two successive frames goes up and then down again in the second
    // one and gives a fresh press.
    releaseNext.clear();
    for (KeyCode k : release) SetKey(k, false);

    // The queue is taken out before it is played. Input that a handler injects during the loop
    // waits for the next frame instead of growing the vector being walked.
    auto batch = std::move(injected);
    injected.clear();
    for (auto& in : batch) {
        switch (in.kind) {
            case Injected::Tap:
                PointerDown(in.point);
                PointerUp(in.point);
                break;
            case Injected::TapObject: {
                // The object and its position are looked up now, not when the tap was queued, so
                // an object that has moved is tapped where it stands. The tap then goes by
                // position: whatever covers that point receives it.
                GameObject* obj = in.object.Get();
                Vec2 p;
                if (!obj || !ScreenPointOf(obj, p)) {
                    Log::Warning("input: injected tap on an object that is gone or not on screen");
                    break;
                }
                PointerDown(p);
                PointerUp(p);
                break;
            }
            case Injected::Down: PointerDown(in.point); break;
            case Injected::Up: PointerUp(in.point); break;
            case Injected::KeyDown: SetKey(in.key, true); break;
            case Injected::KeyUp: SetKey(in.key, false); break;
            case Injected::KeyTap:
                // If the key is already held this adds no new press, yet the release queued below
                // still lifts it next frame.
                SetKey(in.key, true);
                releaseNext.push_back(in.key);
                break;
            case Injected::Text:
                // InjectText adds one string and one Text entry together, so each entry takes the
                // oldest string and the text keeps its place among the other injected events.
                if (!injectedText.empty()) {
                    textInput += injectedText.front();
                    injectedText.erase(injectedText.begin());
                }
                break;
        }
    }
}

void Input::SetMinimized(bool on) {
    // Several SDL events can report the same change, such as restored and shown. Only the first
    // gets through, so pause and resume go out in pairs.
    if (minimized == on) return;
    minimized = on;
    // The scenes stop before the pause event goes out, and run again only after the resume event.
    if (on) engine.SetWindowHidden(true);
    engine.SendApplicationPause(on);
    if (!on) engine.SetWindowHidden(false);
}

void Input::HandleEvent(const SDL_Event& e) {
    Graphics* g = Graphics::Instance();
    auto toScreen = [g](float x, float y) { return g ? g->WindowToScreen({x, y}) : Vec2{x, y}; };
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.SendApplicationFocus(false); break;
                // Not SDL_WINDOWEVENT_HIDDEN: drivers send it around their own window set-up, and a
                // window the player hides is minimised.
                case SDL_WINDOWEVENT_MINIMIZED: SetMinimized(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Restoring from maximised also arrives here: only a minimise is a pause.
                    SetMinimized(false);
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetMinimized(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetMinimized(false); break;
        case SDL_KEYDOWN:
            // The desktop's full-screen keys belong to the window, not to the game.
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                // The repeats of a held key would flip the mode back and forth. They are swallowed
                // along with the first press, so Alt+Return does not also reach the game as
                // Submit.
                if (!e.key.repeat && g) g->ToggleFullscreen();
                break;
            }
            if (!e.key.repeat) SetKey(KeyCode(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP: SetKey(KeyCode(e.key.keysym.sym), false); break;
        case SDL_TEXTINPUT: textInput += e.text.text; break;
        case SDL_MOUSEMOTION:
            // Mouse motion that SDL makes up from touches is dropped, and a real mouse cannot pull
            // the pointer away while a finger is steering it.
            if (e.motion.which != SDL_TOUCH_MOUSEID && !pointerIsFinger)
                pointer = toScreen(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events handle touches
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = toScreen(float(e.button.x), float(e.button.y));
            // Only the left button (0) presses and clicks objects. Right (1) and middle (2) just
            // set their flags, and further buttons map to -1 and are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b == 0) {
                if (down) PointerDown(p);
                else PointerUp(p);
            } else if (b > 0) {
                buttonHeld[b] = down;
                (down ? buttonDown : buttonUp)[b] = true;
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions from 0 to 1. On a 1920 by 1080 screen, (0.5,
            // 0.25) becomes (960, 270).
            Vec2 size = g ? g->ScreenSizeF() : Vec2{1, 1};
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            int64_t id = int64_t(e.tfinger.fingerId);
            auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
            if (e.type == SDL_FINGERDOWN) {
                if (it == touches.end()) touches.push_back({id, p, TouchPhase::Began});
                // The first finger down becomes the pointer; others appear only in `touches`. When
                // it lifts, a finger still resting on the screen does not take over: the next one
                // to come down does.
                if (pointerFinger < 0) {
                    pointerFinger = id;
                    pointerIsFinger = true;
                    PointerDown(p);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                if (it != touches.end()) it->position = p, it->phase = TouchPhase::Moved;
                if (id == pointerFinger) pointer = p;
            } else {
                if (it != touches.end()) it->position = p, it->phase = TouchPhase::Ended;
                if (id == pointerFinger) {
                    PointerUp(p);
                    pointerFinger = -1;
                    pointerIsFinger = false;
                }
            }
            break;
        }
        default: break;
    }
}

// The held set decides what counts as a change: pressing a held key or releasing one that is up
// sets no flag. A press and release within one frame leave the key in both `keysDown` and
// `keysUp`, though it is no longer held.
void Input::SetKey(KeyCode key, bool down) {
    int32_t k = int32_t(key);
    // Letters arrive lower-case from SDL; keep one code per key.
    if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
    if (down) {
        if (keysHeld.insert(k).second) keysDown.insert(k);
    } else if (keysHeld.erase(k)) {
        keysUp.insert(k);
    }
}

// Returns the object whose handlers would get a tap at this point, or null. `overUI` is reported
// separately because UI without handlers gives null too, yet still blocks the world.
GameObject* Input::FindTarget(Vec2 screen, bool* overUI) const {
    if (overUI) *overUI = false;
    Graphics* g = Graphics::Instance();
    if (!g) return nullptr;
    // Handlers of an earlier event may have opened or moved UI: lay out again before each test.
    g->Layout().Rebuild();
    if (const UIElement* e = g->Layout().HitTest(screen)) {
        if (overUI) *overUI = true;
        return HandlerOwner(e->object);  // a UI element without handlers still covers the world
    }
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    Vec2 world = cam->ScreenToWorldPoint(screen).xy();
    Collider2D* best = nullptr;
    for (Collider2D* c : g->Colliders()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || !c->OverlapPoint(world)) continue;
        // The higher HitOrder wins, and a tie goes to the collider created later: with equal
        // orders and creation indices 3 and 8, the one with 8 is hit.
        if (!best || c->HitOrder() > best->HitOrder() ||
            (c->HitOrder() == best->HitOrder() && c->CreationIndex() > best->CreationIndex()))
            best = c;
    }
    // Only the topmost collider is asked. If neither its object nor a parent handles taps, the
    // result is null and nothing beneath gets the tap.
    return best ? HandlerOwner(best->gameObject()) : nullptr;
}

void Input::Send(GameObject* target, int which) {
    if (!target) return;
    // Handles: a handler may destroy its object or others on it while we go through the list.
    std::vector<Handle<Component>> list;
    for (auto& c : target->Components())
        if (dynamic_cast<IPointerHandler*>(c.get())) list.emplace_back(c.get());
    for (auto& h : list) {
        // Live, not Get: a component destroyed by an earlier handler still resolves until the
        // end-of-frame sweep. Being enabled is also tested here, at delivery, so a handler can
        // switch off the ones after it.
        Component* c = h.Live();
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* p = dynamic_cast<IPointerHandler*>(c);
        if (which == kDown) p->OnPointerDown();
        else if (which == kUp) p->OnPointerUp();
        else p->OnPointerClick();
    }
}

void Input::PointerDown(Vec2 screen) {
    pointer = screen;
    tapDown = true;
    buttonHeld[0] = true;
    buttonDown[0] = true;
    // The flags above are set even with taps off, so GetTapDown and the mouse queries still report
    // the press while no object hears of it.
    if (!tapsEnabled) return;
    GameObject* target = FindTarget(screen, nullptr);
    // Stored before the handlers run, so they can already see it through PressedObject. A press on
    // nothing stores null, and its release then cannot click.
    pressed = target;
    Send(target, kDown);
}

void Input::PointerUp(Vec2 screen) {
    pointer = screen;
    buttonHeld[0] = false;
    buttonUp[0] = true;
    GameObject* was = pressed.Get();
    // Forgotten before any handler runs, and also when taps are off, so a press cannot be released
    // twice.
    pressed = nullptr;
    if (!was || !tapsEnabled) return;
    // The release goes to the object that was pressed, even if the pointer has since left it.
    // Using `was` after this call relies on Destroy only marking the object until the sweep.
    Send(was, kUp);
    // A release that lands on another object (or on nothing) is no tap.
    if (was->IsDestroying() || !was->ActiveInHierarchy()) return;
    if (FindTarget(screen, nullptr) == was) Send(was, kClick);
}

// Runs press, release and click at once, inside the call, where InjectTap waits for the next
// ProcessFrame. Returns false if the object is covered or if a parent would handle the tap. Of the
// pointer state only `tapDown` changes: the position, button flags and pressed object stay as they
// were.
bool Input::TapObject(GameObject* object) {
    Input* in = Get();
    Vec2 p;
    if (!in || !in->tapsEnabled || !object || !ScreenPointOf(object, p)) return false;
    GameObject* target = in->FindTarget(p, nullptr);
    if (!target || target != object) return false;
    in->tapDown = true;
    Handle<GameObject> alive(target);
    in->Send(target, kDown);
    // Still true: the press was delivered, even though its handler made the object go away.
    if (!alive.Get()) return true;
    in->Send(target, kUp);
    // As with a finger: a press whose handler closed or moved the object is no click.
    if (!alive.Live() || !target->ActiveInHierarchy()) return true;
    if (in->FindTarget(p, nullptr) == target) in->Send(target, kClick);
    return true;
}

// ---- static state ----

namespace {
struct ActionBinding {
    InputAction action;
    std::vector<KeyCode> keys;
    std::vector<PadButton> pads;
};
// FocusNext and FocusPrevious have no row because they depend on Shift, which a row cannot
// express; GetActionDown tests them before it comes here.
const std::vector<ActionBinding>& Bindings() {
    static const std::vector<ActionBinding> table = {
        {InputAction::Up, {KeyCode::Up}, {PadButton::DpadUp}},
        {InputAction::Down, {KeyCode::Down}, {PadButton::DpadDown}},
        {InputAction::Left, {KeyCode::Left}, {PadButton::DpadLeft}},
        {InputAction::Right, {KeyCode::Right}, {PadButton::DpadRight}},
        {InputAction::Submit, {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, {PadButton::A}},
        {InputAction::Back, {KeyCode::Escape}, {PadButton::B}},
        {InputAction::Pause, {}, {PadButton::Start}},
        {InputAction::Hint, {KeyCode::H}, {PadButton::X}},
        {InputAction::Shuffle, {KeyCode::S}, {PadButton::Y}},
        {InputAction::SwapPicture, {KeyCode::P}, {PadButton::LeftShoulder, PadButton::RightShoulder}},
    };
    return table;
}
}  // namespace

// True only in the frame of the press, so holding a key does not repeat the action. One press can
// answer several actions: the right shoulder is both FocusNext and SwapPicture, and the caller
// chooses by which it asks for.
bool Input::GetActionDown(InputAction action) {
    Input* in = Get();
    if (!in) return false;
    const bool shift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
    // Screens where the arrows have another job (the puzzle's pieces) still let the shoulders go
    // through the buttons.
    if (action == InputAction::FocusNext)
        return (GetKeyDown(KeyCode::Tab) && !shift) || in->pads.Down(PadButton::RightShoulder) ||
               in->pads.Down(PadButton::Back);
    if (action == InputAction::FocusPrevious)
        return (GetKeyDown(KeyCode::Tab) && shift) || in->pads.Down(PadButton::LeftShoulder);
    for (const ActionBinding& b : Bindings()) {
        if (b.action != action) continue;
        for (KeyCode k : b.keys)
            if (GetKeyDown(k)) return true;
        for (PadButton p : b.pads)
            if (in->pads.Down(p)) return true;
    }
    return false;
}
bool Input::GetPadButton(PadButton b) {
    Input* in = Get();
    return in && in->pads.Held(b);
}
bool Input::GetPadButtonDown(PadButton b) {
    Input* in = Get();
    return in && in->pads.Down(b);
}
int Input::PadCount() {
    Input* in = Get();
    return in ? in->pads.Count() : 0;
}
bool Input::GetTapDown() {
    Input* in = Get();
    return in && in->tapDown;
}

// True from press to release. A key that goes down and up within one frame shows in GetKeyDown and
// GetKeyUp but not here.
bool Input::GetKey(KeyCode key) {
    Input* in = Get();
    return in && in->keysHeld.count(int32_t(key));
}
bool Input::GetKeyDown(KeyCode key) {
    Input* in = Get();
    return in && in->keysDown.count(int32_t(key));
}
bool Input::GetKeyUp(KeyCode key) {
    Input* in = Get();
    return in && in->keysUp.count(int32_t(key));
}
// Indices are 0 left, 1 right and 2 middle; any other gives false.
bool Input::GetMouseButton(int b) {
    Input* in = Get();
    return in && b >= 0 && b < 3 && in->buttonHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    Input* in = Get();
    return in && b >= 0 && b < 3 && in->buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    Input* in = Get();
    return in && b >= 0 && b < 3 && in->buttonUp[b];
}
Vec2 Input::mousePosition() {
    Input* in = Get();
    return in ? in->pointer : Vec2{};
}
// Includes touches that ended this frame.
int Input::touchCount() {
    Input* in = Get();
    return in ? int(in->touches.size()) : 0;
}
// An index out of range gives a default Touch. Indices shift as ended touches are removed, so
// follow a finger across frames by its fingerId.
Touch Input::GetTouch(int i) {
    Input* in = Get();
    if (!in || i < 0 || i >= int(in->touches.size())) return {};
    return in->touches[std::size_t(i)];
}
// Does a full hit test, with a layout rebuild, on every call; keep the answer if it is needed
// several times in a frame.
bool Input::IsPointerOverUI() {
    Input* in = Get();
    if (!in) return false;
    bool over = false;
    in->FindTarget(in->pointer, &over);
    return over;
}
// Null when nothing is pressed or once the object has been freed. One that is merely marked for
// destruction is still returned.
GameObject* Input::PressedObject() {
    Input* in = Get();
    return in ? in->pressed.Get() : nullptr;
}
// Switching taps off between a press and its release drops both the release and the click for that
// object.
void Input::SetTapsEnabled(bool on) {
    if (Input* in = Get()) in->tapsEnabled = on;
}
// The result lines up with `screens`, null where nothing handles taps. One layout rebuild serves
// every point that lands on UI; a point that misses it pays for another inside FindTarget.
std::vector<GameObject*> Input::HitObjects(const std::vector<Vec2>& screens) {
    std::vector<GameObject*> hits(screens.size(), nullptr);
    Input* in = Get();
    Graphics* g = Graphics::Instance();
    if (!in || !g) return hits;
    g->Layout().Rebuild();
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (const UIElement* e = g->Layout().HitTest(screens[i])) hits[i] = HandlerOwner(e->object);
        else hits[i] = in->FindTarget(screens[i], nullptr);  // the world beneath (rare: buttons are UI)
    return hits;
}
bool Input::IsOverUI(Vec2 screen) {
    Input* in = Get();
    bool over = false;
    if (in) in->FindTarget(screen, &over);
    return over;
}
GameObject* Input::HitObject(Vec2 screen) {
    Input* in = Get();
    return in ? in->FindTarget(screen, nullptr) : nullptr;
}

// Held as a handle because the object may be freed before the queue is played; the tap is then
// skipped with a warning.
void Input::InjectTap(GameObject* object) {
    if (Input* in = Get()) in->injected.push_back({Injected::TapObject, {}, Handle<GameObject>(object)});
}
void Input::InjectTapAt(Vec2 p) {
    if (Input* in = Get()) in->injected.push_back({Injected::Tap, p, {}});
}
void Input::InjectPointerDown(Vec2 p) {
    if (Input* in = Get()) in->injected.push_back({Injected::Down, p, {}});
}
void Input::InjectPointerUp(Vec2 p) {
    if (Input* in = Get()) in->injected.push_back({Injected::Up, p, {}});
}
void Input::InjectKey(KeyCode key) {
    if (Input* in = Get()) {
        in->injected.push_back({Injected::KeyTap, {}, {}, key});
    }
}
void Input::InjectText(const std::string& text) {
    if (Input* in = Get()) {
        in->injectedText.push_back(text);
        in->injected.push_back({Injected::Text, {}, {}, KeyCode::None});
    }
}
const std::string& Input::TextInput() {
    // Gives the reference something lasting to point to when there is no instance. Otherwise the
    // text is the current frame's and is cleared by the next ProcessFrame, so copy it to keep it.
    static const std::string none;
    Input* in = Get();
    return in ? in->textInput : none;
}
// Unlike InjectKey, this queues no release: the key stays held until a key-up for it arrives.
void Input::InjectKeyDown(KeyCode key) {
    if (Input* in = Get()) in->injected.push_back({Injected::KeyDown, {}, {}, key});
}
void Input::InjectKeyUp(KeyCode key) {
    if (Input* in = Get()) in->injected.push_back({Injected::KeyUp, {}, {}, key});
}

// Picks the point where a tap should land: the UI centre if there is one, else a world position
// seen through the main camera. False means the object is inactive or there is no camera for it.
// True does not promise that a world point lies within the view.
bool Input::ScreenPointOf(const GameObject* object, Vec2& screen) {
    if (!object || !object->ActiveInHierarchy()) return false;
    if (UILayout::ScreenCenter(object, screen)) return true;
    Camera* cam = Camera::Main();
    if (!cam) return false;
    Vec2 world;
    // The collider comes first because the world hit test goes by colliders; one set off from its
    // sprite would be missed at the sprite's centre.
    if (auto* c = object->GetComponent<Collider2D>()) world = c->WorldCenter();
    else if (auto* r = object->GetComponent<SpriteRenderer>(); r && r->sprite) world = r->WorldBounds().Center();
    else world = object->transform.Position().xy();
    screen = cam->WorldToScreenPoint(world);
    return true;
}

}  // namespace pf
