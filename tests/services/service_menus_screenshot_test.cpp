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
    }
    void Save(const std::string& name) { SaveScreenshot(name, 20); }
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
