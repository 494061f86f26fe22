/*
 * Builds the prefabs of the reward popup and the gold pig popup as node trees. Each builder keeps
 * its root off, adds the panel and the popup component, hands that component pointers to the
 * widgets it works with, and switches the root on last, so nothing wakes half wired. Button
 * callbacks lead back into the same component through a handle. In the reward popup the component
 * and a layout helper share the row nodes, and the active ones are placed around the middle.
 */
#include <algorithm>
#include <vector>

#include "content/popups/popup_templates.h"
#include "content/popups/popup_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_gold_pig.h"
#include "popups/popup_reward.h"
#include "presentation/art/game_art.h"

namespace pf::PopupTemplates {

using namespace PopupWidgets;

namespace {

// Places the reward rows that are shown in the middle of the panel: one alone in the centre, two side by
// side, three or four in two rows, always in list order.
class RewardRows : public Component {
  public:
    std::vector<GameObject*> rows;
    // Recomputed on every late update, so a row switched on or off is laid out again without a
    // call. Hidden rows take no slot, and a position set elsewhere on a shown row is overwritten.
    void LateUpdate() override {
        std::vector<GameObject*> shown;
        for (GameObject* row : rows)
            if (row->ActiveSelf()) shown.push_back(row);
        const std::size_t n = shown.size();
        for (std::size_t i = 0; i < n; ++i) {
            // This is 0 only when n is 0, and then the loop body never runs, so the divisions
            // below see 1 or 2.
            const std::size_t perRow = n <= 2 ? n : 2;
            const std::size_t line = i / perRow, lines = (n + perRow - 1) / perRow;
            const std::size_t inLine = std::min(perRow, n - line * perRow);
            // With three shown, the last has i = 2, line = 1 and inLine = 1: x = 0 and y = 60 +
            // (0.5 - 1) * 240 = -60, centred under the first two at x = -190 and 190, y = 180.
            const float x = (static_cast<float>(i % perRow) - (static_cast<float>(inLine) - 1) * 0.5f) * 380.f;
            const float y = kMiddle + ((static_cast<float>(lines) - 1) * 0.5f - static_cast<float>(line)) * 240.f;
            shown[i]->EnsureRect().anchoredPosition = {x, y};
        }
    }

  private:
    static constexpr float kMiddle = 60;  // between the title ribbon and the buttons
};

}  // namespace

Prefab Reward() {
    return {
        "PopupReward", [](GameObject& g) {
            PopupRoot(g);
            GameObject* panel = Panel(&g, {860, 1000}, N_("REWARD"), ButtonColor::Orange);
            auto* popup = g.AddComponent<PopupReward>();
            Handle<PopupReward> self(popup);
            struct Row {
                PopupReward::RewardType type;
                std::shared_ptr<Sprite> icon;
                const char* name;
            };
            const Row rows[] = {
                {PopupReward::RewardType::Coin, GameArt::Coin(), "Coin"},
                {PopupReward::RewardType::BoosterSwapTex, GameArt::Booster(BoosterArt::SwapTex), "SwapTex"},
                {PopupReward::RewardType::BoosterShuffle, GameArt::Booster(BoosterArt::Shuffle), "Shuffle"},
                {PopupReward::RewardType::BoosterHint, GameArt::Booster(BoosterArt::FindMatch), "Hint"},
            };
            // Rows sit in a 2 x 2 grid; RewardRows centres the ones shown (usually one).
            auto* arrange = panel->AddComponent<RewardRows>();
            // The bound has to match the number of entries in rows. These starting places equal
            // what RewardRows computes with all four shown.
            for (int i = 0; i < 4; ++i) {
                Vec2 pos{i % 2 == 0 ? -190.f : 190.f, i < 2 ? 180.f : -60.f};
                GameObject* node =
                    Node(panel, std::string("Reward_") + rows[i].name, {0.5f, 0.5f}, pos, {340, 220});
                AddImage(node, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
                Picture(node, "Icon", rows[i].icon, {-70, 0}, {150, 150});
                Text* amount = Label(node, "Amount", "x0", {80, 0}, {170, 100}, 62, kInk);
                PopupReward::RewardUIProperty row;
                row.type = rows[i].type;
                row.node = node;
                row.amountText = amount;
                // The popup and the layout hold the same node. The layout only reads its active
                // flag, so hiding a row makes the others close up.
                popup->rewardUIs.push_back(row);
                arrange->rows.push_back(node);
            }
            Button* receive = CaptionButton(panel, "ClaimButton", ButtonColor::Green, "CLAIM", {0, -330},
                                            {520, 160}, [self] { self->Receive(); });
            popup->receiveButtonImage = receive->GetComponent<Image>();
            // CaptionButton reads the icon through the pointer before it returns, so a local is
            // enough.
            IconArt video = IconArt::Video;
            popup->receiveX2Button = CaptionButton(
                panel, "Btn_ReceiveX2", ButtonColor::Purple, "x2", {0, -170}, {360, 120},
                [self] { self->ReceiveX2(); }, &video);
            popup->receiveX2Button->gameObject()->SetActive(false);
            g.SetActive(true);
        }};
}

Prefab GoldPig() {
    return {
        "PopupGoldPig", [](GameObject& g) {
            PopupRoot(g);
            GameObject* panel = Panel(&g, {900, 1180}, N_("GOLD PIG"), ButtonColor::Orange);
            auto* popup = g.AddComponent<PopupGoldPig>();
            Handle<PopupGoldPig> self(popup);
            popup->main = panel;
            Picture(panel, "Pig", GameArt::GoldPig(), {0, 260}, {380, 380});
            // The fill is inset by 8 on each side, so a 700 wide bar has a 684 wide fill from -342
            // to 342. PointAnchor below repeats that -342 and has to follow a change of width.
            popup->progressImage = Bar(panel, "Progress", BarStyle::Progress, {0, -20}, {700, 80});
            // The bar's left end; the threshold marker is placed from it.
            popup->pointAnchor = Node(panel, "PointAnchor", {0.5f, 0.5f}, {-342, -20}, {10, 10});
            popup->pointMin = Node(panel, "PointMin", {0.5f, 0.5f}, {0, -20}, {24, 110});
            AddImage(popup->pointMin, GameArt::White(), false, Color::Rgb(255, 120, 40))->raycastTarget =
                false;
            popup->textCoin = Label(panel, "TextCoin", "0", {0, -20}, {300, 60}, 44, Color::White());
            popup->textCoin->outline = true;
            // With these starting numbers the threshold is 1800 / 2400 = 0.75 of the fill, or -342
            // + 0.75 * 684 = 171, close to this label's x.
            popup->textPointMin = Label(panel, "TextPointMin", "1800", {175, -100}, {200, 50}, 38, kSoftInk);
            popup->textPointMax = Label(panel, "TextPointMax", "2400", {330, -100}, {200, 50}, 38, kSoftInk);
            // Shares its place with SmashText below, so the two are readable only one at a time.
            popup->guideText =
                Label(panel, "GuideText", "Win levels to fill the pig.\nAbove 1 coins you can smash it!",
                      {0, -220}, {780, 140}, 44, kInk, false);
            popup->smashText = Label(panel, "SmashText", "The pig is full enough.\nSmash it for its coins!",
                                     {0, -220}, {780, 140}, 46, kInk);
            IconArt play = IconArt::Play;
            popup->playButton = CaptionButton(
                panel, "Btn_Play", ButtonColor::Green, "PLAY", {0, -420}, {520, 150},
                [self] { self->PlayButtonPress(); }, &play);
            CloseCross(panel, [self] { self->CloseInternal(); });
            g.SetActive(true);
        }};
}

}  // namespace pf::PopupTemplates
