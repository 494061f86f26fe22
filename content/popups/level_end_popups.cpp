/*
 * Builds the three dialogs that end or interrupt a level: level won, time run out with an offer to
 * go on, and level lost. Each function returns a name with a builder that lays out the panel, adds
 * the popup component, stores the widgets it works with in its fields and wires the buttons to its
 * methods. Texts and numbers set here are starting values. The root is switched on as the last
 * step, so the popup wakes with its references already in place.
 */
#include "content/popups/popup_templates.h"
#include "content/ui_kit.h"
#include "engine/render/text_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/label_pair_centering.h"
#include "popups/popup_ask_continue.h"
#include "popups/popup_game_lose.h"
#include "popups/popup_game_win.h"
#include "presentation/art/game_art.h"

namespace pf::PopupTemplates {

using namespace UiKit;

Prefab GameWin() {
    return {
        "PopupGameWin", [](GameObject& g) {
            PopupRoot(g);
            GameObject* panel = Panel(&g, {940, 1240}, N_("LEVEL COMPLETE"), ButtonColor::Green);
            auto* popup = g.AddComponent<PopupGameWin>();
            Handle<PopupGameWin> self(popup);

            popup->captionText = Label(panel, "LevelCaption", "LEVEL", {0, 430}, {600, 60}, 46, kSoftInk);
            popup->levelText = Label(panel, "LevelText", "1", {0, 360}, {400, 100}, 96, kInk);
            // Three stars, the middle one raised; dim cups show the ones not earned.
            const Vec2 starPos[3] = {{-230, 170}, {0, 215}, {230, 170}};
            for (int i = 0; i < 3; ++i) {
                float size = i == 1 ? 230.f : 190.f;
                // The dim cup is the parent and the lit star its child, with the same centre and
                // size, so a shown star covers its cup and a hidden one uncovers it.
                GameObject* cup = Picture(panel, "StarSlot" + std::to_string(i), GameArt::Star(false),
                                          starPos[i], {size, size});
                GameObject* star = Picture(cup, "Star", GameArt::Star(true), {0, 0}, {size, size});
                // Only the lit stars enter the list, from left to right, so index 1 is the raised
                // middle one.
                popup->starImages.push_back(star->GetComponent<Image>());
            }
            // The level's coins.
            // The number starts a little right of the coin, never on it.
            Picture(panel, "CoinIcon", GameArt::Coin(), {-80, 10}, {100, 100});
            popup->textcoinlevel = Label(panel, "TextCoinLevel", "+0", {95, 10}, {220, 90}, 70, kInk);
            // The label spans x -15 to 205 and the coin ends at -30. Left alignment keeps that gap
            // of 15 for any number of digits, where centred text would shift with its length.
            popup->textcoinlevel->alignment = TextAnchor::MiddleLeft;
            // The gold pig bar.
            Picture(panel, "GoldPigIcon", GameArt::GoldPig(), {-330, -140}, {150, 150});
            popup->goldPigProgressImage = Bar(panel, "GoldPigBar", BarStyle::Progress, {60, -140}, {560, 70});
            popup->goldPigCoinText =
                Label(panel, "GoldPigCoinText", "0", {-20, -140}, {260, 56}, 40, Color::White());
            // The count is right-aligned and the maximum left-aligned, so they meet at the slash
            // and extra digits grow to the left.
            popup->goldPigCoinText->alignment = TextAnchor::MiddleRight;
            popup->goldPigCoinText->outline = true;
            // The maximum is fixed text, and only the centring pair below refers to this label, so
            // another maximum means editing it here.
            Text* cap = Label(panel, "GoldPigMax", "/2400", {214, -140}, {260, 56}, 40, Color::White());
            cap->alignment = TextAnchor::MiddleLeft;
            cap->outline = true;
            // "1022/2400" reads as one text centred on the bar, whatever the count.
            auto* pair = panel->AddComponent<LabelPairCentering>();
            pair->first = popup->goldPigCoinText;
            pair->second = cap;
            // The same x as the centre of the bar; if the bar moves, this has to move with it.
            pair->centreX = 60;

            // The icon goes in by address, because a null pointer stands for a button without one,
            // so it needs a named variable.
            IconArt video = IconArt::Video;
            popup->receiveX2Button = CaptionButton(
                panel, "Btn_DoubleCoins", ButtonColor::Purple, "x2 COINS", {0, -300}, {560, 140},
                [self] { self->ReceiveX2ButtonPress(); }, &video);
            CaptionButton(panel, "NextLevelButton", ButtonColor::Green, "NEXT", {90, -480}, {520, 160},
                          [self] { self->NextLevelButtonPress(); });
            IconButton(panel, "Btn_Home", ButtonColor::Blue, IconArt::Home, {-280, -480}, 160,
                       [self] { self->HomeButtonPress(); });
            // The board's code, to share it or to play it again from the home screen.
            popup->codeText = Label(panel, "BoardCode", "", {0, -588}, {800, 44}, 36, kSoftInk);
            g.SetActive(true);
        }};
}

Prefab AskContinue() {
    return {"PopupAskContinue", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {900, 1000}, N_("TIME'S UP!"), ButtonColor::Orange);
                auto* popup = g.AddComponent<PopupAskContinue>();
                Handle<PopupAskContinue> self(popup);
                popup->countdownSFXIds = {SFXId::TimeCountdown1, SFXId::TimeCountdown2, SFXId::TimeCountdown3,
                                          SFXId::TimeCountdown4, SFXId::TimeCountdown5};

                // The ring is a stack of discs in drawing order: faint back, coloured fill, light
                // centre. The 270 centre over the 340 fill leaves a visible band 35 wide.
                GameObject* ring = Node(panel, "Countdown", {0.5f, 0.5f}, {0, 150}, {340, 340});
                Image* back = AddImage(ring, Disc(), false, {0, 0, 0, 0.10f});
                back->raycastTarget = false;
                GameObject* fillNode = Node(ring, "Fill", {0.5f, 0.5f}, {0, 0}, {340, 340});
                popup->countdownImage = AddImage(fillNode, Disc(), false, Color::Rgb(255, 159, 26));
                // A radial fill from the top shows a slice of the disc in proportion to the fill
                // amount, so half an amount gives half the ring. The centre disc hides the rest of
                // the slice.
                popup->countdownImage->type = Image::Type::Filled;
                popup->countdownImage->fillMethod = Image::FillMethod::Radial360;
                popup->countdownImage->fillOrigin = Image::Top;
                popup->countdownImage->raycastTarget = false;
                GameObject* inner = Node(ring, "Inner", {0.5f, 0.5f}, {0, 0}, {270, 270});
                AddImage(inner, Disc(), false, Color::Rgb(245, 248, 255))->raycastTarget = false;
                // Added after the inner disc, since later siblings draw above earlier ones.
                popup->countdownText = Label(ring, "CountdownText", "5", {0, 0}, {240, 200}, 150, kInk);

                // The 30 seconds are only words in this caption; the time granted is not set here.
                Label(panel, "Offer", "Watch a short video\nfor 30 more seconds", {0, -110}, {760, 150}, 50,
                      kSoftInk);
                IconArt video = IconArt::Video;
                CaptionButton(
                    panel, "ContinueButton", ButtonColor::Green, "CONTINUE", {0, -310}, {600, 160},
                    [self] { self->ContinueButtonPress(); }, &video);
                CloseCross(panel, [self] { self->CloseInternal(); });
                g.SetActive(true);
            }};
}

Prefab GameLose() {
    return {"PopupGameLose", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {900, 1120}, N_("LEVEL FAILED"), ButtonColor::Red);
                auto* popup = g.AddComponent<PopupGameLose>();
                Handle<PopupGameLose> self(popup);

                popup->levelText = Label(panel, "LevelText", "LEVEL 1", {0, 370}, {600, 100}, 72, kInk);
                // Both reasons share one place and size, so just one of them may be active at a
                // time.
                GameObject* timeUp = Node(panel, "ReasonTimeUp", {0.5f, 0.5f}, {0, 130}, {700, 300});
                Picture(timeUp, "Icon", EmojiArt::RenderSprite("⏰", 170), {0, 50}, {170, 170});
                Label(timeUp, "Text", "Out of time", {0, -100}, {680, 80}, 56, kSoftInk);
                GameObject* bomb = Node(panel, "ReasonBomb", {0.5f, 0.5f}, {0, 130}, {700, 300});
                Picture(bomb, "Icon", GameArt::Bomb(), {0, 50}, {190, 190});
                Label(bomb, "Text", "A bomb went off", {0, -100}, {680, 80}, 56, kSoftInk);
                // The popup gets the group nodes, so a single switch shows or hides an icon
                // together with its text.
                popup->loseReasonTimeUp = timeUp;
                popup->loseReasonBomb = bomb;
                // Out of time is the look the dialog starts with.
                bomb->SetActive(false);

                IconArt restart = IconArt::Restart;
                CaptionButton(
                    panel, "ReplayButton", ButtonColor::Green, "REPLAY", {90, -140}, {520, 160},
                    [self] { self->ReplayButtonPress(); }, &restart);
                IconButton(panel, "Btn_Home", ButtonColor::Blue, IconArt::Home, {-280, -140}, 160,
                           [self] { self->HomeButtonPress(); });
                IconArt video = IconArt::Video;
                CaptionButton(
                    panel, "Btn_Again", ButtonColor::Orange, "START OVER", {0, -330}, {600, 130},
                    [self] { self->again(); }, &video);
                g.SetActive(true);
            }};
}

}  // namespace pf::PopupTemplates
