/*
 * Checks audio at three levels: clips built from raw samples, sources with no sound device, and
 * sources on SDL's dummy driver. Without a device the position advances with the stepped frames,
 * so the tests can assert times. With one, they use 30-second clips and look at play state, paused
 * mixer channels and clip lifetime instead. Tone makes the clips that the sources play.
 */
#include "engine/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// A tone of `seconds` at 1000 Hz, mono.
AudioClipPtr Tone(double seconds, int rate = 1000) {
    // The count is truncated to whole samples: 0.5 s at 1000 Hz gives 500, so the clip's length is
    // exactly 0.5.
    std::vector<int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
    return AudioClip::FromSamples(samples, rate, 1, "tone");
}

TEST(AudioClipTest, LengthComesFromTheSamplesAndBadDataIsRefused) {
    auto mono = Tone(0.5);
    ASSERT_TRUE(mono);
    EXPECT_DOUBLE_EQ(mono->Length(), 0.5);
    // Two samples make one stereo frame, so 88200 samples at 44100 Hz last one second, not two.
    std::vector<int16_t> stereo(44100 * 2);
    auto clip = AudioClip::FromSamples(stereo, 44100, 2, "stereo");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
    EXPECT_EQ(clip->Channels(), 2);

    // Refusals are logged, so stderr is silenced while the capture still collects the message
    // checked below.
    LogCapture log;
    Log::SetStderr(false);
    EXPECT_FALSE(AudioClip::FromWav({'R', 'I', 'F', 'F', 1, 2, 3}, "junk"));
    EXPECT_FALSE(AudioClip::FromWav({}, "empty"));
    EXPECT_FALSE(AudioClip::FromSamples(stereo, 0, 2, "no rate"));
    Log::SetStderr(true);
    EXPECT_TRUE(log.Contains("'junk' is not a readable WAV file"));
}

// Without a device: play state and position follow the game's unscaled clock.
class SilentAudioTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_FALSE(GetEngine().GetAudio().HasDevice());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = Tone(0.5);
    }
    AudioSource* source = nullptr;
};

TEST_F(SilentAudioTest, ClipPlaysForItsLengthAndPauseKeepsThePosition) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(15);  // 0.25 s
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // A second is twice the clip's length, so a clock that ran on during the pause would have
    // ended the clip.
    Step(60);
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 15 + 14 = 29 frames of 1/60 s is about 0.483 s, one frame short of the end. The paused
    // frames count for nothing.
    Step(14);
    EXPECT_TRUE(source->isPlaying());
    Step(1);  // the frame that reaches 0.5 s ends it
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

TEST_F(SilentAudioTest, PositionStandsStillWhileTheAppIsPaused) {
    source->Play();
    Step(15);
    GetEngine().SetWindowHidden(true);
    Step(60);
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    GetEngine().SetWindowHidden(false);
    // Six frames add 0.1 s to the 0.25 s held while hidden. The 60 hidden frames must not be
    // caught up.
    Step(6);
    EXPECT_NEAR(source->time(), 0.35, 1e-6);
}

TEST_F(SilentAudioTest, SoundIgnoresTimeScaleAndLoopsUntilStopped) {
    Time::SetTimeScale(0);
    source->loop = true;
    source->Play();
    // Ten seconds is twenty rounds of the half-second clip. The position must wrap, so it stays
    // below 0.5 instead of growing.
    Step(600);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Play again starts from the beginning.
    source->Play();
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(SilentAudioTest, OneShotsOverlapAndStopOrPauseWithTheirSource) {
    auto shortClip = Tone(0.1);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(source->clip, 0.5f);
    EXPECT_EQ(source->OneShotCount(), 2);
    // One-shots are not the main clip.
    EXPECT_FALSE(source->isPlaying());
    // Eight frames are about 0.133 s: past the end of the 0.1 s clip, well before the end of the
    // 0.5 s one.
    Step(8);
    EXPECT_EQ(source->OneShotCount(), 1);
    source->Pause();
    // Unpaused, this second would outlast the roughly 0.37 s that the longer one-shot has left.
    Step(60);
    EXPECT_EQ(source->OneShotCount(), 1);
    source->UnPause();
    source->Stop();
    EXPECT_EQ(source->OneShotCount(), 0);
}

TEST_F(SilentAudioTest, InactiveOrClipLessSourceStaysSilent) {
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Both ways of starting a sound must be ignored while the object is inactive, not queued for
    // later.
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->OneShotCount(), 0);

    // Active again, the source has only its missing clip left as a reason to stay silent.
    source->gameObject()->SetActive(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("Play without a clip"));
}

// With a device (the dummy driver in tests): the mixer really plays the clips.
class DeviceAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderr(false);
        // Never a real sound card in tests, whoever runs them.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineConfig config;
        config.audio = true;
        // SDL reads the driver variable when audio is initialised, so it has to be set before the
        // engine is built.
        engine = std::make_unique<Engine>(config);
        // Skipping here leaves out the test body, but TearDown still runs and must cope with an
        // engine that has no scene loaded.
        if (!engine->GetAudio().HasDevice()) GTEST_SKIP() << "no sound device, not even the dummy one";
        engine->Scenes().Register("Test", 0, {});
        engine->Scenes().LoadSceneNow("Test");
    }
    void TearDown() override {
        // The engine goes first, while stderr is still off, so that anything it logs on shutdown
        // stays quiet.
        engine.reset();
        Log::SetStderr(true);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(DeviceAudioTest, SourceStateFollowsPlayPauseAndStop) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // Thirty seconds and looping: the sound cannot run out by itself, so a change of state comes
    // from the calls made here.
    source->clip = Tone(30, 22050);
    source->loop = true;
    source->Play();
    engine->Step(1.0 / 60);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    engine->Step(1.0 / 60);
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    // Changing volume or mute on a playing source must not stop it: a muted source still counts as
    // playing.
    source->volume = 0.3f;
    source->mute = true;
    engine->Step(1.0 / 60);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    engine->Step(1.0 / 60);
    EXPECT_FALSE(source->isPlaying());
}

// The app paused (a full-screen ad, a minimised window): its sounds hold and go on at the resume; one
// the game had paused stays paused, and one started meanwhile waits too.
TEST_F(DeviceAudioTest, TheAppsPauseHoldsItsSoundsAndKeepsTheGamesOwnPauses) {
    auto make = [](const char* name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = Tone(30, 22050);
        s->loop = true;
        s->Play();
        return s;
    };
    make("Music");
    AudioSource* paused = make("Paused");
    paused->Pause();
    engine->Step(1.0 / 60);
    // Mix_Paused(-1) counts the paused channels of the whole mixer. The 1 is the game's own pause;
    // covering the app adds Music for 2, and the sound started behind the overlay makes 3. UnPause
    // does not lower that count until the overlay is gone.
    ASSERT_EQ(Mix_Paused(-1), 1);
    engine->SetCoveredByOverlay(true);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Mix_Paused(-1), 2);
    make("Started behind the ad");
    paused->UnPause();  // the game's own pause ends meanwhile: it plays from the resume on
    EXPECT_EQ(Mix_Paused(-1), 3);
    engine->SetCoveredByOverlay(false);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(DeviceAudioTest, ClipDroppedByItsOwnerLivesUntilItStops) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // A weak pointer sees whether the clip still exists without keeping it alive itself.
    std::weak_ptr<AudioClip> watch;
    {
        auto clip = Tone(30, 22050);
        watch = clip;
        source->PlayOneShot(clip);
        source->clip = clip;
        source->Play();
    }
    // With the local pointer gone too, only the sounds in progress can still keep the clip alive.
    source->clip = nullptr;
    engine->Step(1.0 / 60);
    EXPECT_FALSE(watch.expired());
    // Destroying the source halts its sounds; then nothing holds the clip.
    Destroy(source->gameObject());
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DeviceAudioTest, ManySimultaneousOneShotsGetChannels) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = Tone(30, 22050);
    // SDL_mixer starts with 8 channels, so 40 sounds at once work only if more are allocated on
    // demand.
    for (int i = 0; i < 40; ++i) source->PlayOneShot(clip);
    EXPECT_EQ(source->OneShotCount(), 40);
    engine->Step(1.0 / 60);
    EXPECT_EQ(source->OneShotCount(), 40);
}

}  // namespace
}  // namespace pf
