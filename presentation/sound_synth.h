#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "presentation/sfx_data_table.h"

namespace pf {

// The game's own synthesiser: every sound effect and both music tracks are rendered from short note
// lists with FM and additive voices under envelopes, so the game ships no audio files. Output is
// 16-bit mono PCM; rendering is deterministic.
class SoundSynth {
  public:
    static constexpr int kSampleRate = 22050;

    static std::vector<int16_t> Effect(SFXId id);
    // One loop of the track; its end joins its start without a click.
    static std::vector<int16_t> Music(BGMId id);
};

// The sound table the scenes author into their audio manager: a clip for every SFXId and both
// music tracks, rendered once per run and shared.
class GameSounds {
  public:
    static std::shared_ptr<SFXDataTable> Table();
};

}  // namespace pf
