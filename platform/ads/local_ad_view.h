#pragma once
#include <memory>
#include <string>

#include "engine/object.h"

namespace pf {

class Button;
class Image;
class LocalAdNetwork;
class RawImage;
class Text;
class Texture;

// The local ad network's presence in the scene: it pumps the network once per frame (real time) and
// draws, above everything else, its banner at the bottom of the window and its full-screen house ads
// with their countdown, progress bar and close button.
class LocalAdView : public Component {
  public:
    explicit LocalAdView(LocalAdNetwork* network) : network(network) {}
    void Update() override;
    // The ad on screen is the one thing that runs while the game is paused behind it.
    bool RunsWhileAppPaused() const override { return true; }
    void Detach() { network = nullptr; }

    // A self-playing run closes each full-screen ad as soon as it may (a rewarded one once it has
    // paid), as a patient player would. Also on while an object named "AutoPlayer" exists.
    static inline bool closeFinishedAds = false;

    // The banner's height in units of the 1080 x 1920 reference screen. Scenes keep their bottom
    // bars above this strip, as phone games do, so the banner never hides a control.
    static constexpr float kBannerHeight = 150;
    // Drawing layers: the banner above the game's popups and covers, a full-screen ad above all else.
    // The game's own notes about an ad (a reward toast over the banner strip) go between the two.
    static constexpr int kBannerSortingOrder = 5000;
    static constexpr int kFullScreenSortingOrder = 5100;

    // The parts, for tests and screenshots (null until the first frame).
    GameObject* BannerNode() const { return banner; }
    GameObject* FullScreenNode() const { return fullScreen; }
    Button* CloseButton() const { return closeButton; }

  private:
    void Build();
    void ShowCreative();
    void Refresh();

    LocalAdNetwork* network;
    GameObject* canvasObject = nullptr;
    GameObject* banner = nullptr;
    Image* bannerImage = nullptr;
    Text* bannerText = nullptr;
    GameObject* fullScreen = nullptr;
    RawImage* backdrop = nullptr;
    Image* picture = nullptr;
    Text* title = nullptr;
    Text* subtitle = nullptr;
    Text* countdown = nullptr;
    Image* progress = nullptr;
    Button* closeButton = nullptr;
    std::string shownKey;  // which ad the full-screen view was last filled for
    std::shared_ptr<Texture> gradient;
};

}  // namespace pf
