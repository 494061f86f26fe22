#include "gameplay/feature_intro.h"

#include "board/level_config.h"
#include "engine/app_options.h"
#include "engine/graphics.h"
#include "engine/i18n.h"
#include "engine/prefs.h"
#include "engine/render/texture.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/game_play_controller.h"

namespace pf {

namespace {

std::string SlideSides(const LevelConfig& c) {
    std::vector<const char*> sides;
    if (c.up) sides.push_back(N_("up"));
    if (c.down) sides.push_back(N_("down"));
    if (c.left) sides.push_back(N_("left"));
    if (c.right) sides.push_back(N_("right"));
    std::string text;
    for (std::size_t i = 0; i < sides.size(); ++i)
        text += (i == 0 ? std::string() : i + 1 == sides.size() ? Tr(" and ") : Tr(", ")) + Tr(sides[i]);
    return text;
}

}  // namespace

// The saved preferences are stored under these strings, so changing one shows its card again to
// players who have already seen it.
std::string FeatureIntro::SeenKey(Feature feature) {
    switch (feature) {
        case Feature::Bombs: return "intro_seen_bombs";
        case Feature::Hammers: return "intro_seen_hammers";
        case Feature::Sliding: return "intro_seen_sliding";
        case Feature::SwapPictures: return "intro_seen_swap_pictures";
    }
    return "intro_seen";
}

std::vector<FeatureIntro::Card> FeatureIntro::CardsFor(int level, const LevelConfig& config) {
    std::vector<Card> cards;
    // The booster bar shows from the second level on; hints and shuffles explain themselves.
    if (level >= 2)
        cards.push_back({Feature::SwapPictures, N_("Swap pictures"),
                         N_("This booster gives every tile a new picture set. The pairs stay where they are.")});
    if (config.boom > 0)
        cards.push_back({Feature::Bombs, N_("Bombs!"),
                         N_("A bomb counts down on its tile. Match that tile before the number reaches 0, "
                            "or the level is lost.")});
    if (config.hammer > 0)
        cards.push_back({Feature::Hammers, N_("Hammers"),
                         N_("Clear a tile that carries a hammer and it smashes a random pair for you.")});
    if (config.up || config.down || config.left || config.right)
        cards.push_back({Feature::Sliding, N_("Sliding board"),
                         TrFormat("After every match the tiles slide {0}. Watch where they land!", {SlideSides(config)})});
    return cards;
}

void FeatureIntro::LateUpdate() {
    // Checked at every level start, never on a change of `level` alone: a win names the next level
    // at once, while the board and its records are still the old level's until NEXT starts it.
    if (showing || !controller || controller->levelStarts == checkedStart) return;
    checkedStart = controller->levelStarts;
    Graphics* graphics = Graphics::Instance();
    const bool someoneReads = (graphics && graphics->HasWindow() && !AppOptions::Get().autoplay) || showWithoutWindow;
    if (!someoneReads) return;
    pending.clear();
    for (Card& c : CardsFor(controller->level, controller->levelConfig))
        if (PlayerPrefs::GetInt(SeenKey(c.feature), 0) == 0) pending.push_back(std::move(c));
    if (pending.empty()) return;
    savedTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    ShowNext();
}

void FeatureIntro::ShowNext() {
    if (pending.empty()) {
        showing = false;
        if (card) card->SetActive(false);
        Time::SetTimeScale(savedTimeScale);
        return;
    }
    Card next = std::move(pending.front());
    pending.erase(pending.begin());
    showing = true;
    shownFeature = next.feature;
    if (titleText) titleText->SetText(next.title);
    if (bodyText) bodyText->SetText(next.text);
    const auto index = static_cast<std::size_t>(next.feature);
    // With fewer pictures than features the image keeps the sprite it had.
    if (picture && index < pictures.size()) picture->SetSprite(pictures[index]);
    if (card) card->SetActive(true);
    // Shown once per player, whether it is read to the end or not.
    PlayerPrefs::SetInt(SeenKey(next.feature), 1);
    PlayerPrefs::Save();
}

void FeatureIntro::Dismiss() {
    if (showing) ShowNext();
}

void FeatureIntro::OnDisable() {
    // Leaving the scene with a card up must not leave the clock stopped.
    if (!showing) return;
    showing = false;
    // Cards still waiting have not been marked as seen, so a later check can bring them up.
    pending.clear();
    Time::SetTimeScale(savedTimeScale);
}

}  // namespace pf
