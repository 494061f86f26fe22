#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace pf {

// Game controller buttons, numbered as SDL's GameController API numbers them (its standard layout:
// A at the bottom of the face buttons, B on the right, X on the left, Y on top).
enum class PadButton : int {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// Every connected game controller, read through SDL's GameController API with its mapping database
// (SDL's built-in mappings, plus "Input/gamecontrollerdb.txt" from the assets when one ships, plus
// SDL_GAMECONTROLLERCONFIG). Controllers are found and dropped by polling, once per frame, so a pad
// plugged in or pulled out mid-game works the same with a window and headless. The left stick counts as
// the d-pad once it leans past a third of its travel.
//
// State is the union over all controllers: any pad's A is "A".
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens new controllers, drops gone ones, and reads the buttons of this frame.
    void Update();

    bool Held(PadButton b) const { return held[Index(b)]; }
    bool Down(PadButton b) const { return down[Index(b)]; }
    int Count() const { return int(open.size()); }

private:
    static std::size_t Index(PadButton b) { return std::size_t(b); }
    bool Start();
    void Scan();

    bool started = false;
    bool unavailable = false;
    std::vector<_SDL_GameController*> open;
    std::array<bool, std::size_t(PadButton::Count)> held{}, down{};
};

}  // namespace pf
