#include "content/popups/partner_popups.h"

#include "content/ui_kit.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "platform/ads/local_ad_view.h"
#include "presentation/art/game_art.h"
#include "services/manager_quenta.h"
#include "services/manager_quenta_popups.h"
#include "shell/back_key.h"

namespace pf {
namespace {

using namespace UiKit;

// Above the popups, below the scene loader's cover.
constexpr int kSortingOrder = 900;
constexpr float kToastHeight = 136;  // inside the banner strip (LocalAdView::kBannerHeight)
constexpr float kToastMargin = 7;

Prefab BalanceToast() {
    return {"PopUpBalance", [](GameObject& g) {
                g.SetActive(false);
                // Over the banner strip along the bottom: every scene keeps that strip for the ad
                // banner, so the toast covers no board, clock, booster or dialog title there. This
                // canvas scales by the smaller side, never more than the game's, so the toast fits
                // inside the strip at every window size.
                RectTransform& r = g.EnsureRect();
                r.anchorMin = r.anchorMax = {0.5f, 0.f};
                r.pivot = {0.5f, 0.f};
                r.anchoredPosition = {0, kToastMargin};
                r.sizeDelta = {820, kToastHeight};
                // Drawn above the banner it lies on, below a full-screen ad.
                auto* layer = g.AddComponent<Canvas>();
                layer->overrideSorting = true;
                layer->sortingOrder = LocalAdView::kBannerSortingOrder + 1;
                auto* group = g.AddComponent<UIGroup>();
                group->blocksRaycasts = false;  // a toast never takes a tap meant for the game
                AddImage(&g, GameArt::Panel(PanelStyle::Popup), true)->raycastTarget = false;
                Picture(&g, "Coin", GameArt::Coin(), {-330, 0}, {100, 100});
                Label(&g, "Title", "Quenta balance updated", {60, 22}, {640, 60}, 44, kInk);
                Label(&g, "Detail", "Thanks for watching! Your reward is on its way.", {60, -28}, {640, 44}, 28,
                      kSoftInk, false);
                g.AddComponent<UIElement_PopUpBalance>();
            }};
}

GameObject* Invitation(GameObject* parent, ManagerQuenta* manager) {
    GameObject* root = GameObject::CreateUI("PopUp20Minutes", parent);
    PopupRoot(*root);
    // A dim cover that takes every tap beside the dialog.
    GameObject* cover = GameObject::CreateUI("Cover", root);
    cover->EnsureRect().StretchToParent();
    AddImage(cover, GameArt::White(), false, Color{0, 0, 0, 0.55f});
    auto* view = root->AddComponent<UIElement_PopUp20Minutes>();
    Handle<UIElement_PopUp20Minutes> self(view);
    Handle<ManagerQuenta> owner(manager);

    GameObject* panel = Panel(root, {900, 1040}, N_("20 MINUTES!"), ButtonColor::Orange);
    Picture(panel, "Gift", GameArt::Icon(IconArt::Gift), {0, 230}, {260, 260});
    Label(panel, "Message", "You've played 20 minutes.", {0, 30}, {760, 90}, 54, kInk);
    Label(panel, "Detail", "Open Quenta to collect the rewards your play has earned.", {0, -60}, {760, 110}, 40,
          kSoftInk, false);
    CaptionButton(panel, "OpenButton", ButtonColor::Green, "OPEN QUENTA", {0, -300}, {600, 170}, [owner] {
        if (ManagerQuenta* m = owner.Get()) m->ClickDownload();
    });
    Button* close = CloseCross(panel, [self] {
        if (auto* v = self.Get()) v->Close();
    });
    root->AddComponent<BackTarget>()->button = close->gameObject();
    return root;
}

}  // namespace

ManagerQuenta* BuildManagerQuenta() {
    if (Engine::Exists())
        if (GameObject* live = Engine::Current().FindObject(ManagerQuenta::kObjectName))
            if (auto* m = Live(live->GetComponent<ManagerQuenta>())) return m;

    GameObject* g = GameObject::CreateUI(ManagerQuenta::kObjectName, nullptr);
    DontDestroyOnLoad(g);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;  // the whole dialog on any window
    auto* manager = g->AddComponent<ManagerQuenta>();
    manager->popUpBalance = BalanceToast();
    manager->toastParent = g;
    manager->popUp20Minutes = Invitation(g, manager)->GetHandle();
    return manager;
}

}  // namespace pf
