/*
 * Checks the synthesised sounds as raw 16-bit samples, then the playback built on them. The synth
 * tests measure length, loudness and exact difference. The manager tests load a small table of
 * flat clips, call the static play and switch functions, step frames, and read the state of the
 * manager's separate effect and music sources. The last test covers ManagerAudio, a simpler player
 * that finds clips by name and obeys a saved switch.
 */
#include "presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/manager_save.h"
#include "engine/engine.h"
#include "presentation/sound_synth.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// Root mean square loudness on a scale of 0 to 1. Samples that are all 1000 give 1000 / 32768,
// about 0.031. Empty input gives 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& pcm) {
    double sum = 0;
    for (int16_t v : pcm) sum += double(v) * double(v);
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size())) / 32768.0;
}

TEST(SoundSynth, EveryEffectAndTrackIsAudibleAndDistinct) {
    // Shared by both loops, so a music track may not equal an effect either.
    std::set<std::vector<int16_t>> seen;
    for (SFXId id : AllSFXIds()) {
        SCOPED_TRACE(ToString(id));
        auto pcm = SoundSynth::Effect(id);
        double seconds = double(pcm.size()) / SoundSynth::kSampleRate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 2.0) << "effects stay short";
        EXPECT_GT(Rms(pcm), 0.03);
        // The insert fails only when every sample matches an earlier sound; clips that are merely
        // similar pass.
        EXPECT_TRUE(seen.insert(pcm).second) << "two effects sound the same";
    }
    for (BGMId id : {BGMId::BGM1, BGMId::BGM2}) {
        SCOPED_TRACE(ToString(id));
        auto pcm = SoundSynth::Music(id);
        EXPECT_GT(double(pcm.size()) / SoundSynth::kSampleRate, 10.0);
        EXPECT_GT(Rms(pcm), 0.05);
        // The loop joins without a jump: the last sample is close to the first.
        EXPECT_LT(std::abs(int(pcm.front()) - int(pcm.back())), 3000);
        EXPECT_TRUE(seen.insert(pcm).second);
    }
}

TEST(GameSounds, TableHoldsAClipForEveryId) {
    auto table = GameSounds::Table();
    std::set<SFXId> ids;
    for (auto& e : table->SFXData) {
        // ASSERT, because the next line reads through the clip.
        ASSERT_TRUE(e.clip) << ToString(e.key);
        EXPECT_GT(e.clip->Length(), 0.05);
        ids.insert(e.key);
    }
    // Repeated keys collapse in the set, so a table that lists one id twice cannot hide a missing
    // one.
    EXPECT_EQ(ids.size(), AllSFXIds().size());
    ASSERT_EQ(table->BGMData.size(), 2u);
    EXPECT_NE(table->BGMData[0].key, table->BGMData[1].key);
}

class AudioManagerTest : public testing::EngineFixture {
  protected:
    // A mono clip whose samples are all the same. The tests care about its length and identity,
    // not how it sounds.
    static AudioClipPtr Clip(const char* name, float seconds) {
        std::vector<int16_t> pcm(std::size_t(seconds * SoundSynth::kSampleRate), 1000);
        return AudioClip::FromSamples(pcm, SoundSynth::kSampleRate, 1, name);
    }
    // Lists TileClicked twice on purpose, with a different clip each time, to exercise the
    // duplicate rule. The clips are fixture members, so tests can compare pointers with what a
    // source is playing.
    std::shared_ptr<SFXDataTable> SmallTable() {
        auto t = std::make_shared<SFXDataTable>();
        t->SFXData = {{SFXId::TileClicked, clickA}, {SFXId::Button, button}, {SFXId::TileClicked, clickB}};
        t->BGMData = {{BGMId::BGM1, play}, {BGMId::BGM2, home}};
        return t;
    }
    AudioClipPtr clickA = Clip("clickA", 0.1f), clickB = Clip("clickB", 0.1f), button = Clip("button", 0.1f);
    AudioClipPtr play = Clip("play", 5), home = Clip("home", 5);
    // Filled by the second scene's builder and read by the test body afterwards. A handle turns
    // false once its object is destroyed, which a raw pointer cannot show.
    Handle<AudioManager> second;
};

TEST_F(AudioManagerTest, DuplicateKeyKeepsTheFirstClipAndWarnsOnce) {
    auto* m = AudioManager::Create(SmallTable());
    EXPECT_EQ(m->sfxDictionary.at(SFXId::TileClicked), clickA);
    int warnings = 0;
    // Adds 1 for each log line that contains the text, so a repeated warning would be counted.
    for (auto& line : log.Lines()) warnings += line.find("SFXID duplicate: TileClicked") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioManagerTest, MusicContinuesUnlessForcedToReplay) {
    auto* m = AudioManager::Create(SmallTable());
    AudioManager::PlayBGM(BGMId::BGM2, true);
    Step(60);
    // Taken after 60 steps so that a restart, which puts the time near 0, is easy to tell from
    // playing on.
    double before = m->musicSource->time();
    EXPECT_GT(before, 0.5);
    AudioManager::PlayBGM(BGMId::BGM2, false);
    Step(1);
    EXPECT_GT(m->musicSource->time(), before) << "the same track keeps running";
    AudioManager::PlayBGM(BGMId::BGM2, true);
    EXPECT_LT(m->musicSource->time(), 0.1) << "forced replay starts over";
    // The flag matters only for the track already playing; a different id switches even without
    // it.
    AudioManager::PlayBGM(BGMId::BGM1, false);
    EXPECT_EQ(m->musicSource->clip, play) << "another track replaces it";
    EXPECT_TRUE(m->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, MuteSwitchesActOnTheirOwnSourceOnly) {
    auto* m = AudioManager::Create(SmallTable());
    AudioManager::PlayBGM(BGMId::BGM1, true);
    AudioManager::SetSFXEnable(false);
    EXPECT_TRUE(m->sfxSource->mute);
    EXPECT_FALSE(m->musicSource->mute);
    AudioManager::PlaySFX(SFXId::Button);
    EXPECT_EQ(m->sfxSource->OneShotCount(), 1) << "a muted effect still plays, silently";
    // Effects come back on before music goes off, so the two mute flags are seen in both opposite
    // combinations.
    AudioManager::SetSFXEnable(true);
    AudioManager::SetBGMEnable(false);
    EXPECT_FALSE(m->sfxSource->mute);
    EXPECT_TRUE(m->musicSource->mute);
}

TEST_F(AudioManagerTest, FadeOutSilencesWithoutStoppingAndFadeInBringsItBack) {
    auto* m = AudioManager::Create(SmallTable());
    AudioManager::PlayBGM(BGMId::BGM1, true);
    // The second argument decides whether the source is stopped at the end of the fade. At 60
    // steps a second 0.3 s takes 18 steps, so the 20 below go just past it.
    m->FadeOut(0.3f, false);
    Step(20);
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.f);
    EXPECT_TRUE(m->musicSource->isPlaying());
    m->FadeIn(0.3f);
    // About 0.13 s into a 0.3 s fade, so the volume must lie strictly between its ends. The 12
    // further steps complete it.
    Step(8);
    EXPECT_GT(m->musicSource->volume, 0.f);
    EXPECT_LT(m->musicSource->volume, 1.f);
    Step(12);
    EXPECT_FLOAT_EQ(m->musicSource->volume, 1.f);
    m->FadeOut(0.3f, true);
    Step(20);
    EXPECT_FALSE(m->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, OneManagerLivesAcrossScenesAndLaterOnesGo) {
    // Only registers the builder; the second manager is made when the scene loads, while the first
    // is still alive.
    AddScene("Other", 1, [this](Scene&) { second = AudioManager::Create(SmallTable()); });
    auto* first = AudioManager::Create(SmallTable());
    Handle<AudioManager> firstHandle = first;
    engine->Scenes().LoadSceneNow("Other");
    // Gives the newcomer's destruction time to finish before the handles are read.
    Step(2);
    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_FALSE(second) << "the newcomer destroyed itself";
    // With none live, the statics are harmless.
    Destroy(first->gameObject());
    Step(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    // There is nothing to read back here: the two calls pass by returning normally with no
    // instance.
    AudioManager::PlaySFX(SFXId::Button);
    AudioManager::PlayBGM(BGMId::BGM1, true);
}

TEST_F(AudioManagerTest, SimplePlayerObeysTheAudioSwitchAndKnownIds) {
    // Saved values are shared between tests, so leftovers are cleared before the switch is set.
    ManagerSave::Reset();
    GameObject* object = GameObject::Create("ManagerAudio");
    auto* player = object->AddComponent<ManagerAudio>();
    player->soundData = {{"coin", button}, {"click", clickA}};
    ManagerSave::SetBool("audio", false, false);
    // The two cases that must stay quiet come first, because the sound started at the end would
    // leave this same source playing.
    ManagerAudio::PlaySound("coin");
    EXPECT_FALSE(ManagerAudio::MainSource()->isPlaying());
    ManagerSave::SetBool("audio", true, false);
    // The switch is on by now, so the unknown name is the only reason for silence.
    ManagerAudio::PlaySound("nothing");
    EXPECT_FALSE(ManagerAudio::MainSource()->isPlaying());
    ManagerAudio::PlaySound("click");
    EXPECT_TRUE(ManagerAudio::MainSource()->isPlaying());
    EXPECT_EQ(ManagerAudio::MainSource()->clip, clickA);
}

}  // namespace
}  // namespace pf
