#include "content/options_menu.h"

#include <algorithm>
#include <memory>

#include "content/popups/popup_widgets.h"
#include "data/access_options.h"
#include "engine/i18n.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "presentation/art/game_art.h"
#include "shell/back_key.h"
#include "shell/ui_options.h"

namespace pf {

using namespace PopupWidgets;

namespace {
constexpr int kMenuSortingOrder = 300;  // above the popups (100), below the scene loader's cover
}

GameObject* SwitchControl(GameObject* parent, const std::string& name, Vec2 position,
                          std::function<void()> onClick) {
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

namespace {

constexpr float kRowStep = 132;
// The rows below, top to bottom: haptics, sound, music, effects, colour-safe tiles, tile marks,
// larger tiles, reduced motion, language. The panel grows with their number; a new row counts itself here.
constexpr int kRows = 9;
constexpr float kTitleRoom = 190;  // the title ribbon and the gap under it
constexpr float kBottomRoom = 60;
constexpr float kPanelHeight = kTitleRoom + kRows * kRowStep + kBottomRoom;
constexpr float kLabelFont = 54;

Text* RowLabel(GameObject* panel, const std::string& name, const std::string& caption, float y) {
    Text* t = Label(panel, name, caption, {-150, y}, {560, 100}, kLabelFont, kInk);
    t->alignment = TextAnchor::MiddleLeft;
    t->minFontSize = kLabelFont * 0.75f;
    return t;
}

// A volume row: a minus button, the slider track with its fill and knob, a plus button.
Slider* VolumeSlider(GameObject* panel, const std::string& name, float y, std::function<void(bool)> moved) {
    constexpr float kTrackWidth = 300;
    Button* minus = CaptionButton(panel, name + "_Down", ButtonColor::Blue, "-", {-30, y}, {96, 96}, nullptr);
    GameObject* track = Node(panel, name, {0.5f, 0.5f}, {170, y}, {kTrackWidth, 64});
    Image* back = AddImage(track, GameArt::BarTrack(), true);
    back->raycastTarget = true;  // the whole track takes the press
    GameObject* fillNode = Node(track, "Fill", {0.5f, 0.5f}, {0, 0}, {kTrackWidth - 16, 48});
    Image* fill = AddImage(fillNode, GameArt::BarFill(BarStyle::Progress));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    GameObject* knob = Node(track, "Knob", {0.5f, 0.5f}, {0, 0}, {72, 72});
    Image* disc = AddImage(knob, Disc());
    disc->raycastTarget = false;
    auto* slider = track->AddComponent<Slider>();
    slider->fill = fill;
    slider->knob = knob;
    slider->steps = 20;
    Button* plus = CaptionButton(panel, name + "_Up", ButtonColor::Blue, "+", {370, y}, {96, 96}, nullptr);
    Handle<Slider> h(slider);
    slider->onValueChanged.AddListener([moved] { moved(false); });
    slider->onValueCommitted.AddListener([moved] { moved(true); });
    minus->onClick.AddListener([h] {
        if (Slider* s = h.Get()) s->Step(-1);
    });
    plus->onClick.AddListener([h] {
        if (Slider* s = h.Get()) s->Step(1);
    });
    return slider;
}

// The language choices in the order a tap steps through them: the environment's, then each catalogue.
std::vector<std::string> LanguageChoices() {
    std::vector<std::string> codes{"system"};
    for (const auto& l : I18n::Languages()) codes.emplace_back(l.code);
    return codes;
}

// The caption of a choice: a language by its own name, so a player lost in a foreign one finds theirs.
void ShowLanguageChoice(Text* caption, const std::string& code) {
    if (!caption) return;
    for (const auto& l : I18n::Languages()) {
        if (code == l.code) {
            caption->translate = false;
            caption->SetText(l.nativeName);
            return;
        }
    }
    caption->translate = true;
    caption->SetText(N_("System"));
}

void LanguageRow(GameObject* panel, float y) {
    RowLabel(panel, "Label_Language", N_("Language"), y);
    auto caption = std::make_shared<Handle<Text>>();
    Button* button =
        CaptionButton(panel, "Btn_Language", ButtonColor::Blue, "", {260, y}, {320, 110}, [caption] {
            const auto choices = LanguageChoices();
            const std::string current = PlayerPrefs::GetString(I18n::kLanguageKey, "system");
            auto it = std::find(choices.begin(), choices.end(), current);
            const std::string next =
                it == choices.end() || it + 1 == choices.end() ? choices.front() : *(it + 1);
            PlayerPrefs::SetString(I18n::kLanguageKey, next);
            PlayerPrefs::Save();
            I18n::Use(next);
            ShowLanguageChoice(caption->Get(), next);
        });
    *caption = Handle<Text>(CaptionOf(button));
    ShowLanguageChoice(caption->Get(), PlayerPrefs::GetString(I18n::kLanguageKey, "system"));
}

}  // namespace

UI_Options* BuildOptionsMenu() {
    GameObject* canvasObject = GameObject::CreateUI("MenuCanvas", nullptr);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = kMenuSortingOrder;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // The whole reference rectangle stays on screen at every window shape, so the tall list of
    // options fits a landscape window as it fits a phone.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    // Authored inactive: the menu registers (and hides itself) once its references are set.
    GameObject* menu = GameObject::CreateUI("Options", canvasObject);
    menu->SetActive(false);
    menu->EnsureRect().StretchToParent();
    Image* dim = AddImage(menu, nullptr, false, Color{0, 0, 0, 0.55f});
    dim->raycastTarget = true;  // the screen beneath takes no taps while the menu is open
    GameObject* panel = Panel(menu, {940, kPanelHeight}, N_("OPTIONS"), ButtonColor::Blue);
    auto* options = menu->AddComponent<UI_Options>();
    Handle<UI_Options> self(options);

    float y = kPanelHeight / 2 - kTitleRoom - kRowStep / 2;
    RowLabel(panel, "Label_Haptics", N_("Haptics"), y);
    options->hapticsRound = SwitchControl(panel, "Switch_Haptics", {300, y}, [self] {
        if (UI_Options* o = self.Get()) o->OnClickHaptic();
    });
    y -= kRowStep;
    RowLabel(panel, "Label_Sound", N_("Sound"), y);
    options->soundRound = SwitchControl(panel, "Switch_Sound", {300, y}, [self] {
        if (UI_Options* o = self.Get()) o->OnClickSound();
    });
    y -= kRowStep;
    Text* music = Label(panel, "Label_Music", "Music", {-310, y}, {240, 100}, kLabelFont, kInk);
    music->alignment = TextAnchor::MiddleLeft;
    options->musicSlider = VolumeSlider(panel, "Slider_Music", y, [self](bool commit) {
        if (UI_Options* o = self.Get()) o->OnMusicVolume(commit);
    });
    y -= kRowStep;
    Text* effects = Label(panel, "Label_Effects", "Effects", {-310, y}, {240, 100}, kLabelFont, kInk);
    effects->alignment = TextAnchor::MiddleLeft;
    options->effectsSlider = VolumeSlider(panel, "Slider_Effects", y, [self](bool commit) {
        if (UI_Options* o = self.Get()) o->OnEffectsVolume(commit);
    });
    const struct {
        const char* key;
        const char* name;
        const char* caption;
    } flags[] = {
        {AccessOptions::kColourSafeTiles, "ColourSafe", N_("Colour-safe tiles")},
        {AccessOptions::kTileMarks, "TileMarks", N_("Tile marks")},
        {AccessOptions::kLargerTiles, "LargerTiles", N_("Larger tiles")},
        {AccessOptions::kReducedMotion, "ReducedMotion", N_("Reduced motion")},
    };
    for (const auto& f : flags) {
        y -= kRowStep;
        RowLabel(panel, std::string("Label_") + f.name, f.caption, y);
        const std::string key = f.key;
        GameObject* knob = SwitchControl(panel, std::string("Switch_") + f.name, {300, y}, [self, key] {
            if (UI_Options* o = self.Get()) o->OnClickOption(key);
        });
        options->optionSwitches.push_back({key, knob});
    }
    y -= kRowStep;
    LanguageRow(panel, y);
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
            if (AccessOptions::ReducedMotion()) {
                p->transform.localScale = {1, 1};
                return;
            }
            p->transform.localScale = {0.85f, 0.85f};
            Tween::Scale(p, 1.f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
        }
    };
    menu->SetActive(true);
    return options;
}

}  // namespace pf
