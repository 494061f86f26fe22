#include "engine/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

// A third of the stick's travel: a resting stick that drifts a little is no press.
constexpr Sint16 kStickThreshold = 32767 / 3;

// The subsystem is started once per process and left to SDL_Quit: starting and stopping it for every
// engine (tests make hundreds) would scan the devices each time.
bool StartSubsystem() {
    static const bool ok = [] {
        // Without a window nothing reads SDL's event queue: its SIGINT and SIGTERM handlers would turn
        // a stop request into a quit event nobody sees, and the program would not stop.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // SDL's default stays: a pad drives the game only while its window has the focus, as the keys
        // do (a player in another window does not press our buttons by the way).
        // Counted by SDL: started here even when someone (the rumble) started it already.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Info(std::string("input: no game controller support: ") + SDL_GetError());
            return false;
        }
        // State is polled, not queued: with the events on, a headless run would fill a queue it never reads.
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
        if (auto db = Resources::LoadText("Input/gamecontrollerdb.txt")) {
            SDL_RWops* rw = SDL_RWFromConstMem(db->data(), int(db->size()));
            const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
            if (added < 0)
                Log::Warning(std::string("input: controller mappings not read: ") + SDL_GetError());
            else
                Log::Info("input: " + std::to_string(added) + " controller mappings read");
        }
        return true;
    }();
    return ok;
}

}  // namespace

Gamepads::~Gamepads() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;  // closed with the subsystem already
    for (SDL_GameController* c : open) SDL_GameControllerClose(c);
}

bool Gamepads::Start() {
    if (started) return true;
    if (unavailable) return false;
    if (!StartSubsystem()) {
        unavailable = true;
        return false;
    }
    started = true;
    return true;
}

void Gamepads::Scan() {
    // Gone ones first: a pad pulled out and plugged in again comes back under a new instance id.
    std::erase_if(open, [](SDL_GameController* c) {
        if (SDL_GameControllerGetAttached(c)) return false;
        Log::Info(std::string("input: controller removed: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
        SDL_GameControllerClose(c);
        return true;
    });
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        const bool known = std::any_of(open.begin(), open.end(), [id](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        if (known) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            open.push_back(c);
            Log::Info(std::string("input: controller connected: ") +
                      (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
        }
    }
}

void Gamepads::Update() {
    down.fill(false);
    if (!Start()) return;
    SDL_GameControllerUpdate();
    Scan();
    std::array<bool, std::size_t(PadButton::Count)> now{};
    for (SDL_GameController* c : open) {
        for (int b = 0; b < int(PadButton::Count); ++b)
            if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b))) now[std::size_t(b)] = true;
        const Sint16 x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        const Sint16 y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);  // down is positive
        if (x <= -kStickThreshold) now[Index(PadButton::DpadLeft)] = true;
        if (x >= kStickThreshold) now[Index(PadButton::DpadRight)] = true;
        if (y <= -kStickThreshold) now[Index(PadButton::DpadUp)] = true;
        if (y >= kStickThreshold) now[Index(PadButton::DpadDown)] = true;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        down[i] = now[i] && !held[i];
        held[i] = now[i];
    }
}

}  // namespace pf
