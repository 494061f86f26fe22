#include "content/service_menus.h"

#include "content/ui_kit.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/rating_popup_review_flow.h"
#include "services/manager_review.h"
#include "services/manager_wifi.h"
#include "shell/back_key.h"

namespace pf {
namespace {

using namespace UiKit;

// A persistent, inactive canvas root: components added to it wake with their references set once it
// is switched on.
GameObject* ServiceCanvas(const char* name, int sortingOrder) {
    // Made without a parent, because DontDestroyOnLoad below is meant for a top-level object.
    GameObject* root = GameObject::CreateUI(name, nullptr);
    root->SetActive(false);
    root->EnsureRect().StretchToParent();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;  // the whole dialog on any window
    DontDestroyOnLoad(root);
    return root;
}

// A full-screen dim layer that takes every tap, so nothing behind the menu reacts.
GameObject* Cover(GameObject* root, const char* name, Color color) {
    GameObject* cover = Stretched(root, name);
    AddImage(cover, nullptr, false, color);
    return cover;
}

}  // namespace

ManagerReview* BuildManagerReview() {
    // On the desktop the review flow is the game's rating popup.
    ManagerReview::makeDefaultFlow = []() -> std::unique_ptr<IReviewFlow> {
        return std::make_unique<RatingPopupReviewFlow>();
    };
    if (GameObject* live = Engine::Current().FindObject(ManagerReview::kObjectName))
        if (auto* manager = live->GetComponent<ManagerReview>()) return manager;
    GameObject* root = ServiceCanvas(ManagerReview::kObjectName, 500);  // above the popups, below the loader
    GameObject* menu = Cover(root, "MenuReview", Color::Rgb(20, 12, 40, 150));
    GameObject* panel = Panel(menu, {900, 720}, N_("ENJOYING PAIRFLOW?"), ButtonColor::Purple);
    Label(panel, "Question", "Would you like to rate the game?\nIt only takes a moment.", {0, 90}, {820, 240}, 46,
          kInk, false)
        ->wrap = true;
    auto* manager = root->AddComponent<ManagerReview>();
    Handle<ManagerReview> h(manager);
    Button* later = CaptionButton(panel, "ButtonNo", ButtonColor::Grey, "LATER", {-200, -200}, {340, 150}, [h] {
        if (ManagerReview* m = h.Get()) m->OnClickNo();
    });
    menu->AddComponent<BackTarget>()->button = later->gameObject();
    CaptionButton(panel, "ButtonYes", ButtonColor::Green, "RATE", {200, -200}, {340, 150}, [h] {
        if (ManagerReview* m = h.Get()) m->OnClickYes();
    });
    manager->menuReview = menu;
    root->SetActive(true);
    return manager;
}

ManagerWifi* BuildManagerWifi() {
    if (GameObject* live = Engine::Current().FindObject("ManagerWifi"))
        if (auto* manager = live->GetComponent<ManagerWifi>()) return manager;
    GameObject* root = ServiceCanvas("ManagerWifi", 900);
    GameObject* cover = Cover(root, "MenuNoInternet", Color::Rgb(20, 12, 40, 200));
    cover->AddComponent<BackTarget>();  // the game waits for the connection; the key reaches nothing beneath
    GameObject* panel = Panel(cover, {880, 560}, N_("NO INTERNET"), ButtonColor::Orange);
    Label(panel, "Message", "The connection is lost.\nThe game goes on as soon as it is back.", {0, 0}, {780, 260}, 46,
          kInk, false)
        ->wrap = true;
    auto* manager = root->AddComponent<ManagerWifi>();
    manager->menuNoInternet = cover;
    root->SetActive(true);
    return manager;
}

}  // namespace pf
