// Start-up cost of the generated presentation assets: what the first play scene draws and plays.
#include <benchmark/benchmark.h>

#include "presentation/art/art_generator.h"
#include "presentation/art/emoji_pictures.h"
#include "presentation/sound_synth.h"

namespace pf {
namespace {

// The argument picks the background, and each iteration generates one at 360 x 640. DoNotOptimize
// keeps the unused result from being optimised away.
void BM_Background(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ArtGenerator::Background(int(state.range(0)), 360, 640));
}
// DenseRange includes both ends, so this gives eight separate timings, 0 to 7.
BENCHMARK(BM_Background)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// One iteration makes ten images, three tile backs and seven others, so the reported time is their
// sum.
void BM_TileBacksAndHud(benchmark::State& state) {
    for (auto _ : state) {
        for (auto s : {TileBackState::Normal, TileBackState::Selected, TileBackState::Hint})
            benchmark::DoNotOptimize(ArtGenerator::TileBack(s));
        benchmark::DoNotOptimize(ArtGenerator::Star(true));
        benchmark::DoNotOptimize(ArtGenerator::Star(false));
        benchmark::DoNotOptimize(ArtGenerator::Coin());
        benchmark::DoNotOptimize(ArtGenerator::Panel(PanelStyle::Popup));
        benchmark::DoNotOptimize(ArtGenerator::Button(ButtonColor::Green));
        benchmark::DoNotOptimize(ArtGenerator::BarTrack());
        benchmark::DoNotOptimize(ArtGenerator::BarFill(BarStyle::Time));
    }
}
BENCHMARK(BM_TileBacksAndHud)->Unit(benchmark::kMillisecond);

// One pack of tile pictures (the board shows one pack at a time).
void BM_TilePack(benchmark::State& state) {
    EmojiPictures::Available();  // opens the font outside the timing
    // The time covers all 24 pictures of pack 0 at size 96, not a single picture.
    for (auto _ : state)
        for (int id = 0; id < 24; ++id) benchmark::DoNotOptimize(ArtGenerator::TilePicture(0, id, 96));
}
BENCHMARK(BM_TilePack)->Unit(benchmark::kMillisecond);

// The colour-safe pack, drawn from shapes instead of the emoji font.
void BM_ColourSafePack(benchmark::State& state) {
    for (auto _ : state)
        for (int id = 0; id < ArtGenerator::ColourSafePictureCount(); ++id)
            benchmark::DoNotOptimize(ArtGenerator::ColourSafePicture(id, 96));
}
BENCHMARK(BM_ColourSafePack)->Unit(benchmark::kMillisecond);

// Each iteration synthesises every id in AllSFXIds, so the figure grows when an effect is added
// there.
void BM_SoundEffects(benchmark::State& state) {
    for (auto _ : state)
        for (SFXId id : AllSFXIds()) benchmark::DoNotOptimize(SoundSynth::Effect(id));
}
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);

// The argument is cast to a BGMId, so tracks 0 and 1 are timed separately.
void BM_Music(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundSynth::Music(BGMId(state.range(0))));
}
BENCHMARK(BM_Music)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
