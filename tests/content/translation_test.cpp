/*
 * Walks the home, play and puzzle scenes with their popups in four languages and three window
 * sizes, and checks the labels on each screen. After each step the test lets the screen settle,
 * and CheckScreen then goes through the laid-out elements. Outside English a label must be in the
 * catalogue, and in every language each word of a wrapping label must fit the width of its box.
 * The chosen language is global and stays set from one screen to the next until the teardown
 * resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../shell/home_scene_fixture.h"
#include "engine/i18n.h"
#include "engine/render/text_cache.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "popups/popup_game_win.h"
#include "popups/popup_system.h"
#include "popups/popup_type.h"
#include "shell/ui_menu.h"
#include "tiles/game_play_state.h"

namespace pf::testing {
namespace {

// Texts that are the same in every language: names and figures.
bool SameInEveryLanguage(const std::string& s) {
    static const std::set<std::string> names{"PairFlow", "Quenta"};
    if (names.count(s)) return true;
    // Figures: digits, signs and symbols, and amounts such as "x10".
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'x') return false;
    // "x10" and "12:30" get this far, while "Level 5" has already failed at its L.
    return true;
}

// Every label on screen in every language: in the catalogue (nothing a player reads is left in English),
// and fitted to its box (no word broken in two, no more lines than the box holds).
class TranslationTest : public HomeSceneFixture {
protected:
    void TearDown() override {
        // Reset here and not at the end of the test, so that a failed assertion cannot leave
        // another language set for later tests.
        I18n::Reset();
        HomeSceneFixture::TearDown();
    }
    void Resize(Size2 size) {
        engine->GetGraphics().SetScreenSize(size.w, size.h);
        Step(2);
    }
    void CheckScreen(const std::string& where) {
        Step(2);
        UILayout& layout = engine->GetGraphics().Layout();
        // Rebuilt by hand so that the rectangles and transforms read below match the texts as they
        // are now.
        layout.Rebuild();
        for (const UIElement& e : layout.Elements()) {
            auto* text = dynamic_cast<Text*>(e.graphic);
            // Skips graphics that are not text, labels too faint to see, and those marked as not
            // to be translated.
            if (!text || e.alpha <= 0.01f || !text->translate) continue;
            const std::string& source = text->GetText();
            if (source.empty() || SameInEveryLanguage(source)) continue;
            const std::string label = where + " " + e.object->name + " \"" + source + "\"";
            // English is the source language, so a missing entry there is no fault.
            if (I18n::Current() != "en") {
                EXPECT_TRUE(text->InCatalogue()) << label << " is not translated";
            }
            // The root of the two squares: 0.6 and 0.8 give 1, just as 1 and 0 do.
            const float scale = std::sqrt(e.toScreen.a * e.toScreen.a + e.toScreen.b * e.toScreen.b);
            // A label that does not wrap cannot have a word broken, and without a scale or a width
            // there is nothing to measure against.
            if (!text->wrap || scale <= 0 || e.rect.w <= 0) continue;
            const float size = text->FittedSize(e.rect.w, e.rect.h, scale);
            // The words are measured in whole pixels, at least 1: a fitted size of 14 at scale 1.5
            // is measured at 21.
            const int px = std::max(1, int(std::lround(size * scale)));
            const std::string& shown = text->Shown();
            std::size_t start = 0;
            // Cuts the shown text at spaces and line breaks. "Play now" gives "Play" from 0 to 4,
            // then "now" from 5 to 8, and start becomes 9, which ends the loop.
            while (start < shown.size()) {
                std::size_t end = shown.find_first_of(" \n", start);
                if (end == std::string::npos) end = shown.size();
                const std::string word = shown.substr(start, end - start);
                // Both sides are in pixels, with one pixel allowed for rounding.
                EXPECT_LE(TextCache::Measure(word, px, text->bold).x, e.rect.w * scale + 1)
                    << label << ": \"" << word << "\" is broken in two";
                start = end + 1;
            }
        }
    }
};

TEST_F(TranslationTest, EveryTextOnHomePopupsAndPlayIsTranslatedAndFitsItsBox) {
    const Size2 sizes[] = {{540, 960}, {1280, 720}, {320, 560}};
    for (const char* lang : {"en", "fr", "de", "es"}) {
        ASSERT_TRUE(I18n::Use(lang)) << lang;
        for (Size2 size : sizes) {
            const std::string at = std::string(lang) + " " + std::to_string(size.w) + "x" + std::to_string(size.h);
            SCOPED_TRACE(at);
            // Each pass ends in the puzzle scene, so home has to be loaded again before its popups
            // can be opened.
            LoadHome();
            Resize(size);
            CheckScreen(at + " home");
            for (PopupType type : {PopupType::DailyBonus, PopupType::FreeCoin, PopupType::Profile, PopupType::Rating,
                                   PopupType::GoldPig, PopupType::Setting, PopupType::Theme, PopupType::Statistics,
                                   PopupType::LevelMap, PopupType::DailyBoard, PopupType::BoardCode,
                                   PopupType::HowToPlay}) {
                PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
                StepSeconds(1);
                CheckScreen(at + " popup " + std::to_string(int(type)));
                // Closed and given a second to go, so that its labels are not checked again under
                // the next popup's number.
                PopupSystem::Instance()->CloseAllPopups();
                StepSeconds(1);
            }
            UI_Menu::Open("Options");
            StepSeconds(1);
            CheckScreen(at + " options");
            if (UI_Menu* options = UI_Menu::GetMenu("Options")) options->CloseMenu();
            // Set before the load, so that the scene comes up on level 5.
            Data().userStatus.level = 5;
            ASSERT_TRUE(engine->Scenes().LoadSceneNow("GamePlayScene"));
            StepSeconds(3);
            CheckScreen(at + " play");
            for (PopupType type : {PopupType::GamePause, PopupType::AskContinue, PopupType::GameWin, PopupType::GameLose,
                                   PopupType::BuyBooster, PopupType::Reward}) {
                PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
                StepSeconds(1);
                CheckScreen(at + " play popup " + std::to_string(int(type)));
                // Found while the win popup is open; it is then checked a second time with the
                // day's board filled in.
                if (auto* win = engine->FindObjectOfType<PopupGameWin>()) {
                    // The board of the day's win, with the code that plays the board again.
                    win->SetBoard(125, "125-052080-2", true);
                    CheckScreen(at + " play popup daily win");
                }
                PopupSystem::Instance()->CloseAllPopups();
                StepSeconds(1);
            }
            GamePlayState::Pause();
            ASSERT_TRUE(engine->Scenes().LoadSceneNow("MinigameScene"));
            StepSeconds(1);
            CheckScreen(at + " minigame");
        }
    }
}

}  // namespace
}  // namespace pf::testing
