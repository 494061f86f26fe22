#include "platform/haptics/controller_rumble.h"

#include <SDL.h>

#include "engine/log.h"

namespace pf {
namespace {

// A light tap: mostly the high-frequency motor, which reads as a click rather than a shake.
constexpr Uint16 kLowFrequency = 0x3000;
constexpr Uint16 kHighFrequency = 0xC000;

}  // namespace

SdlControllerRumble::~SdlControllerRumble() {
    // After SDL_Quit the controller is gone already and must not be touched.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (controller) SDL_GameControllerClose(controller);
    if (startedSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlControllerRumble::Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        controller = nullptr;  // closed with the subsystem
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("Haptics: no game controller support: ") + SDL_GetError());
            return nullptr;
        }
        startedSubsystem = true;
    }
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
            controller = c;
        else if (c)
            SDL_GameControllerClose(c);
    }
    return controller;
}

bool SdlControllerRumble::Rumble(uint32_t milliseconds) {
    SDL_GameController* c = Controller();
    return c && SDL_GameControllerRumble(c, kLowFrequency, kHighFrequency, milliseconds) == 0;
}

}  // namespace pf
