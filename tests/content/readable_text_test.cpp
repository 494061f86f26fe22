#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/home_scene_fixture.h"
#include "engine/ui/text.h"
#include "popups/popup_system.h"
#include "shell/ui_menu.h"

namespace pf::testing {
namespace {

// Every label the player sees, at every window size the game allows, is drawn at no less than the
// readable floor, measured on the labels as the frame drew them.
class ReadableText : public HomeSceneFixture {
protected:
    void SetUp() override {
        render = RenderMode::Software;
        HomeSceneFixture::SetUp();
    }

    struct Seen {
        std::string name, text;
        float pixels;
    };
    // The labels drawn in the last frame.
    std::vector<Seen> Drawn() {
        std::vector<Text*> texts = engine->FindObjectsOfType<Text>();
        uint64_t last = 0;
        for (Text* t : texts)
            if (t->LastDrawnFrame() != ~uint64_t(0)) last = std::max(last, t->LastDrawnFrame());
        std::vector<Seen> seen;
        for (Text* t : texts)
            if (t->LastDrawnFrame() == last && !t->text.empty())
                seen.push_back({t->gameObject()->name, t->text, t->LastPixelSize()});
        return seen;
    }
    // Checks the frame on screen; returns how many labels it drew.
    std::size_t Check(const std::string& where, float least) {
        Step();
        const auto seen = Drawn();
        for (const Seen& s : seen)
            EXPECT_GE(s.pixels, least) << where << ": " << s.name << " \"" << s.text.substr(0, 30) << "\"";
        return seen.size();
    }
    void Screens(const std::string& size, float least) {
        LoadHome();
        StepSeconds(1.0);
        EXPECT_GT(Check(size + " home", least), 3u);
        UI_Menu::Open("Options");
        StepSeconds(0.5);
        EXPECT_GT(Check(size + " options", least), 8u);
        if (UI_Menu* m = UI_Menu::GetMenu("Options")) m->CloseMenu();
        PopupSystem::GetOpenBuilder().SetType(PopupType::Setting).SetOpenMode(PopupOpenMode::Overlay).Open();
        StepSeconds(0.8);
        EXPECT_GT(Check(size + " settings", least), 1u);
        PopupSystem::Instance()->CloseAllPopups();
        StepSeconds(0.6);
        UserData::current->userStatus.level = 12;
        engine->Scenes().LoadSceneNow("GamePlayScene");
        StepSeconds(2.0);
        EXPECT_GT(Check(size + " play", least), 2u);
    }
};

TEST_F(ReadableText, NoLabelIsDrawnBelowElevenPixelsAtAnyWindowSize) {
    UserData::Load(false);
    UserData::current->userStatus.name = "Mia";
    // The smallest window the game allows, the 800x600 screen's window, a phone, a tablet and two
    // landscape desktop windows.
    const Size2 sizes[] = {{320, 360}, {320, 560}, {540, 960}, {768, 1024}, {1280, 720}, {1920, 1080}};
    for (Size2 size : sizes) {
        engine->GetGraphics().SetScreenSize(size.w, size.h);
        Screens(std::to_string(size.w) + "x" + std::to_string(size.h), Text::kMinReadablePoints);
    }
}

TEST_F(ReadableText, TheFloorFollowsTheDisplayScaleFactor) {
    UserData::Load(false);
    // A 320 x 560 point window on a display at twice the pixels: the drawn frame is 640 x 1120.
    engine->GetGraphics().SetScreenSize(640, 1120);
    engine->GetGraphics().SetDisplayScale(2);
    Screens("640x1120 at 2x", 2 * Text::kMinReadablePoints);
}

}  // namespace
}  // namespace pf::testing
