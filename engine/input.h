#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/gamepads.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

union SDL_Event;

namespace pf {

class Engine;

// Key codes: the SDL key code values (printable keys are their lower-case character, e.g. KeyCode('a')).
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // also the Android back key
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Right = (1 << 30) | 79, Left, Down, Up,
    KeypadEnter = (1 << 30) | 88,
    LeftShift = (1 << 30) | 225,
    RightShift = (1 << 30) | 229,
};

// What a key or a controller button asks of the game. Each has its keys and its pad buttons in one
// table (input.cpp), so every screen that reads an action serves the keyboard and the pad alike.
enum class InputAction {
    Up, Down, Left, Right,  // arrows; d-pad or left stick
    Submit,                 // Enter, Space; A
    Back,                   // Esc; B
    Pause,                  // Start (the keyboard pauses with Back)
    FocusNext,              // Tab; right shoulder, Back
    FocusPrevious,          // Shift+Tab; left shoulder
    Hint,                   // H; X
    Shuffle,                // S; Y
    SwapPicture,            // P; either shoulder
};

enum class TouchPhase { Began, Moved, Stationary, Ended };
struct Touch {
    int64_t fingerId = 0;
    Vec2 position{};  // screen pixels, origin top-left, y down
    TouchPhase phase = TouchPhase::Began;
};

// Pointer, touch and keyboard input, read in the first step of each frame (engine.h).
//
// One pointer: the left mouse button, or the first finger down (further fingers only show in
// touches). A tap is a press and a release on the same object:
//   1. UI first: canvases from the top layer down, within a canvas the last drawn element first; only
//      raycast-target graphics whose UIGroups block raycasts take it. A UI element that is hit takes
//      the tap even when nothing on it handles taps (it covers what lies below).
//   2. Then world colliders (Collider2D) under the main camera: highest sorting order first, then the
//      one created last.
// The object hit gets the events through its IPointerHandler components (pointer_handler.h), or its
// nearest parent with such components does.
//
// Everything is static and reaches the current engine's input.
//
// Test injection (applied at the input step of the next frame, in the order injected):
//   Input::InjectTap(object)      press + release at the centre of the object on screen (its UI
//                                 rectangle, or its collider / sprite / position in the world), so
//                                 whatever covers it takes the tap, as with a real finger;
//   Input::InjectTapAt(screen)    press + release at a screen point;
//   Input::InjectPointerDown(p) / InjectPointerUp(p)   a press or a release alone (drags, long presses);
//   Input::InjectKey(key)         the key goes down at the next frame and up at the one after.
//
// Keys and controller buttons never reach an object by themselves: a screen that acts on them hands the
// object a finger would have tapped to TapObject, which gives it the tap only if a finger at its centre
// would reach it (nothing covers it, its UI groups take taps, its handler is enabled).
class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Polls window events (when there is a window) and dispatches taps and injected events.
    void ProcessFrame();

    // ---- state of this frame ----
    static bool GetKey(KeyCode key);
    // The text typed this frame (UTF-8, from the system's text input); empty when none.
    static const std::string& TextInput();
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Button 0 is the left mouse button or the first finger; 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // True in the frame a press went to the game by any means: the mouse, a finger, or a key or pad
    // button standing in for a tap (TapObject).
    static bool GetTapDown();
    // The action was asked for this frame (its key or its pad button went down).
    static bool GetActionDown(InputAction action);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    // Connected game controllers.
    static int PadCount();
    // A tap on `object` now, through the same hit test and handlers as a finger at its centre: the
    // object gets press, release and click only when that finger would reach it. False (and nothing
    // happens) when something else would take the tap, the object is off screen, or taps are off.
    static bool TapObject(GameObject* object);
    // The pointer in screen pixels (origin top-left, y down).
    static Vec2 mousePosition();
    static Vec2 PointerPosition() { return mousePosition(); }
    static int touchCount();
    static Touch GetTouch(int index);
    // True while the pointer is over a UI element that takes taps.
    static bool IsPointerOverUI();
    // The object the current press went to (null when none or gone).
    static GameObject* PressedObject();

    // While disabled, no taps are dispatched (key and button state still update).
    static void SetTapsEnabled(bool on);

    // ---- injection (tests, the auto player) ----
    static void InjectTap(GameObject* object);
    static void InjectTapAt(Vec2 screen);
    static void InjectPointerDown(Vec2 screen);
    static void InjectPointerUp(Vec2 screen);
    static void InjectKey(KeyCode key);
    // Text typed, as the system's text input delivers it (any layout, composed characters), at the
    // next frame.
    static void InjectText(const std::string& text);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // Where InjectTap would press for this object; false when it has no place on screen.
    static bool ScreenPointOf(const GameObject* object, Vec2& screen);

    // The object a press at this screen point would go to (the handler owner), or null.
    static GameObject* HitObject(Vec2 screen);
    // HitObject for many points at once (one layout for all).
    static std::vector<GameObject*> HitObjects(const std::vector<Vec2>& screens);
    // True when a UI element (a panel, a popup, a cover) would take a press at this point.
    static bool IsOverUI(Vec2 screen);

private:
    struct Injected {
        enum Kind { Tap, TapObject, Down, Up, KeyDown, KeyUp, KeyTap, Text } kind;
        Vec2 point{};
        Handle<GameObject> object;
        KeyCode key = KeyCode::None;
    };
    static Input* Get();
    void HandleEvent(const SDL_Event& e);
    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void SetKey(KeyCode key, bool down);
    void SetMinimized(bool on);
    GameObject* FindTarget(Vec2 screen, bool* overUI) const;
    void Send(GameObject* target, int which);

    Engine& engine;
    std::unordered_set<int32_t> keysHeld, keysDown, keysUp;
    bool buttonHeld[3] = {}, buttonDown[3] = {}, buttonUp[3] = {};
    Vec2 pointer{};
    bool pointerIsFinger = false;
    int64_t pointerFinger = -1;
    std::vector<Touch> touches;
    std::vector<Injected> injected;
    std::vector<KeyCode> releaseNext;
    std::string textInput;
    std::vector<std::string> injectedText;
    Handle<GameObject> pressed;
    bool tapsEnabled = true;
    bool minimized = false;
    bool tapDown = false;
    Gamepads pads;
};

}  // namespace pf
