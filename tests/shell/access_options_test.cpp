/*
 * Opens the real options menu and works its switches and sliders with injected pointer input, then
 * checks the result in three places: the control, the saved option and the audio source. The
 * fixture builds the audio manager first, then the menu, then steps a frame before any input.
 * Input is injected between frames and takes effect as they are stepped, so taps and presses are
 * followed by a Step before the result is read. The last test needs no menu and checks how stored
 * volumes are read and clamped.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/options_menu.h"
#include "data/access_options.h"
#include "data/manager_save.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_synth.h"
#include "shell/ui_menu.h"
#include "shell/ui_options.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// The options menu's switches and sliders for the easier-to-play options, driven with real taps and
// presses on the built menu.
class AccessOptionsMenu : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The menu registry is static, so entries from an earlier test are dropped before this
        // menu is built, and again in the teardown.
        UI_Menu::ResetRegistry();
        audio = AudioManager::Create(GameSounds::Table());
        options = BuildOptionsMenu();
        UI_Menu::Open("Options");
        Step();
    }
    void TearDown() override {
        UI_Menu::ResetRegistry();
        EngineFixture::TearDown();
    }
    GameObject* Find(const std::string& name) { return engine->FindObject(name); }
    // A press at a share of a slider's width from its left edge, held for a few frames, then let go.
    void PressSlider(Slider* slider, float share, float releaseShare) {
        Vec2 corners[4];
        ASSERT_TRUE(UILayout::ScreenCorners(slider->gameObject(), corners));
        // Corners 0 and 3 span the width, and corners 0 and 1 the height. With a left edge at 100
        // and a right edge at 300, a share of 0.2 gives x = 140, halfway up the slider.
        auto at = [&](float s) { return Vec2{corners[0].x + (corners[3].x - corners[0].x) * s, (corners[0].y + corners[1].y) / 2}; };
        Input::InjectPointerDown(at(share));
        // Holding for a few frames lets the slider take the press at the first position before the
        // pointer is released at the second.
        Step(3);
        Input::InjectPointerUp(at(releaseShare));
        Step();
    }

    AudioManager* audio = nullptr;
    UI_Options* options = nullptr;
};

TEST_F(AccessOptionsMenu, EachSwitchTurnsItsOptionOverAndSavesIt) {
    const struct {
        const char* key;
        const char* switchName;
    } cases[] = {
        {AccessOptions::kColourSafeTiles, "Switch_ColourSafe"},
        {AccessOptions::kTileMarks, "Switch_TileMarks"},
        {AccessOptions::kLargerTiles, "Switch_LargerTiles"},
        {AccessOptions::kReducedMotion, "Switch_ReducedMotion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(Find(c.switchName), nullptr);
        // Because the cases run in one menu without a reset, this also shows that the switches
        // tapped earlier did not turn this one on.
        EXPECT_FALSE(AccessOptions::Flag(c.key)) << "off until chosen";
        Input::InjectTap(Find(c.switchName));
        // Ten frames leave time for the knob to travel to its "on" position, which is compared
        // exactly below.
        Step(10);
        EXPECT_TRUE(AccessOptions::Flag(c.key));
        EXPECT_NE(ManagerSave::BuildSaveString().find(std::string(c.key) + "::t"), std::string::npos)
            << "in the save store with the other options";
        GameObject* knob = Find(c.switchName)->FindChild("Knob");
        EXPECT_FLOAT_EQ(knob->Rect()->anchoredPosition.x, UI_Options::kOnX);
        // Reopened, the menu shows what is saved.
        options->CloseMenu();
        UI_Menu::Open("Options");
        EXPECT_FLOAT_EQ(knob->Rect()->anchoredPosition.x, UI_Options::kOnX);
    }
    // The other switches were left alone, and a second tap turns one back off.
    EXPECT_FALSE(ManagerSave::GetBool("haptics", false));
    // The loop left this switch on, so a single tap must turn it off again.
    Input::InjectTap(Find("Switch_TileMarks"));
    Step(10);
    EXPECT_FALSE(AccessOptions::TileMarks());
}

TEST_F(AccessOptionsMenu, VolumeSlidersFollowThePressSetTheSoundAndSaveOnRelease) {
    ASSERT_NE(options->musicSlider, nullptr);
    ASSERT_NE(options->effectsSlider, nullptr);
    EXPECT_FLOAT_EQ(options->musicSlider->value, 1.f) << "full volume until chosen";
    // Pressed at a quarter and dragged to the middle: the value follows, and is kept at the release.
    PressSlider(options->musicSlider, 0.2f, 0.5f);
    // The tolerance is just over one slider step of 0.05, so the value may settle on a step next
    // to the middle.
    EXPECT_NEAR(options->musicSlider->value, 0.5f, 0.051f);
    // The option is stored as a whole percentage while the slider runs from 0 to 1: a value of 0.5
    // is saved as 50. Rounding matters, because a float such as 0.55 times 100 may fall just off
    // 55.
    EXPECT_EQ(AccessOptions::MusicVolume(), int(std::lround(options->musicSlider->value * 100)));
    EXPECT_FLOAT_EQ(audio->musicSource->gain, options->musicSlider->value);
    EXPECT_FLOAT_EQ(audio->sfxSource->gain, 1.f) << "the effects keep theirs";
    // The minus and plus buttons move one step (a twentieth) and save it.
    const int before = AccessOptions::EffectsVolume();
    Input::InjectTap(Find("Slider_Effects_Down"));
    Step();
    // From the full volume of 100, one step down gives 95, which the audio source receives as a
    // gain of 0.95.
    EXPECT_EQ(AccessOptions::EffectsVolume(), before - 5);
    EXPECT_FLOAT_EQ(audio->sfxSource->gain, 0.95f);
    // Two steps up from 95 would make 105, so the second one has to stop at the limit.
    Input::InjectTap(Find("Slider_Effects_Up"));
    Input::InjectTap(Find("Slider_Effects_Up"));
    Step(2);
    EXPECT_EQ(AccessOptions::EffectsVolume(), 100) << "no louder than full";
    // Muted by its switch, a source stays silent whatever its volume.
    audio->musicSource->mute = true;
    PressSlider(options->musicSlider, 0.9f, 0.9f);
    EXPECT_TRUE(audio->musicSource->mute);
}

TEST_F(AccessOptionsMenu, AMenuThatTakesNoTapsTakesNoSliderPressEither) {
    // The group sits on the menu's root object, above the sliders and their buttons, so one flag
    // must stop both a drag and a tap.
    auto* group = options->gameObject()->AddComponent<UIGroup>();
    group->interactable = false;
    const float before = options->musicSlider->value;
    PressSlider(options->musicSlider, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(options->musicSlider->value, before);
    Input::InjectTap(Find("Slider_Music_Down"));
    Step();
    // Still the default of 100, so the blocked tap saved nothing.
    EXPECT_EQ(AccessOptions::MusicVolume(), 100);
}

TEST_F(AccessOptionsMenu, EveryControlIsOnScreenAndTakesItsTapAtEveryWindowSize) {
    const char* controls[] = {"Switch_Haptics",    "Switch_Sound",         "Slider_Music_Down", "Slider_Music",
                              "Slider_Music_Up",   "Slider_Effects",       "Switch_ColourSafe", "Switch_TileMarks",
                              "Switch_LargerTiles", "Switch_ReducedMotion", "Btn_CloseOptions"};
    const Size2 sizes[] = {{320, 360}, {320, 560}, {540, 960}, {1280, 720}, {1920, 1080}, {768, 1024}};
    for (Size2 size : sizes) {
        engine->GetGraphics().SetScreenSize(size.w, size.h);
        // The layout follows the new screen size when a frame runs; corners read before this step
        // could belong to the previous size.
        Step();
        for (const char* name : controls) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            GameObject* g = Find(name);
            ASSERT_NE(g, nullptr);
            Vec2 corners[4];
            ASSERT_TRUE(UILayout::ScreenCorners(g, corners));
            for (Vec2 c : corners) {
                EXPECT_GE(c.x, 0.f);
                EXPECT_LE(c.x, float(size.w));
                EXPECT_GE(c.y, 0.f);
                EXPECT_LE(c.y, float(size.h));
            }
            Vec2 centre;
            ASSERT_TRUE(UILayout::ScreenCenter(g, centre));
            // Hit testing must return the control itself, so a control that is on screen but lies
            // under another one fails here.
            EXPECT_EQ(Input::HitObject(centre), g) << "nothing covers it";
        }
    }
}

TEST(AccessOptions, DamagedVolumesReadAsFullAndSetVolumesAreClamped) {
    ManagerSave::Reset();
    const struct {
        const char* saved;
        // Text that is no number, an empty string and numbers outside 0 to 100 read as 100, not as
        // the nearest limit: "-3" gives 100, so a damaged entry does not silence the game. "0" is
        // a valid choice and stays 0.
        int reads;
    } cases[] = {{"40", 40}, {"0", 0}, {"abc", 100}, {"250", 100}, {"-3", 100}, {"", 100}};
    for (const auto& c : cases) {
        ManagerSave::SetString(AccessOptions::kMusicVolume, c.saved, false);
        EXPECT_EQ(AccessOptions::MusicVolume(), c.reads) << '"' << c.saved << '"';
    }
    // Setting differs from reading: here a value out of range goes to the nearest limit, so 180
    // becomes 100 and -20 becomes 0.
    AccessOptions::SetVolume(AccessOptions::kEffectsVolume, 180);
    EXPECT_EQ(AccessOptions::EffectsVolume(), 100);
    AccessOptions::SetVolume(AccessOptions::kEffectsVolume, -20);
    EXPECT_EQ(AccessOptions::EffectsVolume(), 0);
    // No fixture cleans up after this test, so the shared save store is emptied by hand.
    ManagerSave::Reset();
}

}  // namespace
}  // namespace pf
