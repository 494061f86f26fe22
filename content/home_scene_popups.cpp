/*
 * Builds the object trees of the popups for the daily bonus, free coins, profile, rating and a
 * plain message. Each builder receives an empty root, puts the popup component on it, lays out a
 * panel and stores the parts in the component's fields, so the popup's own code can change them
 * without searching. Buttons are wired back to the popup through handles. The builders are wrapped
 * as named Prefabs and registered by popup type; texts such as "0/5" or "00:00:00" are only
 * starting values.
 */
#include "content/home_scene_popups.h"

#include <string>

#include "content/home_scene_ui.h"
#include "content/popups/popup_templates.h"
#include "engine/i18n.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "popups/daily_bonus_reward_view.h"
#include "popups/daily_bonus_utility.h"
#include "popups/popup_daily_bonus.h"
#include "popups/popup_free_coin.h"
#include "popups/popup_message.h"
#include "popups/popup_profile.h"
#include "popups/popup_rating.h"
#include "popups/popup_system.h"
#include "presentation/art/game_art.h"

namespace pf {

using namespace home_ui;

namespace {

// The popup component on a full-screen root, after the UI group it fades and switches taps with (the
// popup finds its group when it is created).
template <typename T>
T* AddPopup(GameObject& root) {
    root.EnsureRect().StretchToParent();
    root.AddComponent<UIGroup>();
    return root.AddComponent<T>();
}

// Closes the popup through the popup system, as its own buttons do.
template <typename T>
std::function<void()> CloseOf(T* popup) {
    // A handle rather than the pointer, so a tap that arrives after the popup has been destroyed
    // does nothing.
    Handle<T> h(popup);
    return [h] {
        if (T* p = h.Get()) p->CloseInternal();
    };
}

template <typename T, typename F>
std::function<void()> Call(T* popup, F f) {
    // Guards the popup the same way as CloseOf. The member function has to work without arguments,
    // so a button cannot tell its handler which one was pressed.
    Handle<T> h(popup);
    return [h, f] {
        if (T* p = h.Get()) (p->*f)();
    };
}

// A progress bar: the track and its fill cut by a horizontal fill amount.
Image* Bar(GameObject* parent, const std::string& name, Vec2 position, Vec2 size, BarStyle style) {
    // Returns the fill, not the bar, because the fill amount is what changes later; the track is
    // reached as the fill's parent, as BuildFreeCoin does for its text.
    GameObject* bar = Centered(name, parent, position, size);
    AddImage(bar, GameArt::BarTrack(), true);
    // Stretched over the track and 16 smaller each way, a rim of 8 on each side: a bar 70 high
    // gets a fill of 54.
    GameObject* fillNode = Node("Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-16, -16});
    Image* fill = AddImage(fillNode, GameArt::BarFill(style));
    // The fill must take the shape of the track, however long it is, and not keep the proportions
    // of its picture.
    fill->preserveAspect = false;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    return fill;
}

void BuildDailyBonus(GameObject& root) {
    auto* popup = AddPopup<PopupDailyBonus>(root);
    GameObject* main = DialogPanel(root, "Daily Bonus", {980, 1320});
    popup->main = main;
    CloseButton(main, CloseOf(popup));
    Label(main, "Hint", "Come back every day for a bigger gift!", {0, 470}, {860, 70}, 44, false);

    // Seven cells: four on the first row, three on the second, day 7 the widest.
    GameObject* grid = Centered("Days", main, {0, 120}, {900, 620});
    const Vec2 cell{205, 290};
    // Days 0 to 3 are centred at -345, -115, 115 and 345, days 4 to 6 at -230, 0 and 230. With
    // cells 205 wide the gaps are 25, and the top row ends at 447.5, just inside the grid's half
    // width of 450. The layout holds for up to seven days: an eighth would be centred at 460,
    // outside the grid.
    for (int d = 0; d < DailyBonusUtility::kCycleDays; ++d) {
        const bool top = d < 4;
        const float x = top ? -345.f + 230.f * d : -230.f + 230.f * (d - 4);
        const float y = top ? 160.f : -160.f;
        GameObject* c = Centered("Day" + std::to_string(d + 1), grid, {x, y}, cell);
        AddImage(c, GameArt::Panel(PanelStyle::Inset), true);
        auto* view = c->AddComponent<DailyBonusRewardView>();
        // The number is passed apart from the phrase, so "Day {0}" stays one text for all seven
        // cells.
        Label(c, "Name", "", {0, 105}, {190, 56}, 40, false)->SetFormat("Day {0}", {std::to_string(d + 1)});
        GameObject* coin = Centered("Coin", c, {0, 10}, {110, 110});
        AddImage(coin, GameArt::Coin());
        // RewardAmount is asked with the zero-based day, while the name above shows d + 1: the
        // cell "Day 1" gets the amount for day 0.
        Label(c, "Amount", "x" + std::to_string(DailyBonusUtility::RewardAmount(d, 1)), {0, -95}, {190, 60}, 46,
              false);
        // Added last so that the pale veil lies over the cell's name, coin and amount. The check
        // is its child, so switching this one object shows or hides both.
        GameObject* claimed = Stretched("Claimed", c);
        AddImage(claimed, GameArt::White())->color = Color{1, 1, 1, 0.55f};
        GameObject* check = Centered("Check", claimed, {0, 0}, {140, 140});
        AddImage(check, GameArt::Icon(IconArt::Check));
        claimed->SetActive(false);
        view->claimImage = claimed;
        // Filled in day order, so the index in the group is the zero-based day.
        popup->rewardGroup.push_back(view);
    }
    // The marker is drawn over the cells, with the cells' anchors so their positions carry over.
    GameObject* select = Centered("Select", grid, {-345, 160}, {cell.x + 26, cell.y + 26});
    AddImage(select, GameArt::Panel(PanelStyle::Frame), true);
    popup->select = select;

    GameObject* grant = Centered("Grant", main, {0, -270}, {860, 60});
    AddText(grant, "Coins, hints and shuffles", 40, TextAnchor::MiddleCenter, false)->color = kInkSoft;

    popup->buttonReceive =
        TextButton(main, "ButtonReceive", ButtonColor::Green, "Claim", {-215, -430}, {390, 170},
                   Call(popup, &PopupDailyBonus::ReceiveButtonPress));
    popup->buttonReceiveX2 =
        TextButton(main, "ButtonReceiveX2", ButtonColor::Orange, "    x2", {215, -430}, {390, 170},
                   Call(popup, &PopupDailyBonus::ReceiveX2ButtonPress));
    GameObject* video = Centered("Video", popup->buttonReceiveX2->gameObject(), {-70, 6}, {96, 96});
    AddImage(video, GameArt::Icon(IconArt::Video));

    // The countdown sits inside the waiting label, so it shows and hides with it.
    popup->textNextRewardCooldown = Label(main, "TextNextRewardCooldown", "Next gift in", {0, -360}, {860, 70}, 46, false);
    // The label and its countdown lie in the same band as the two claim buttons (-515 to -345), so
    // the popup has to show either the buttons or the waiting text. It begins with the text
    // hidden.
    GameObject* waiting = popup->textNextRewardCooldown->gameObject();
    // Dark ink: the dialog body is near white.
    popup->cooldownTime = Label(waiting, "CooldownTime", "00:00:00", {0, -100}, {600, 110}, 90, false);
    waiting->SetActive(false);
}

void BuildFreeCoin(GameObject& root) {
    auto* popup = AddPopup<PopupFreeCoin>(root);
    GameObject* main = DialogPanel(root, "Free Coins", {940, 1160});
    popup->main = main;
    CloseButton(main, CloseOf(popup));

    GameObject* present = Centered("PresentImage", main, {0, 250}, {300, 300});
    AddImage(present, GameArt::Icon(IconArt::Gift));
    popup->presentImage = present;
    popup->guideText = Label(main, "GuideText", "Watch a video: +100 coins.\nFive videos: a big bonus!", {0, 20},
                             {840, 150}, 46, false);
    popup->guideText->wrap = true;

    popup->imageProgress = Bar(main, "Progress", {0, -120}, {720, 70}, BarStyle::Progress);
    // Hung on the track, not on the fill, and added after the fill so that the numbers are drawn
    // over it.
    popup->textProgress =
        Label(popup->imageProgress->gameObject()->Parent(), "TextProgress", "0/5", {0, 0}, {300, 70}, 46);
    // The bar is 720 wide and ends at 360; the coin reaches from 345 to 455, so it overlaps the
    // end slightly and marks the goal of the progress.
    GameObject* chestCoin = Centered("Bonus", main, {400, -120}, {110, 110});
    AddImage(chestCoin, GameArt::Coin());

    popup->watchAdsButton = TextButton(main, "WatchAdsButton", ButtonColor::Green, "    Watch", {0, -330},
                                       {480, 170}, Call(popup, &PopupFreeCoin::WatchAdsButtonPressed));
    GameObject* video = Centered("Video", popup->watchAdsButton->gameObject(), {-130, 6}, {96, 96});
    AddImage(video, GameArt::Icon(IconArt::Video));

    // Occupies the watch button's place, with the countdown as its child 110 below. One switch on
    // this object shows or hides both, and it has to be off while the button is on show.
    popup->resetText =
        Label(main, "ResetText", "All done for today! More in", {0, -260}, {840, 70}, 46, false);
    popup->cooldownText =
        Label(popup->resetText->gameObject(), "CooldownText", "00:00:00", {0, -110}, {600, 110}, 90, false);
    popup->resetText->gameObject()->SetActive(false);
}

void BuildProfile(GameObject& root) {
    auto* popup = AddPopup<PopupProfile>(root);
    GameObject* main = DialogPanel(root, "Profile", {940, 1240});
    popup->main = main;
    CloseButton(main, CloseOf(popup));

    GameObject* avatar = Centered("Avatar", main, {0, 360}, {220, 220});
    AddImage(avatar, EmojiSprite("🦊"));

    GameObject* field = Centered("InputFieldName", main, {0, 170}, {700, 130});
    Image* fieldBack = AddImage(field, GameArt::Panel(PanelStyle::Inset), true);
    // The field needs its background to catch taps, otherwise tapping the name would not start the
    // editing.
    fieldBack->raycastTarget = true;
    auto* input = field->AddComponent<InputField>();
    input->characterLimit = 16;
    // Text and placeholder share the same inset, 30 at the sides and 10 above and below, so a
    // typed name appears exactly where the hint stood.
    input->textComponent = AddText(Node("Text", field, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -20}), "", 58,
                                   TextAnchor::MiddleCenter, false);
    input->placeholder = AddText(Node("Placeholder", field, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -20}),
                                 "Your name", 58, TextAnchor::MiddleCenter, false);
    input->placeholder->color = kInkSoft;
    Label(main, "EditHint", "Tap the name to change it", {0, 75}, {700, 50}, 34, false)->color = kInkSoft;
    popup->inputFieldName = input;

    popup->textLevel = Label(main, "TextLevel", "Level 1", {0, -30}, {700, 100}, 70, false);

    // Makes one box with an icon on the left and returns only its number text, which is the part
    // the popup updates. The number's area is moved 50 to the right and narrowed by 140 to make
    // room for the icon.
    auto stat = [&](const std::string& name, std::shared_ptr<Sprite> icon, Vec2 at) {
        GameObject* box = Centered(name, main, at, {400, 130});
        AddImage(box, GameArt::Panel(PanelStyle::Inset), true);
        AddImage(Centered("Icon", box, {-120, 0}, {100, 100}), std::move(icon));
        return AddText(Node("Value", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-140, -10}), "0", 56,
                       TextAnchor::MiddleCenter, false);
    };
    popup->textStar = stat("Stars", GameArt::Star(true), {-215, -180});
    popup->textCoin = stat("Coins", GameArt::Coin(), {215, -180});
    popup->textSwap = stat("Swap", GameArt::Booster(BoosterArt::SwapTex), {-215, -340});
    popup->textShuffle = stat("Shuffle", GameArt::Booster(BoosterArt::Shuffle), {215, -340});
    // The fifth box has no partner, so it stands in the middle under the two columns, which are 30
    // apart.
    popup->textHint = stat("Hint", GameArt::Booster(BoosterArt::FindMatch), {0, -490});
}

void BuildRating(GameObject& root) {
    auto* popup = AddPopup<PopupRating>(root);
    GameObject* main = DialogPanel(root, "Rate Us", {920, 760});
    popup->main = main;
    CloseButton(main, CloseOf(popup));
    Label(main, "Question", "Enjoying PairFlow?\nTap the stars to rate it!", {0, 110}, {820, 170}, 50, false)->wrap =
        true;
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Centered("Star" + std::to_string(i + 1), main, {-320.f + 160.f * i, -110}, {150, 150});
        Image* image = AddImage(star, GameArt::Star(true));
        // Stars one to four share one handler and the fifth has its own, so the popup learns only
        // whether the rating was full, not which of the lower stars was tapped.
        MakeButton(star, image, i < 4 ? Call(popup, &PopupRating::Rate_1_4) : Call(popup, &PopupRating::Rate_5));
    }
}

void BuildMessage(GameObject& root) {
    auto* popup = AddPopup<PopupMessage>(root);
    // A bare panel without title, close button or any other button, so closing it has to come from
    // outside this layout.
    GameObject* main = Centered("Main", &root, {0, 0}, {860, 320});
    AddImage(main, GameArt::Panel(PanelStyle::Popup), true);
    popup->main = main;
    // Left empty for the message to be set when the popup is shown. Wrapping keeps long messages
    // inside the 780 by 260 area that remains of the panel.
    popup->textContent = AddText(Node("TextContent", main, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -60}), "", 50,
                                 TextAnchor::MiddleCenter, false);
    popup->textContent->wrap = true;
}

}  // namespace

// These functions only pair a name with a builder; no objects are made until the template is used.
Prefab DailyBonusPopupTemplate() { return {"PopupDailyBonus", BuildDailyBonus}; }
Prefab FreeCoinPopupTemplate() { return {"PopupFreeCoin", BuildFreeCoin}; }
Prefab ProfilePopupTemplate() { return {"PopupProfile", BuildProfile}; }
Prefab RatingPopupTemplate() { return {"PopupRating", BuildRating}; }
Prefab MessagePopupTemplate() { return {"PopupMessage", BuildMessage}; }

void RegisterHomePopupTemplates() {
    // The type is the key a popup is opened by, and nothing checks that it fits the template
    // beside it. A further popup needs a builder, a template function and a line here.
    PopupTemplates::Register(PopupType::DailyBonus, DailyBonusPopupTemplate());
    PopupTemplates::Register(PopupType::FreeCoin, FreeCoinPopupTemplate());
    PopupTemplates::Register(PopupType::Profile, ProfilePopupTemplate());
    PopupTemplates::Register(PopupType::Rating, RatingPopupTemplate());
    PopupTemplates::Register(PopupType::Message, MessagePopupTemplate());
}

}  // namespace pf
