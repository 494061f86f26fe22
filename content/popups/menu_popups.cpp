#include "content/popups/popup_templates.h"
#include "content/popups/popup_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_game_pause.h"
#include "popups/popup_setting.h"
#include "popups/popup_system.h"
#include "popups/popup_theme.h"
#include "presentation/art/game_art.h"
#include "presentation/theme_pool.h"
#include "shell/ui_gdpr.h"
#include "shell/ui_menu.h"

namespace pf::PopupTemplates {

using namespace PopupWidgets;

namespace {

// A labelled switch: the on look and the off look at the same place, exactly one shown by the popup.
// Each row sits on its own inset card, so a short list of rows reads as a list and not as a few
// words lost in the panel.
void SoundRow(GameObject* panel, const std::string& key, const std::string& caption, float y, IconArt on,
              IconArt off, Button** onButton, Button** offButton, std::function<void()> toggle) {
    GameObject* card = Node(panel, "Row_" + key, {0.5f, 0.5f}, {0, y}, {700, 135});
    AddImage(card, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
    Text* label = Label(panel, "Label_" + key, caption, {-110, y}, {420, 90}, 56, kInk);
    label->alignment = TextAnchor::MiddleLeft;
    *onButton = IconButton(panel, "Btn_" + key + "On", ButtonColor::Green, on, {250, y}, 120, toggle);
    *offButton = IconButton(panel, "Btn_" + key + "Off", ButtonColor::Grey, off, {250, y}, 120, toggle);
}

// The settings panel grows with its rows: the title band, then kSettingsRowStep per row from the top.
constexpr float kSettingsRowStep = 175;
constexpr float kSettingsTop = 160;  // the title band and the gap under it
float SettingsPanelHeight(int rows) { return kSettingsTop + rows * kSettingsRowStep + 60; }
float SettingsRowY(int row, int rows) {
    return SettingsPanelHeight(rows) / 2 - kSettingsTop - kSettingsRowStep * (float(row) + 0.5f);
}

// The app's own entries: the options menu, and the privacy entry that unfolds "Privacy choices",
// which shows the consent dialog again.
void AppShellRows(GameObject* panel, float y) {
    CaptionButton(panel, "Btn_Options", ButtonColor::Blue, "OPTIONS", {0, y}, {560, 130},
                  [] { UI_Menu::Open("Options"); });
    GameObject* privacy = Node(panel, "Privacy", {0.5f, 0.5f}, {0, y - 260}, {560, 260});
    auto* gdpr = privacy->AddComponent<UI_GDPR>();
    Handle<UI_GDPR> self(gdpr);
    Text* arrow = Label(privacy, "Arrow", "\u25BC", {0, -10}, {80, 50}, 40, kSoftInk);
    arrow->gameObject()->SetActive(false);
    Button* choices = CaptionButton(privacy, "Btn_PrivacyChoices", ButtonColor::Orange, "Privacy choices",
                                    {0, -100}, {560, 120}, [self] {
                                        if (UI_GDPR* g = self.Get()) g->OnClickGDPR();
                                    });
    choices->gameObject()->SetActive(false);
    CaptionButton(privacy, "Btn_Privacy", ButtonColor::Purple, "PRIVACY", {0, 100}, {560, 130}, [self] {
        if (UI_GDPR* g = self.Get()) g->OnClickSettings();
    });
}

}  // namespace

Prefab GamePause() {
    return {
        "PopupGamePause", [](GameObject& g) {
            PopupRoot(g);
            GameObject* panel = Panel(&g, {880, 1260}, N_("PAUSED"), ButtonColor::Blue);
            auto* popup = g.AddComponent<PopupGamePause>();
            Handle<PopupGamePause> self(popup);
            IconArt play = IconArt::Play, restart = IconArt::Restart, home = IconArt::Home,
                    theme = IconArt::Theme;
            CaptionButton(
                panel, "ContinueButton", ButtonColor::Green, "CONTINUE", {0, 380}, {620, 150},
                [self] { self->ContinueButtonPress(); }, &play);
            CaptionButton(
                panel, "Btn_Restart", ButtonColor::Orange, "RESTART", {0, 210}, {620, 150},
                [self] { self->RestartButtonPress(); }, &restart);
            CaptionButton(
                panel, "Btn_Theme", ButtonColor::Purple, "THEMES", {0, 40}, {620, 150},
                [self] { self->ThemeButtonPress(); }, &theme);
            CaptionButton(
                panel, "Btn_Home", ButtonColor::Blue, "HOME", {0, -130}, {620, 150},
                [self] { self->HomeButtonPress(); }, &home);
            SoundRow(panel, "Sfx", "Sound", -320, IconArt::SoundOn, IconArt::SoundOff,
                     &popup->sfxEnableButton, &popup->sfxDisableButton, [self] { self->SFXButtonPress(); });
            SoundRow(panel, "Bgm", "Music", -470, IconArt::MusicOn, IconArt::MusicOff,
                     &popup->bgmEnableButton, &popup->bgmDisableButton, [self] { self->BGMButtonPress(); });
            CloseCross(panel, [self] { self->CloseButtonPress(); });
            g.SetActive(true);
        }};
}

Prefab Setting() {
    return {
        "PopupSetting", [](GameObject& g) {
            PopupRoot(g);
            // A new row adds one to `rows` and takes the next index; the app's entries (options, and
            // privacy with its folded "Privacy choices") take the last three.
            const int rows = 6;
            GameObject* panel = Panel(&g, {820, SettingsPanelHeight(rows)}, N_("SETTINGS"), ButtonColor::Blue);
            auto* popup = g.AddComponent<PopupSetting>();
            Handle<PopupSetting> self(popup);
            SoundRow(panel, "Sfx", "Sound", SettingsRowY(0, rows), IconArt::SoundOn, IconArt::SoundOff,
                     &popup->sfxEnableButton, &popup->sfxDisableButton, [self] { self->SFXButtonPress(); });
            SoundRow(panel, "Bgm", "Music", SettingsRowY(1, rows), IconArt::MusicOn, IconArt::MusicOff,
                     &popup->bgmEnableButton, &popup->bgmDisableButton, [self] { self->BGMButtonPress(); });
            IconArt rules = IconArt::Play;
            CaptionButton(
                panel, "Btn_HowToPlay", ButtonColor::Green, "HOW TO PLAY", {0, SettingsRowY(2, rows)}, {560, 130},
                [] { PopupSystem::GetOpenBuilder().SetType(PopupType::HowToPlay).SetOpenMode(PopupOpenMode::Overlay).Open(); },
                &rules);
            AppShellRows(panel, SettingsRowY(3, rows));
            CloseCross(panel, [self] { self->CloseInternal(); });
            g.SetActive(true);
        }};
}

Prefab Theme() {
    return {
        "PopupTheme", [](GameObject& g) {
            PopupRoot(g);
            auto pool = ThemePool::Game();
            GameObject* panel = Panel(&g, {760, 1640}, N_("THEMES"), ButtonColor::Purple);
            auto* popup = g.AddComponent<PopupTheme>();
            Handle<PopupTheme> self(popup);
            popup->themePool = pool;
            // The grid hangs from the top centre of its content area.
            GameObject* area = Node(panel, "Grid", {0.5f, 1.f}, {0, -160}, {590, 1200});
            area->EnsureRect().pivot = {0.5f, 1.f};
            Image* inset = AddImage(area, GameArt::Panel(PanelStyle::Inset), true);
            inset->raycastTarget = false;
            popup->widthSampler = area;
            GameObject* frame = Node(area, "Selected", {0.5f, 1.f}, {0, 0}, {100, 100});
            popup->selectedThemeImage = AddImage(frame, GameArt::Panel(PanelStyle::Frame), true);
            popup->selectedThemeImage->raycastTarget = false;
            for (std::size_t k = 0; k < pool->data.size(); ++k) {
                GameObject* cell = Node(area, "Theme_" + pool->data[k].id, {0.5f, 1.f}, {0, 0}, {100, 100});
                popup->themeImages.push_back(AddImage(cell, nullptr));
                cell->AddComponent<Button>();
            }
            // The frame draws above the pictures.
            frame->SetAsLastSibling();
            CloseCross(panel, [self] { self->CloseInternal(); });
            g.SetActive(true);
        }};
}

}  // namespace pf::PopupTemplates
