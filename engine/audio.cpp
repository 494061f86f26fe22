#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/audio_limiter.h"
#include "engine/audio_source.h"
#include "engine/log.h"

namespace pf {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Each opened device takes the next number, so 0 stays free to mean no device.
uint32_t lastGeneration = 0;

// Channels play at a fraction of their volume; the limiter after the mix gives the level back.
int MixVolume(float volume) {
    return static_cast<int>(
        std::lround(std::clamp(volume, 0.0f, 1.0f) * AudioLimiter::kHeadroom * MIX_MAX_VOLUME));
}

void LimitMix(void* limiter, Uint8* stream, int bytes) {
    // The mixer's thread: only the limiter's own state is touched.
    auto* l = static_cast<AudioLimiter*>(limiter);
    // Process takes frames, not bytes: 4096 bytes of 16-bit stereo are 2048 samples, so 1024
    // frames.
    l->Process(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)) / l->Channels());
}

// ALSA's own complaints (a machine without a sound card gets eight lines of them as SDL looks for a
// device) go to the log file, not the terminal; the one line that matters, "no sound device", is ours.
extern "C" void AlsaErrorToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Debug(std::string("ALSA ") + (file ? file : "") + ":" + std::to_string(line) + " " +
               (function ? function : "") + ": " + text + (err ? " (" + std::to_string(err) + ")" : ""));
}

// SDL loads ALSA itself, by name, when it looks for a device; we load the same library first (there
// is one copy per process) and hand it the handler. Without ALSA there is nothing to quiet.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // kept loaded for the rest of the run: the handler must outlive every call
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaErrorToLog);
}

}  // namespace

Audio::Audio(bool openDevice) {
    if (!openDevice) return;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError() + "; the game runs silently");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device: ") + Mix_GetError() + "; the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0, outputChannels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &outputChannels) == 1 && format == AUDIO_S16SYS) {
        limiter = std::make_unique<AudioLimiter>(rate, outputChannels);
        Mix_SetPostMix(&LimitMix, limiter.get());
    } else {
        Log::Warning("Sound output is not 16-bit; mixed without the limiter");
    }
    int channels = Mix_AllocateChannels(kInitialChannels);
    channelOwner.assign(channels, 0);
    channelClip.assign(channels, nullptr);
    deviceGeneration = ++lastGeneration;
}

Audio::~Audio() {
    for (AudioSource* s : sources) s->audio = nullptr;
    if (!HasDevice()) return;
    // Channels stop before their clips are released, and the post-mix hook goes before the limiter
    // it points to is destroyed.
    Mix_HaltChannel(-1);
    channelClip.clear();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::Add(AudioSource* source) {
    sources.push_back(source);
}

void Audio::Remove(AudioSource* source) {
    std::erase(sources, source);
}

// A voice whose channel has been given to another fails the id test; channel -1, the value without
// a device, fails the range test.
bool Audio::Owns(const Voice& voice) const {
    return voice.channel >= 0 && voice.channel < static_cast<int>(channelOwner.size()) &&
           channelOwner[voice.channel] == voice.id;
}

bool Audio::Start(Voice& voice, float volume) {
    voice.id = nextVoice++;
    voice.position = 0;
    voice.paused = false;
    voice.channel = -1;
    if (!HasDevice()) return true;
    Mix_Chunk* chunk = voice.clip->Chunk(deviceGeneration);
    if (!chunk) return false;
    int loops = voice.loop ? -1 : 0;
    int channel = -1;
    // The volume goes on before the channel starts so the first samples are not heard too loud.
    for (int attempt = 0; attempt < 2 && channel < 0; ++attempt) {
        // Channel -1 asks for any free one. When none is free the channels double, from 16 up to
        // 256, and the second attempt can use the new ones.
        channel = Mix_PlayChannel(-1, chunk, loops);
        if (channel < 0 && static_cast<int>(channelOwner.size()) < kMaxChannels) {
            int more = Mix_AllocateChannels(static_cast<int>(channelOwner.size()) * 2);
            channelOwner.resize(more, 0);
            channelClip.resize(more);
        }
    }
    if (channel < 0) {
        Log::Warning("Sound '" + voice.clip->Name() + "' dropped: every channel is busy");
        return false;
    }
    Mix_Volume(channel, MixVolume(volume));
    // Overwriting the id cuts off a finished voice that still remembers this channel, so its later
    // Stop cannot halt the new sound.
    channelOwner[channel] = voice.id;
    channelClip[channel] = voice.clip;
    voice.channel = channel;
    if (appPaused) {
        Mix_Pause(channel);
        heldChannels.push_back(channel);
    }
    return true;
}

void Audio::Stop(Voice& voice) {
    if (Owns(voice)) {
        // Halting is synchronous: once it returns the mixer no longer reads the chunk.
        Mix_HaltChannel(voice.channel);
        channelOwner[voice.channel] = 0;
        channelClip[voice.channel].reset();
    }
    voice = Voice{};
}

void Audio::SetPaused(Voice& voice, bool paused) {
    voice.paused = paused;
    if (!Owns(voice)) return;
    if (paused)
        Mix_Pause(voice.channel);
    else if (appPaused)
        heldChannels.push_back(voice.channel);  // it goes on with the app
    else
        Mix_Resume(voice.channel);
}

void Audio::SetAppPaused(bool paused) {
    // A repeated pause would clear heldChannels and find every channel already paused, leaving
    // nothing to resume.
    if (appPaused == paused) return;
    appPaused = paused;
    if (!HasDevice()) return;  // without a device the positions follow the engine's (still) clock
    if (paused) {
        heldChannels.clear();
        for (std::size_t ch = 0; ch < channelOwner.size(); ++ch) {
            const int c = static_cast<int>(ch);
            if (channelOwner[ch] != 0 && Mix_Playing(c) && !Mix_Paused(c)) {
                Mix_Pause(c);
                heldChannels.push_back(c);
            }
        }
        return;
    }
    // A channel whose voice was stopped during the pause has owner 0 and is skipped.
    for (int c : heldChannels)
        if (c < static_cast<int>(channelOwner.size()) && channelOwner[static_cast<std::size_t>(c)] != 0) Mix_Resume(c);
    heldChannels.clear();
}

void Audio::SetVolume(const Voice& voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.channel, MixVolume(volume));
}

bool Audio::Advance(Voice& voice, double unscaledDelta) {
    if (voice.id == 0) return false;
    if (!voice.paused) voice.position += unscaledDelta;
    const double length = voice.clip ? voice.clip->Length() : 0;
    bool ended;
    if (HasDevice()) {
        // Mix_Playing also counts paused channels, so a paused voice does not end here.
        ended = !Owns(voice) || Mix_Playing(voice.channel) == 0;
        // Here the position only follows the frame clock, kept within the clip: 2.5 s into a
        // looping 2 s clip becomes 0.5.
        if (voice.loop && length > 0)
            voice.position = std::fmod(voice.position, length);
        else
            voice.position = std::min(voice.position, length);
    } else if (voice.loop && length > 0) {
        voice.position = std::fmod(voice.position, length);
        ended = false;
    } else {
        // Frame steps summed in double can land a hair short of the length.
        ended = voice.position >= length - 1e-9;
    }
    if (ended) Stop(voice);
    return !ended;
}

void Audio::Update(double unscaledDelta) {
    // Sources are added and removed only by their own life cycle, never from inside this loop.
    for (AudioSource* source : sources) source->Advance(unscaledDelta);
    if (!HasDevice()) return;
    // Release clips of channels that finished on their own.
    for (std::size_t ch = 0; ch < channelClip.size(); ++ch)
        if (channelClip[ch] && Mix_Playing(static_cast<int>(ch)) == 0) {
            channelClip[ch].reset();
            // Owner 0 matches no started voice, since ids begin at 1.
            channelOwner[ch] = 0;
        }
}

}  // namespace pf
