#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/haptics/controller_rumble.h"
#include "platform/haptics/haptics_device.h"

namespace pf {

// Short vibration effects behind the player's "haptics" switch (off by default). On a phone they go to
// the system vibrator; this desktop is not a mobile platform, so there the same three effects (pop,
// peek, nope) rumble a connected game controller instead, and everything else returns at once.
class ManagerHaptics {
public:
    ManagerHaptics() = delete;

    static constexpr const char* kHapticsKey = "haptics";
    static constexpr int kEffectsApiLevel = 26;  // VibrationEffect

    // Bound by Init on a mobile platform.
    static inline IVibrator* vibrator = nullptr;
    static inline bool vibrationEffect = false;

    // Boot: binds the vibrator on a mobile platform; nothing else anywhere else.
    static void Init();
    // 0 when the platform is not Android, else the API level from the system's description text.
    static int AndroidVersion();
    // The two characters after "API-" read as a number; 0 when they are missing or not a number.
    static int ParseAndroidVersion(std::string_view description);

    static void VibratePop();   // 50 ms
    static void VibratePeek();  // 100 ms
    static void VibrateNope();  // off 0, on 50, off 50, on 50 ms, once
    static void Vibrate();      // the engine's default handheld vibration
    static void VibrateAndroid(int64_t milliseconds);
    static void VibrateAndroid(const std::vector<int64_t>& pattern, int repeat);
    static bool HasVibrator();

    // Wiring (null puts back the desktop device and SDL's controller rumble).
    static void SetDevice(std::unique_ptr<IHapticsDevice> device);
    static IHapticsDevice& Device();
    static void SetRumble(std::unique_ptr<IControllerRumble> rumble);
    static IControllerRumble& Rumble();
    // Back to a fresh run (unbound, desktop device, SDL rumble, no pattern playing).
    static void ResetState();

private:
    static bool HapticsOn();
    static bool IsMobile() { return Device().IsMobilePlatform(); }
    static void RumblePattern(const std::vector<int64_t>& pattern);
};

}  // namespace pf
