/*
 * Checks the name registry behind UI_Menu and the options menu built on top of it. Menus register
 * themselves as they wake and hide until Open() shows one by name and hides the others. The
 * registry, the current and previous names and the saved flags are static, so the fixture clears
 * them before and after each test. The options test follows one tap from the saved flag to the
 * knob's colour and its movement over physics steps.
 */
#include "shell/ui_menu.h"

#include <gtest/gtest.h>

#include "content/options_menu.h"
#include "data/manager_save.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "shell/ui_options.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

class UiMenu : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UI_Menu::ResetRegistry();
        ManagerSave::Reset();
    }
    void TearDown() override {
        UI_Menu::ResetRegistry();
        ManagerSave::Reset();
        EngineFixture::TearDown();
    }
    // The object is inactive until `menuName` is set, because the menu registers under that name
    // when it wakes. With an empty name it registers under the object's name. Waking also hides
    // it, so the returned menu is inactive again.
    UI_Menu* Menu(const std::string& objectName, const std::string& menuName = "") {
        GameObject* g = GameObject::Create(objectName);
        g->SetActive(false);
        auto* m = g->AddComponent<UI_Menu>();
        m->menuName = menuName;
        g->SetActive(true);
        return m;
    }
};

TEST_F(UiMenu, MenusRegisterHiddenAndOpenOneAtATimeByName) {
    UI_Menu* a = Menu("MenuA");  // found by its object's name
    UI_Menu* b = Menu("Object", "Named");
    int played = 0;
    b->animSelf = [&](UI_Menu&) { ++played; };
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
    EXPECT_EQ(UI_Menu::GetMenu("MenuA"), a);
    EXPECT_EQ(UI_Menu::GetMenu("Named"), b);

    UI_Menu::Open("MenuA");
    UI_Menu::Open("Named");
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_TRUE(b->gameObject()->ActiveSelf());
    // Opening "MenuA" did not run the animation of `b`; only its own opening did.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(UI_Menu::currentMenu, "Named");
    EXPECT_EQ(UI_Menu::previousMenu, "MenuA");

    // An unknown name closes everything and leaves the current one as it was.
    UI_Menu::Open("Nothing");
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
    EXPECT_EQ(UI_Menu::currentMenu, "Named");
    EXPECT_EQ(UI_Menu::GetMenu("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("No menu found for : Nothing"));
}

// Both menus use the name "Options", so a lookup that stopped at the dead entry would miss the new
// one. The size check shows that the dead entry has also left the list by the end.
TEST_F(UiMenu, MenusDestroyedWithTheirSceneAreSkipped) {
    UI_Menu* old = Menu("Options");
    Destroy(old->gameObject());
    Step();  // freed: a raw registry entry would now point at freed memory
    UI_Menu* fresh = Menu("Options");
    EXPECT_EQ(UI_Menu::GetMenu("Options"), fresh);
    UI_Menu::Open("Options");
    EXPECT_TRUE(fresh->gameObject()->ActiveSelf());
    EXPECT_EQ(UI_Menu::menuList.size(), 1u);
}

TEST_F(UiMenu, AHapticsTapSavesAndSlidesTheKnobInSixPhysicsStepsColouredFromTheFirst) {
    UI_Options* options = BuildOptionsMenu();
    UI_Menu::Open("Options");
    GameObject* knob = options->hapticsRound;
    Image* image = knob->GetComponent<Image>();
    // With the save reset the switch is off, which puts the knob at its left end.
    EXPECT_FLOAT_EQ(knob->Rect()->anchoredPosition.x, -48);
    EXPECT_EQ(image->color, options->deactivatedColor);

    options->OnClickHaptic();
    // The fallback passed here is false, so true can come only from the stored flag.
    EXPECT_TRUE(ManagerSave::GetBool("haptics", false));
    EXPECT_NE(ManagerSave::BuildSaveString().find("haptics::t"), std::string::npos);
    EXPECT_EQ(image->color, options->activatedColor) << "coloured at once";
    EXPECT_FLOAT_EQ(knob->Rect()->anchoredPosition.x, -48) << "step 0 is the start";
    std::vector<float> seen;
    // Stops when the knob reaches 48, or after 20 frames, so a knob that never arrives fails the
    // size check below instead of looping forever.
    for (int i = 0; i < 20 && (seen.empty() || seen.back() != 48.f); ++i) {
        engine->Step(Time::fixedDeltaTime);  // one physics step a frame
        seen.push_back(knob->Rect()->anchoredPosition.x);
    }
    // From -48 to 48 is 96 units, and six equal steps make 16 each: the first step ends at -32,
    // the sixth at 48.
    const std::vector<float> expected{-32, -16, 0, 16, 32, 48};
    // An assertion, because the loop below indexes `seen` by the expected count.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-3) << i;

    // The sound switch stores the flag the small sound player obeys, and opening again shows it.
    options->OnClickSound();
    EXPECT_TRUE(ManagerSave::GetBool("audio", false));
    options->CloseMenu();
    UI_Menu::Open("Options");
    // No frame has been stepped since the tap, so the knob cannot have slid here: opening puts it
    // straight at the place of the saved flag.
    EXPECT_FLOAT_EQ(options->soundRound->Rect()->anchoredPosition.x, 48);
}

}  // namespace
}  // namespace pf
