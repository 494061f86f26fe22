#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// What the platform's vibrator service offers through the device bridge. Android 8 (API level 26)
// brought vibration effects; older systems take durations and patterns directly.
class IVibrator {
public:
    static constexpr int kDefaultAmplitude = -1;

    virtual ~IVibrator() = default;
    virtual bool HasVibrator() = 0;
    // Before API level 26.
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    // API level 26 and above: VibrationEffect.createOneShot and createWaveform, passed to vibrate.
    virtual void VibrateOneShot(int64_t milliseconds, int amplitude) = 0;
    virtual void VibrateWaveform(const std::vector<int64_t>& pattern, int repeat) = 0;
    // The engine's default handheld vibration.
    virtual void HandheldVibrate() = 0;
};

// The device the game runs on, as the haptics see it.
class IHapticsDevice {
public:
    virtual ~IHapticsDevice() = default;
    virtual bool IsMobilePlatform() const = 0;
    virtual bool IsAndroid() const = 0;
    // The operating-system description text ("Android OS 10 / API-29 (...)" on a phone).
    virtual std::string OperatingSystem() const = 0;
    // The system service "vibrator"; null where there is none.
    virtual IVibrator* SystemVibrator() = 0;
};

// This desktop: not a mobile platform and no vibrator; the description is the kernel's.
class DesktopHapticsDevice final : public IHapticsDevice {
public:
    bool IsMobilePlatform() const override { return false; }
    bool IsAndroid() const override { return false; }
    std::string OperatingSystem() const override;
    IVibrator* SystemVibrator() override { return nullptr; }
};

// Test double of a phone: an Android device whose description the test sets, with a vibrator that
// records each call as text ("vibrate 100", "oneShot 100 -1", "waveform 0,50,50,50 -1").
class RecordingVibrator final : public IVibrator {
public:
    bool hasVibrator = true;
    std::vector<std::string> calls;
    bool HasVibrator() override { return hasVibrator; }
    void Vibrate(int64_t ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    void Vibrate(const std::vector<int64_t>& p, int repeat) override { calls.push_back("vibrate " + Join(p, repeat)); }
    void VibrateOneShot(int64_t ms, int amplitude) override {
        calls.push_back("oneShot " + std::to_string(ms) + " " + std::to_string(amplitude));
    }
    void VibrateWaveform(const std::vector<int64_t>& p, int repeat) override {
        calls.push_back("waveform " + Join(p, repeat));
    }
    void HandheldVibrate() override { calls.push_back("handheld"); }

private:
    static std::string Join(const std::vector<int64_t>& p, int repeat) {
        std::string s;
        for (std::size_t i = 0; i < p.size(); ++i) s += (i ? "," : "") + std::to_string(p[i]);
        return s + " " + std::to_string(repeat);
    }
};

class FakeAndroidDevice final : public IHapticsDevice {
public:
    explicit FakeAndroidDevice(std::string description) : description(std::move(description)) {}
    bool IsMobilePlatform() const override { return true; }
    bool IsAndroid() const override { return true; }
    std::string OperatingSystem() const override { return description; }
    IVibrator* SystemVibrator() override { return &vibrator; }
    std::string description;
    RecordingVibrator vibrator;
};

}  // namespace pf
