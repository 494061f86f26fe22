#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../shell/home_scene_fixture.h"
#include "content/service_menus.h"
#include "engine/graphics.h"
#include "services/manager_review.h"
#include "services/manager_wifi.h"

namespace pf::testing {
namespace {

// Pictures of the review question and the no-internet cover over the home screen, kept under
// screenshots/ for people to look at; checked only for being real pictures with the menu on top.
class ServiceMenuScreenshots : public HomeSceneFixture {
protected:
    void SetUp() override {
        render = RenderMode::Software;
        HomeSceneFixture::SetUp();
        std::filesystem::create_directories("screenshots");
    }
    void Save(const std::string& name) {
        Step();
        const std::string path = "screenshots/" + name + ".png";
        ASSERT_TRUE(engine->GetGraphics().SaveScreenshot(path)) << path;
        std::set<uint32_t> colours;
        for (int y = 0; y < 960; y += 24)
            for (int x = 0; x < 540; x += 18) colours.insert(engine->GetGraphics().ReadPixel(x, y));
        EXPECT_GT(colours.size(), 20u) << path;
    }
};

TEST_F(ServiceMenuScreenshots, ReviewQuestionAndNoInternetCover) {
    LoadHome();
    StepSeconds(1.0);
    ManagerReview* review = BuildManagerReview();
    Step();
    review->menuReview->SetActive(true);
    Save("review_question");
    // The yes button, right of centre below the question, is green.
    uint32_t yes = engine->GetGraphics().ReadPixel(270 + 100, 480 + 100);
    EXPECT_GT((yes >> 8) & 0xff, (yes >> 16) & 0xff) << std::hex << yes;
    review->OnClickNo();

    ManagerWifi* wifi = BuildManagerWifi();
    Step();
    wifi->menuNoInternet->SetActive(true);
    Save("no_internet");
}

}  // namespace
}  // namespace pf::testing
