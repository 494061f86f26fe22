#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace pf {

class GamePlayController;
class Image;
class Text;
struct LevelConfig;
struct Sprite;

// The first time a level brings something new (bombs, hammers, a sliding board, the picture-swap
// booster on the booster bar) a short card says what it does, once per player (a preference key per
// feature). While a card is up the game clock stands still, so a bomb does not tick while the player
// reads about it; its button (or a tap anywhere on it) lets the level go on, or shows the next card
// when a level brings two new things.
//
// A card needs someone to read it: runs without a window (tests, benchmarks) and the self-playing
// demo play on without them, unless `showWithoutWindow` is set (screenshots, the card's own tests).
class FeatureIntro : public Component {
  public:
    enum class Feature { Bombs, Hammers, Sliding, SwapPictures };
    struct Card {
        Feature feature;
        std::string title;
        std::string text;
    };

    GamePlayController* controller = nullptr;
    GameObject* card = nullptr;  // hidden until needed
    Text* titleText = nullptr;
    Text* bodyText = nullptr;
    Image* picture = nullptr;
    // Picture per feature, in enumeration order.
    std::vector<std::shared_ptr<Sprite>> pictures;

    static inline bool showWithoutWindow = false;

    // The preference key that remembers a card was shown.
    static std::string SeenKey(Feature feature);
    // The cards a level would show a player who has seen none, in order.
    static std::vector<Card> CardsFor(int level, const LevelConfig& config);

    bool Showing() const { return showing; }
    Feature ShownFeature() const { return shownFeature; }
    // The card's button: the next card, or back to the level.
    void Dismiss();

    void LateUpdate() override;
    void OnDisable() override;

  private:
    void ShowNext();
    int checkedStart = -1;
    std::vector<Card> pending;
    bool showing = false;
    Feature shownFeature = Feature::Bombs;
    float savedTimeScale = 1;
};

}  // namespace pf
