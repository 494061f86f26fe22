#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace pf {

// A sound, decoded from WAV data held in memory. Sources share clips through shared_ptr, and the
// mixer keeps its own reference while the clip sounds, so a clip dropped by its owner mid-play is
// freed only once it has stopped.
class AudioClip {
  public:
    // None (logged) when the bytes are not a WAV file SDL can read.
    static std::shared_ptr<AudioClip> FromWav(std::vector<uint8_t> wav, std::string name);
    // 16-bit signed PCM, interleaved when channels is 2.
    static std::shared_ptr<AudioClip> FromSamples(std::span<const int16_t> samples, int sampleRate,
                                                  int channels, std::string name);
    // A WAV file image of 16-bit PCM samples (also used to write clips to disk).
    static std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    double Length() const { return length; }  // seconds
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }

    // The clip converted for the open sound device, made on first use; null without a device.
    Mix_Chunk* Chunk(uint32_t deviceGeneration);

  private:
    AudioClip() = default;
    std::string name;
    std::vector<uint8_t> wav;
    double length = 0;
    int frequency = 0;
    int channels = 0;
    Mix_Chunk* chunk = nullptr;
    uint32_t chunkGeneration = 0;  // the device the chunk was converted for
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pf
