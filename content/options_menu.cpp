#include "content/options_menu.h"

#include "content/popups/popup_widgets.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "presentation/art/game_art.h"
#include "shell/back_key.h"
#include "shell/ui_options.h"

namespace pf {

using namespace PopupWidgets;

namespace {
constexpr int kMenuSortingOrder = 300;  // above the popups (100), below the scene loader's cover
}

GameObject* SwitchControl(GameObject* parent, const std::string& name, Vec2 position, std::function<void()> onClick) {
    GameObject* track = Node(parent, name, {0.5f, 0.5f}, position, {196, 96});
    Image* back = AddImage(track, GameArt::BarTrack(), true);
    auto* button = track->AddComponent<Button>();
    button->pressedScale = 0.96f;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    GameObject* knob = Node(track, "Knob", {0.5f, 0.5f}, {UI_Options::kOffX, 0}, {80, 80});
    Image* disc = AddImage(knob, Disc());
    disc->raycastTarget = false;
    (void)back;
    return knob;
}

UI_Options* BuildOptionsMenu() {
    GameObject* canvasObject = GameObject::CreateUI("MenuCanvas", nullptr);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = kMenuSortingOrder;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;

    // Authored inactive: the menu registers (and hides itself) once its references are set.
    GameObject* menu = GameObject::CreateUI("Options", canvasObject);
    menu->SetActive(false);
    menu->EnsureRect().StretchToParent();
    Image* dim = AddImage(menu, nullptr, false, Color{0, 0, 0, 0.55f});
    dim->raycastTarget = true;  // the screen beneath takes no taps while the menu is open
    GameObject* panel = Panel(menu, {820, 640}, "OPTIONS", ButtonColor::Blue);
    auto* options = menu->AddComponent<UI_Options>();
    Handle<UI_Options> self(options);

    Text* haptics = Label(panel, "Label_Haptics", "Haptics", {-120, 90}, {420, 90}, 56, kInk);
    haptics->alignment = TextAnchor::MiddleLeft;
    options->hapticsRound = SwitchControl(panel, "Switch_Haptics", {230, 90}, [self] {
        if (UI_Options* o = self.Get()) o->OnClickHaptic();
    });
    Text* sound = Label(panel, "Label_Sound", "Sound", {-120, -90}, {420, 90}, 56, kInk);
    sound->alignment = TextAnchor::MiddleLeft;
    options->soundRound = SwitchControl(panel, "Switch_Sound", {230, -90}, [self] {
        if (UI_Options* o = self.Get()) o->OnClickSound();
    });
    // Named apart from the popups' close crosses, which may be open beneath.
    GameObject* close = CloseCross(panel, [self] {
                            if (UI_Options* o = self.Get()) {
                                o->OnClickClose();
                                o->CloseMenu();
                            }
                        })->gameObject();
    close->name = "Btn_CloseOptions";
    menu->AddComponent<BackTarget>()->button = close;
    Handle<GameObject> panelHandle(panel);
    options->animSelf = [panelHandle](UI_Menu&) {
        if (GameObject* p = panelHandle.Get()) {
            p->transform.localScale = {0.85f, 0.85f};
            Tween::Scale(p, 1.f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
        }
    };
    menu->SetActive(true);
    return options;
}

}  // namespace pf
