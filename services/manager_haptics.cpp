#include "services/manager_haptics.h"

#include <cctype>

#include "data/manager_save.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/service_slot.h"

namespace pf {
namespace {

ServiceSlot<IHapticsDevice, DesktopHapticsDevice>& DeviceSlot() {
    static ServiceSlot<IHapticsDevice, DesktopHapticsDevice> device;
    return device;
}

ServiceSlot<IControllerRumble, SdlControllerRumble>& RumbleSlot() {
    static ServiceSlot<IControllerRumble, SdlControllerRumble> rumble;
    return rumble;
}

// Plays the gaps of a rumble pattern across frames; one pattern at a time, a new one replaces it, as
// a vibrator's new call cancels the running one. Lives on its own object kept across scene loads.
class RumblePatternPlayer : public Component {
public:
    static constexpr const char* kObjectName = "HapticsRumble";

    static RumblePatternPlayer* Get() {
        if (RumblePatternPlayer* p = live.Live()) return p;
        GameObject* go = GameObject::Create(kObjectName);
        DontDestroyOnLoad(go);
        live = Handle<RumblePatternPlayer>(go->AddComponent<RumblePatternPlayer>());
        return live.Get();
    }
    static void Forget() { live.Reset(); }

    // The pattern is taken by value and moved into the routine, which outlives this call; a
    // reference to the caller's vector could dangle at the first wait.
    void Play(std::vector<int64_t> pattern) {
        StopAllRoutines();
        StartRoutine(Run(std::move(pattern)));
    }

private:
    // Pairs of off and on durations; real time, so a slowed game does not stretch a tap.
    static Routine Run(std::vector<int64_t> pattern) {
        // With {0, 50, 50, 50}: no wait, rumble 50 ms and wait it out, then wait 50 ms, rumble 50
        // ms and wait again.
        for (std::size_t i = 0; i < pattern.size(); i += 2) {
            if (pattern[i] > 0) co_await RealSeconds(static_cast<float>(pattern[i]) / 1000.f);
            // A pattern of odd length ends in an off time with no pulse after it.
            if (i + 1 >= pattern.size()) break;
            int64_t on = pattern[i + 1];
            if (on <= 0) continue;
            ManagerHaptics::Rumble().Rumble(static_cast<uint32_t>(on));
            // Waiting out the pulse makes the next off time count from its end, not from its
            // start.
            co_await RealSeconds(static_cast<float>(on) / 1000.f);
        }
    }
    static inline Handle<RumblePatternPlayer> live{};
};

}  // namespace

// ---- wiring ----

void ManagerHaptics::SetDevice(std::unique_ptr<IHapticsDevice> device) { DeviceSlot().Set(std::move(device)); }

IHapticsDevice& ManagerHaptics::Device() { return DeviceSlot().Get(); }

void ManagerHaptics::SetRumble(std::unique_ptr<IControllerRumble> rumble) { RumbleSlot().Set(std::move(rumble)); }

IControllerRumble& ManagerHaptics::Rumble() { return RumbleSlot().Get(); }

void ManagerHaptics::ResetState() {
    vibrator = nullptr;
    vibrationEffect = false;
    DeviceSlot().Reset();
    RumbleSlot().Reset();
    RumblePatternPlayer::Forget();
}

// ---- start ----

void ManagerHaptics::Init() {
    if (!IsMobile()) return;
    vibrator = Device().SystemVibrator();
    vibrationEffect = AndroidVersion() >= kEffectsApiLevel;
}

int ManagerHaptics::ParseAndroidVersion(std::string_view description) {
    std::size_t at = description.find("API-");
    if (at == std::string_view::npos) return 0;
    // find succeeded, so at + 4 is at most the length and substr cannot throw. "API-33" gives "33"
    // and then 33; "API-9 " gives "9 ", trimmed to 9.
    std::string_view two = description.substr(at + 4, 2);
    // A one-digit level followed by a space or the end reads as that digit.
    while (!two.empty() && std::isspace(static_cast<unsigned char>(two.back()))) two.remove_suffix(1);
    if (two.empty()) return 0;
    int value = 0;
    for (char c : two) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The 0 returned off Android, or for an unreadable description, is below every level tested here,
// so callers fall to the older vibrate calls.
int ManagerHaptics::AndroidVersion() {
    if (!Device().IsAndroid()) return 0;
    return ParseAndroidVersion(Device().OperatingSystem());
}

bool ManagerHaptics::HapticsOn() { return ManagerSave::GetBool(kHapticsKey, false); }

// ---- effects ----

void ManagerHaptics::VibratePop() {
    if (!HapticsOn()) return;
    if (IsMobile())
        VibrateAndroid(50);
    else
        Rumble().Rumble(50);
}

void ManagerHaptics::VibratePeek() {
    if (!HapticsOn()) return;
    if (IsMobile())
        VibrateAndroid(100);
    else
        Rumble().Rumble(100);
}

void ManagerHaptics::VibrateNope() {
    static const std::vector<int64_t> kNope{0, 50, 50, 50};
    if (!HapticsOn()) return;
    if (IsMobile())
        VibrateAndroid(kNope, -1);
    else
        RumblePattern(kNope);
}

void ManagerHaptics::Vibrate() {
    if (!HapticsOn() || !IsMobile() || !vibrator) return;
    vibrator->HandheldVibrate();
}

void ManagerHaptics::VibrateAndroid(int64_t milliseconds) {
    // Before Init there is no vibrator to call: nothing happens rather than a crash.
    if (!IsMobile() || !vibrator) return;
    // Same limit as kEffectsApiLevel: 26 and up take the one-shot effect with an amplitude, 25 and
    // below the plain duration.
    if (AndroidVersion() > 25)
        vibrator->VibrateOneShot(milliseconds, IVibrator::kDefaultAmplitude);
    else
        vibrator->Vibrate(milliseconds);
}

void ManagerHaptics::VibrateAndroid(const std::vector<int64_t>& pattern, int repeat) {
    if (!IsMobile() || !vibrator) return;
    if (AndroidVersion() > 25)
        vibrator->VibrateWaveform(pattern, repeat);
    else
        vibrator->Vibrate(pattern, repeat);
}

// Asks the device afresh instead of reading the pointer bound by Init, so the answer does not
// depend on Init having run.
bool ManagerHaptics::HasVibrator() {
    if (!IsMobile()) return false;
    IVibrator* v = Device().SystemVibrator();
    return v && v->HasVibrator();
}

// Expects off and on times in turn, starting with off, so pulses sit at odd indexes. Without an
// engine {0, 50, 50, 50} becomes one 50 ms rumble.
void ManagerHaptics::RumblePattern(const std::vector<int64_t>& pattern) {
    if (!Engine::Exists()) {
        // No frames to wait on: the first pulse alone.
        for (std::size_t i = 1; i < pattern.size(); i += 2)
            if (pattern[i] > 0) {
                Rumble().Rumble(static_cast<uint32_t>(pattern[i]));
                return;
            }
        return;
    }
    RumblePatternPlayer::Get()->Play(pattern);
}

}  // namespace pf
