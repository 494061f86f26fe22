/*
 * Plays synthesized music and effects through the engine's mixer into a file, then measures the
 * samples to see that the sum stays under the limiter's ceiling without being silent. The
 * environment has to be set before the Engine exists, and the Engine has to be gone before the
 * file is read. If no device opens or no samples arrive, the test is skipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_limiter.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "presentation/sound_synth.h"
#include "testing/sample_peaks.h"

namespace pf {
namespace {

// Wraps samples as a one-channel clip at the synth's own rate.
AudioClipPtr Clip(std::vector<int16_t> samples, const char* name) {
    return AudioClip::FromSamples(samples, SoundSynth::kSampleRate, 1, name);
}

using testing::Measure;
using testing::Peaks;

// The real mixer on SDL's disk driver, which writes what a sound card would play into a file: the
// game's music with its loudest effects on top, several at once, as in a busy moment of play.
TEST(SoundMixTest, MusicWithEveryLoudEffectAtOnceNeverReachesFullScale) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("pf-mix-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "out.raw";
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the text getenv returned. After that, oldDriver
    // only tells whether the variable was set at all.
    const std::string savedDriver = oldDriver ? oldDriver : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Log::SetStderr(false);
    {
        EngineConfig config;
        config.audio = true;
        // SDL reads the driver and file variables when audio opens, so both are in place by now.
        // The enclosing block ends the Engine before the file is read.
        Engine engine(config);
        if (engine.GetAudio().HasDevice()) {
            engine.Scenes().Register("Test", 0, {});
            engine.Scenes().LoadSceneNow("Test");
            auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
            music->clip = Clip(SoundSynth::Music(BGMId::BGM1), "music");
            // Looping keeps music under the effects for the whole run, however short the track is.
            music->loop = true;
            music->Play();
            auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
            std::vector<AudioClipPtr> loud;
            for (SFXId id : {SFXId::GameWin, SFXId::TileMatchSucceeded, SFXId::SpawnTile, SFXId::TileClicked,
                             SFXId::Button, SFXId::GameLose})
                loud.push_back(Clip(SoundSynth::Effect(id), "effect"));
            for (int frame = 0; frame < 60; ++frame) {
                // Six effects start in one frame, and six more 18 frames later, roughly 0.3 s, so
                // longer ones from the first burst are still sounding.
                if (frame == 2 || frame == 20)
                    for (const auto& clip : loud) sfx->PlayOneShot(clip);
                engine.Step(1.0 / 60);
                // The step advances game time only, while SDL's audio thread runs on real time.
                // Without the sleep the loop would end before much sound was written; 60 waits
                // give about one second.
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
    }
    Log::SetStderr(true);
    if (oldDriver) ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::vector<int16_t> out;
    {
        std::ifstream in(file, std::ios::binary);
        int16_t v;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
    }
    // Removed before the skip, so the folder goes away on either path.
    std::filesystem::remove_all(dir);
    if (out.empty()) GTEST_SKIP() << "SDL's disk audio driver is not available";
    const Peaks p = Measure(out);
    EXPECT_EQ(p.fullScale, 0);
    // The ceiling is a fraction of full scale, brought to 16-bit units here; the extra 1 allows
    // for rounding.
    EXPECT_LE(p.peak, int(AudioLimiter::kCeiling * 32768) + 1);
    EXPECT_GT(p.peak, 32768 / 4) << "the mix is not silent";
}

}  // namespace
}  // namespace pf
