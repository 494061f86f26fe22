#include "presentation/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr float kRate = float(SoundSynth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

float Midi(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// A float mix buffer. Notes may be added past its end: with `wrap` (music loops) the tail folds back
// onto the start so the loop point is seamless; otherwise the buffer grows.
struct Mix {
    std::vector<float> s;
    bool wrap = false;

    explicit Mix(float seconds, bool loop = false) : s(std::size_t(seconds * kRate), 0.f), wrap(loop) {}
    void Add(std::size_t i, float v) {
        if (i >= s.size()) {
            if (wrap) {
                i %= s.size();
            } else {
                s.resize(i + 1, 0.f);
            }
        }
        s[i] += v;
    }
};

// Attack-decay envelope with an exponential tail: `attack` s up, then e^(-t / decay), cut after `length`
// with a short release so nothing clicks.
float Envelope(float t, float attack, float decay, float length) {
    float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    float d = std::exp(-std::max(0.f, t - attack) / std::max(decay, 1e-4f));
    float release = 0.02f;
    float r = t > length - release ? std::max(0.f, (length - t) / release) : 1.f;
    return a * d * r;
}

enum class VoiceKind { Bell, Pluck, Marimba, Bass, Pad, Square, Sine };

// One note of a tuned voice.
void Note(Mix& m, float start, float length, float freq, float gain, VoiceKind kind) {
    const std::size_t i0 = std::size_t(std::max(0.f, start) * kRate);
    const std::size_t n = std::size_t(length * kRate);
    float phase = 0, mphase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float t = float(k) / kRate;
        float v = 0;
        switch (kind) {
            case VoiceKind::Bell: {  // FM bell: inharmonic modulator whose depth fades quickly
                float idx = 2.2f * std::exp(-t / 0.18f) + 0.3f;
                mphase += kTwoPi * freq * 3.5f / kRate;
                phase += kTwoPi * freq / kRate;
                v = std::sin(phase + idx * std::sin(mphase)) * Envelope(t, 0.002f, 0.35f, length);
                break;
            }
            case VoiceKind::Pluck: {  // soft FM pluck, harmonic
                float idx = 1.6f * std::exp(-t / 0.08f);
                mphase += kTwoPi * freq / kRate;
                phase += kTwoPi * freq / kRate;
                v = std::sin(phase + idx * std::sin(mphase)) * Envelope(t, 0.003f, 0.16f, length);
                break;
            }
            case VoiceKind::Marimba: {  // fundamental plus the bright fourth partial, short
                phase += kTwoPi * freq / kRate;
                v = (std::sin(phase) + 0.35f * std::sin(phase * 4.f) * std::exp(-t / 0.03f)) *
                    Envelope(t, 0.002f, 0.22f, length);
                break;
            }
            case VoiceKind::Bass: {  // round triangle-ish bass
                phase += kTwoPi * freq / kRate;
                v = (std::sin(phase) + 0.25f * std::sin(2.f * phase) + 0.1f * std::sin(3.f * phase)) *
                    Envelope(t, 0.005f, 0.4f, length);
                break;
            }
            case VoiceKind::Pad: {  // slow two-oscillator pad, slightly detuned
                phase += kTwoPi * freq / kRate;
                mphase += kTwoPi * freq * 1.004f / kRate;
                float a = std::min(1.f, t / 0.25f) * std::min(1.f, std::max(0.f, (length - t) / 0.3f));
                v = (std::sin(phase) + std::sin(mphase) + 0.3f * std::sin(2.f * phase)) * 0.4f * a;
                break;
            }
            case VoiceKind::Square: {  // soft square (odd harmonics), for buzzes
                phase += kTwoPi * freq / kRate;
                v = (std::sin(phase) + std::sin(3.f * phase) / 3.f + std::sin(5.f * phase) / 5.f) *
                    Envelope(t, 0.004f, 0.25f, length);
                break;
            }
            case VoiceKind::Sine: {
                phase += kTwoPi * freq / kRate;
                v = std::sin(phase) * Envelope(t, 0.003f, 0.2f, length);
                break;
            }
        }
        m.Add(i0 + k, v * gain);
    }
}

// A tone whose pitch glides from f0 to f1 (exponentially) over its length.
void Sweep(Mix& m, float start, float length, float f0, float f1, float gain, float decay, VoiceKind kind) {
    const std::size_t i0 = std::size_t(start * kRate);
    const std::size_t n = std::size_t(length * kRate);
    float phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float t = float(k) / kRate;
        float f = f0 * std::pow(f1 / f0, t / length);
        phase += kTwoPi * f / kRate;
        float v = kind == VoiceKind::Square
                      ? std::sin(phase) + std::sin(3.f * phase) / 3.f + std::sin(5.f * phase) / 5.f
                      : std::sin(phase);
        m.Add(i0 + k, v * gain * Envelope(t, 0.003f, decay, length));
    }
}

// Deterministic white noise.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.f - 1.f;
    }
};

// Noise burst through a one-pole filter: `tone` 0 dark .. 1 bright.
void NoiseHit(Mix& m, float start, float length, float gain, float decay, float tone, uint32_t seed = 1) {
    Noise noise{0x9E3779B9u * seed};
    const std::size_t i0 = std::size_t(start * kRate);
    const std::size_t n = std::size_t(length * kRate);
    float lp = 0, prev = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float t = float(k) / kRate;
        float x = noise.Next();
        lp += (x - lp) * (0.05f + 0.9f * (1.f - tone));
        float bright = x - prev;  // a rough high-pass for hats
        prev = x;
        float v = tone > 0.6f ? bright * 0.6f : lp;
        m.Add(i0 + k, v * gain * Envelope(t, 0.001f, decay, length));
    }
}

void Kick(Mix& m, float start, float gain) {
    Sweep(m, start, 0.22f, 150.f, 45.f, gain, 0.09f, VoiceKind::Sine);
    NoiseHit(m, start, 0.01f, gain * 0.3f, 0.004f, 0.3f, 7);
}

// Small feedback echo: gives short sounds a sense of space.
void Echo(Mix& m, float delay, float feedback, int taps) {
    std::size_t d = std::size_t(delay * kRate);
    std::size_t original = m.s.size();
    if (!m.wrap) m.s.resize(original + d * std::size_t(taps), 0.f);
    std::vector<float> dry(m.s.begin(), m.s.begin() + std::ptrdiff_t(original));
    float g = feedback;
    for (int tap = 1; tap <= taps; ++tap, g *= feedback)
        for (std::size_t k = 0; k < dry.size(); ++k) {
            std::size_t j = k + d * std::size_t(tap);
            if (m.wrap) j %= m.s.size();
            m.s[j] += dry[k] * g;
        }
}

std::vector<int16_t> ToPcm(const Mix& m, float peak) {
    float maxAbs = 1e-6f;
    for (float v : m.s) maxAbs = std::max(maxAbs, std::fabs(v));
    float scale = peak / maxAbs;
    // Trim silent tails of effects (echo padding).
    std::size_t end = m.s.size();
    if (!m.wrap)
        while (end > 0 && std::fabs(m.s[end - 1]) * scale < 1e-4f) --end;
    std::vector<int16_t> out(end);
    for (std::size_t k = 0; k < end; ++k) out[k] = int16_t(std::clamp(m.s[k] * scale, -1.f, 1.f) * 32767.f);
    return out;
}

// Music is written as notes on a beat grid.
struct Step {
    float beat;
    float beats;
    float note;  // midi
};

void Play(Mix& m, const std::vector<Step>& steps, float secondsPerBeat, float gain, VoiceKind kind,
          float transpose = 0) {
    for (const auto& st : steps)
        Note(m, st.beat * secondsPerBeat, st.beats * secondsPerBeat, Midi(st.note + transpose), gain, kind);
}

// Chord tones (midi) of the usual triads, root first.
std::vector<float> Triad(float root, bool minor) {
    return {root, root + (minor ? 3.f : 4.f), root + 7.f};
}

std::vector<int16_t> PlayTrack() {
    // Bright and bouncy: C G Am F | C G F G at 120 bpm, bass, off-beat plucks, a bell melody and a
    // light kit. Eight bars, 16 seconds a loop.
    const float spb = 0.5f;
    Mix m(32 * spb, true);
    struct Bar {
        float root;
        bool minor;
    };
    const Bar bars[8] = {{48, false}, {43, false}, {45, true},  {41, false},
                         {48, false}, {43, false}, {41, false}, {43, false}};
    for (int b = 0; b < 8; ++b) {
        float t0 = float(b) * 4.f;
        const Bar& bar = bars[b];
        // Bass: root, root, fifth, octave on eighths with rests.
        const float pattern[4][2] = {{0, 0}, {1.5f, 0}, {2, 7}, {3, 12}};
        for (auto& p : pattern)
            Note(m, (t0 + p[0]) * spb, 0.9f * spb, Midi(bar.root + p[1] - 12.f), 0.5f, VoiceKind::Bass);
        // Off-beat chord plucks.
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
            for (float tone : Triad(bar.root + 12.f, bar.minor))
                Note(m, (t0 + off) * spb, 0.4f * spb, Midi(tone + 12.f), 0.09f, VoiceKind::Pluck);
        // Kit: kick on 1 and 3, a soft snare on 2 and 4, closed hats on eighths.
        Kick(m, t0 * spb, 0.55f);
        Kick(m, (t0 + 2) * spb, 0.5f);
        NoiseHit(m, (t0 + 1) * spb, 0.18f, 0.22f, 0.06f, 0.45f, 11);
        NoiseHit(m, (t0 + 3) * spb, 0.18f, 0.22f, 0.06f, 0.45f, 13);
        for (int e = 0; e < 8; ++e)
            NoiseHit(m, (t0 + float(e) * 0.5f) * spb, 0.05f, e % 2 ? 0.1f : 0.06f, 0.015f, 0.9f,
                     uint32_t(17 + e));
    }
    const std::vector<Step> melody = {
        {0, 1, 76},     {1, 1, 79},        {2, 0.5f, 81},     {2.5f, 0.5f, 79},  {3, 1, 76},   // C
        {4, 1, 74},     {5, 1, 79},        {6, 1, 83},        {7, 1, 79},                      // G
        {8, 1, 84},     {9, 0.5f, 83},     {9.5f, 0.5f, 81},  {10, 1, 76},       {11, 1, 81},  // Am
        {12, 1, 81},    {13, 0.5f, 79},    {13.5f, 0.5f, 77}, {14, 2, 72},                     // F
        {16, 1, 76},    {17, 1, 79},       {18, 1, 84},       {19, 1, 88},                     // C
        {20, 1, 86},    {21, 1, 83},       {22, 1, 79},       {23, 1, 83},                     // G
        {24, 0.5f, 81}, {24.5f, 0.5f, 84}, {25, 0.5f, 81},    {25.5f, 0.5f, 77}, {26, 1, 79},
        {27, 1, 81},                                     // F
        {28, 2, 79},    {30, 1, 74},       {31, 1, 71},  // G
    };
    Play(m, melody, spb, 0.22f, VoiceKind::Bell);
    Echo(m, spb * 0.75f, 0.25f, 2);
    // Music sits under the effects.
    return ToPcm(m, 0.45f);
}

std::vector<int16_t> HomeTrack() {
    // Calm and warm: Em C G D | Em C D G at 96 bpm, a pad, rolling marimba arpeggios, a slow melody
    // and a shaker. Eight bars, 20 seconds a loop.
    const float spb = 60.f / 96.f;
    Mix m(32 * spb, true);
    struct Bar {
        float root;
        bool minor;
    };
    const Bar bars[8] = {{52, true}, {48, false}, {55, false}, {50, false},
                         {52, true}, {48, false}, {50, false}, {55, false}};
    for (int b = 0; b < 8; ++b) {
        float t0 = float(b) * 4.f;
        const Bar& bar = bars[b];
        for (float tone : Triad(bar.root, bar.minor))
            Note(m, t0 * spb, 4.f * spb, Midi(tone), 0.08f, VoiceKind::Pad);
        Note(m, t0 * spb, 2.f * spb, Midi(bar.root - 12.f), 0.35f, VoiceKind::Bass);
        Note(m, (t0 + 2.5f) * spb, 1.5f * spb, Midi(bar.root - 12.f), 0.25f, VoiceKind::Bass);
        auto tones = Triad(bar.root + 12.f, bar.minor);
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            float tone = tones[std::size_t(order[e])] + (e >= 4 ? 12.f : 0.f);
            Note(m, (t0 + float(e) * 0.5f) * spb, 0.6f * spb, Midi(tone), 0.12f, VoiceKind::Marimba);
        }
        for (int e = 0; e < 8; ++e)
            NoiseHit(m, (t0 + float(e) * 0.5f + 0.25f) * spb, 0.06f, 0.035f, 0.02f, 0.9f, uint32_t(31 + e));
    }
    const std::vector<Step> melody = {
        {0, 1.5f, 79},  {1.5f, 0.5f, 78},  {2, 2, 76},   // Em
        {4, 1, 76},     {5, 1, 79},        {6, 2, 84},   // C
        {8, 1.5f, 83},  {9.5f, 0.5f, 81},  {10, 2, 79},  // G
        {12, 1, 78},    {13, 1, 81},       {14, 2, 78},  // D
        {16, 1.5f, 79}, {17.5f, 0.5f, 81}, {18, 2, 83},  // Em
        {20, 1, 84},    {21, 1, 83},       {22, 2, 79},  // C
        {24, 1, 81},    {25, 1, 78},       {26, 2, 74},  // D
        {28, 3, 79},                                     // G
    };
    Play(m, melody, spb, 0.2f, VoiceKind::Bell);
    Echo(m, spb * 0.5f, 0.3f, 3);
    return ToPcm(m, 0.42f);
}

}  // namespace

std::vector<int16_t> SoundSynth::Effect(SFXId id) {
    switch (id) {
        case SFXId::Button: {  // a soft wooden pop
            Mix m(0.12f);
            Sweep(m, 0, 0.1f, 900.f, 520.f, 0.8f, 0.03f, VoiceKind::Sine);
            NoiseHit(m, 0, 0.012f, 0.25f, 0.004f, 0.5f, 3);
            return ToPcm(m, 0.7f);
        }
        case SFXId::SpawnTile: {  // a quick airy whoosh
            Mix m(0.3f);
            NoiseHit(m, 0, 0.28f, 0.6f, 0.12f, 0.2f, 5);
            Sweep(m, 0, 0.25f, 300.f, 900.f, 0.15f, 0.12f, VoiceKind::Sine);
            return ToPcm(m, 0.5f);
        }
        case SFXId::TileClicked: {  // a bright little blip
            Mix m(0.12f);
            Note(m, 0, 0.11f, Midi(88), 0.7f, VoiceKind::Marimba);
            Note(m, 0, 0.06f, Midi(100), 0.2f, VoiceKind::Sine);
            return ToPcm(m, 0.65f);
        }
        case SFXId::TileMatchSucceeded: {  // two rising chimes and a sparkle
            Mix m(0.5f);
            Note(m, 0.0f, 0.35f, Midi(84), 0.55f, VoiceKind::Bell);
            Note(m, 0.07f, 0.42f, Midi(91), 0.5f, VoiceKind::Bell);
            Note(m, 0.12f, 0.3f, Midi(96), 0.2f, VoiceKind::Bell);
            Echo(m, 0.09f, 0.25f, 2);
            return ToPcm(m, 0.75f);
        }
        case SFXId::TileMatchFailed: {  // a low, falling double buzz
            Mix m(0.32f);
            Sweep(m, 0, 0.14f, 220.f, 170.f, 0.5f, 0.08f, VoiceKind::Square);
            Sweep(m, 0.15f, 0.16f, 180.f, 120.f, 0.5f, 0.09f, VoiceKind::Square);
            return ToPcm(m, 0.6f);
        }
        case SFXId::TimeCountdown1:
        case SFXId::TimeCountdown2:
        case SFXId::TimeCountdown3:
        case SFXId::TimeCountdown4:
        case SFXId::TimeCountdown5: {
            // Clock ticks that climb as the last seconds run out (5 sounds first, 1 last).
            int k = int(id) - int(SFXId::TimeCountdown1);  // 0 for the last second
            Mix m(0.25f);
            float note = 84.f - float(k) * 2.f;
            Note(m, 0, 0.2f, Midi(note), 0.6f, VoiceKind::Marimba);
            NoiseHit(m, 0, 0.02f, 0.3f, 0.006f, 0.8f, uint32_t(40 + k));
            if (k == 0) Note(m, 0, 0.24f, Midi(note + 12.f), 0.25f, VoiceKind::Bell);
            return ToPcm(m, 0.7f);
        }
        case SFXId::GameWin: {  // a short major fanfare
            Mix m(1.4f);
            const float notes[4] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i)
                Note(m, float(i) * 0.11f, 0.5f, Midi(notes[i]), 0.45f, VoiceKind::Bell);
            for (float n : {72.f, 76.f, 79.f, 84.f, 88.f})
                Note(m, 0.5f, 0.9f, Midi(n), 0.18f, VoiceKind::Pluck);
            for (float n : {60.f, 67.f}) Note(m, 0.5f, 0.9f, Midi(n), 0.25f, VoiceKind::Bass);
            NoiseHit(m, 0.5f, 0.6f, 0.05f, 0.3f, 0.9f, 51);
            Echo(m, 0.12f, 0.3f, 2);
            return ToPcm(m, 0.8f);
        }
        case SFXId::GameLose: {  // a descending "wah wah"
            Mix m(1.5f);
            const float notes[4] = {67, 66, 65, 64};
            for (int i = 0; i < 4; ++i) {
                float len = i == 3 ? 0.75f : 0.3f;
                Note(m, float(i) * 0.3f, len, Midi(notes[i]), 0.45f, VoiceKind::Square);
                Note(m, float(i) * 0.3f, len, Midi(notes[i] - 12.f), 0.3f, VoiceKind::Bass);
            }
            return ToPcm(m, 0.7f);
        }
        case SFXId::PopupOpen: {  // rising swish
            Mix m(0.2f);
            Sweep(m, 0, 0.18f, 400.f, 1200.f, 0.6f, 0.1f, VoiceKind::Sine);
            NoiseHit(m, 0, 0.15f, 0.15f, 0.06f, 0.3f, 61);
            return ToPcm(m, 0.55f);
        }
        case SFXId::PopupClose: {  // falling swish
            Mix m(0.2f);
            Sweep(m, 0, 0.18f, 1100.f, 380.f, 0.6f, 0.1f, VoiceKind::Sine);
            NoiseHit(m, 0, 0.15f, 0.15f, 0.06f, 0.3f, 67);
            return ToPcm(m, 0.55f);
        }
        case SFXId::HammerBeat: {  // a thump with a metallic ring
            Mix m(0.45f);
            Sweep(m, 0, 0.3f, 160.f, 50.f, 0.9f, 0.1f, VoiceKind::Sine);
            NoiseHit(m, 0, 0.08f, 0.5f, 0.02f, 0.35f, 71);
            Note(m, 0.01f, 0.4f, 1240.f, 0.12f, VoiceKind::Bell);
            return ToPcm(m, 0.85f);
        }
        case SFXId::DailyBonusReceive: {  // coins: a fast glittering arpeggio
            Mix m(0.9f);
            const float notes[6] = {83, 88, 92, 95, 100, 104};
            for (int i = 0; i < 6; ++i)
                Note(m, float(i) * 0.06f, 0.4f, Midi(notes[i]), 0.4f, VoiceKind::Bell);
            NoiseHit(m, 0.1f, 0.5f, 0.06f, 0.25f, 0.9f, 81);
            Echo(m, 0.1f, 0.3f, 2);
            return ToPcm(m, 0.75f);
        }
    }
    return {};
}

std::vector<int16_t> SoundSynth::Music(BGMId id) {
    return id == BGMId::BGM1 ? PlayTrack() : HomeTrack();
}

std::shared_ptr<SFXDataTable> GameSounds::Table() {
    static std::shared_ptr<SFXDataTable> table = [] {
        auto t = std::make_shared<SFXDataTable>();
        for (SFXId id : AllSFXIds()) {
            auto pcm = SoundSynth::Effect(id);
            t->SFXData.push_back({id, AudioClip::FromSamples(pcm, SoundSynth::kSampleRate, 1, ToString(id))});
        }
        for (BGMId id : {BGMId::BGM1, BGMId::BGM2}) {
            auto pcm = SoundSynth::Music(id);
            t->BGMData.push_back({id, AudioClip::FromSamples(pcm, SoundSynth::kSampleRate, 1, ToString(id))});
        }
        return t;
    }();
    return table;
}

}  // namespace pf
