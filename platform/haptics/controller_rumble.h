#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _SDL_GameController;

namespace pf {

// Short rumbles of a game controller, the desktop's stand-in for a phone's vibrator.
class IControllerRumble {
public:
    virtual ~IControllerRumble() = default;
    // One pulse of `milliseconds`; false when no controller with rumble is connected.
    virtual bool Rumble(uint32_t milliseconds) = 0;
};

// The first connected game controller, through SDL's rumble. The controller subsystem starts on first
// use; a controller that was unplugged is replaced by the next one found.
class SdlControllerRumble final : public IControllerRumble {
public:
    ~SdlControllerRumble() override;
    bool Rumble(uint32_t milliseconds) override;

private:
    _SDL_GameController* Controller();
    _SDL_GameController* controller = nullptr;
    bool startedSubsystem = false;
};

// Test double: records each pulse with the time the caller gives it.
class RecordingRumble final : public IControllerRumble {
public:
    struct Pulse {
        double at;  // seconds, from `clock`
        uint32_t milliseconds;
    };
    double (*clock)() = nullptr;
    std::vector<Pulse> pulses;
    bool Rumble(uint32_t milliseconds) override {
        pulses.push_back({clock ? clock() : 0.0, milliseconds});
        return true;
    }
};

}  // namespace pf
