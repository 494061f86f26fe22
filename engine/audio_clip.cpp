#include "engine/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/log.h"

namespace pf {
namespace {

// Writes little-endian fields into a buffer sized up front (appending with insert trips a false
// overflow warning of g++ 12 at -O2).
struct WavWriter {
    std::vector<uint8_t>& out;
    std::size_t at = 0;
    void Put32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    }
    void Put16(uint16_t v) {
        out[at++] = static_cast<uint8_t>(v);
        out[at++] = static_cast<uint8_t>(v >> 8);
    }
    void PutTag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(tag[i]);
    }
};

}  // namespace

std::vector<uint8_t> AudioClip::EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + std::size_t{dataBytes});
    WavWriter w{out};
    w.PutTag("RIFF");
    w.Put32(36 + dataBytes);
    w.PutTag("WAVE");
    w.PutTag("fmt ");
    w.Put32(16);
    w.Put16(1);  // PCM
    w.Put16(static_cast<uint16_t>(channels));
    w.Put32(static_cast<uint32_t>(sampleRate));
    w.Put32(static_cast<uint32_t>(sampleRate * channels * 2));
    w.Put16(static_cast<uint16_t>(channels * 2));
    w.Put16(16);
    w.PutTag("data");
    w.Put32(dataBytes);
    for (int16_t s : samples) w.Put16(static_cast<uint16_t>(s));
    return out;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> wav, std::string name) {
    // Decoding here, device or not, checks the data once and gives the length for silent play.
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &bytes)) {
        Log::Error("Sound '" + name + "' is not a readable WAV file: " + SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = (SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    if (wavFormat.freq <= 0 || frameBytes <= 0) {
        Log::Error("Sound '" + name + "' has no usable format");
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name = std::move(name);
    clip->wav = std::move(wav);
    clip->frequency = wavFormat.freq;
    clip->channels = wavFormat.channels;
    clip->length = static_cast<double>(bytes / frameBytes) / wavFormat.freq;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::span<const int16_t> samples, int sampleRate,
                                                  int channels, std::string name) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        Log::Error("Sound '" + name + "' has an unsupported format");
        return nullptr;
    }
    return FromWav(EncodeWav(samples, sampleRate, channels), std::move(name));
}

AudioClip::~AudioClip() {
    // Mix_FreeChunk halts any channel still playing the chunk before freeing it.
    if (chunk) Mix_FreeChunk(chunk);
}

Mix_Chunk* AudioClip::Chunk(uint32_t deviceGeneration) {
    if (deviceGeneration == 0) return nullptr;
    // Once per device, whether it worked or not: a clip that fails is reported once, not on every play.
    if (chunkGeneration == deviceGeneration) return chunk;
    if (chunk) Mix_FreeChunk(chunk);  // converted for an earlier device whose format may differ
    chunk = nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk)
        Log::Error("Sound '" + name + "' could not be prepared for the sound device: " + Mix_GetError());
    chunkGeneration = deviceGeneration;
    return chunk;
}

}  // namespace pf
