#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "presentation/art/art_generator.h"

namespace pf {

class Button;
class Image;

// The small authoring vocabulary of the home screen and its popups (1080 x 1920 reference canvas).
namespace home_ui {

inline const Color kInk = Color::Rgb(92, 58, 36);        // text on light panels
inline const Color kInkSoft = Color::Rgb(140, 104, 78);  // secondary text on light panels

// A UI node with anchors, pivot, anchored position and size.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size);
// Centred in its parent at `position`.
GameObject* Centered(const std::string& name, GameObject* parent, Vec2 position, Vec2 size);
// Stretched over its parent.
GameObject* Stretched(const std::string& name, GameObject* parent);

Image* AddImage(GameObject* g, std::shared_ptr<Sprite> sprite, bool sliced = false);
// A label; `light` text has a soft shadow for dark or coloured ground, dark text none.
Text* AddText(GameObject* g, const std::string& text, float size, TextAnchor alignment = TextAnchor::MiddleCenter,
              bool light = true);
// A labelled node under `parent`.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, bool light = true, TextAnchor alignment = TextAnchor::MiddleCenter);

// A rounded coloured button with a label; `onClick` runs on a tap.
Button* TextButton(GameObject* parent, const std::string& name, ButtonColor color, const std::string& label,
                   Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize = 64);
// A round icon button.
Button* IconButton(GameObject* parent, const std::string& name, IconArt icon, Vec2 position, float size,
                   std::function<void()> onClick);
// Makes `g` (which has an image) a button.
Button* MakeButton(GameObject* g, Image* image, std::function<void()> onClick);

// A picture drawn from one emoji, cached.
std::shared_ptr<Sprite> EmojiSprite(const std::string& emoji);

// A popup's dialog: a full-screen root carrying the popup's UI group (add it before the popup), and the panel ("Main") the open
// and close animations move, with a title ribbon. Returns the panel.
GameObject* DialogPanel(GameObject& root, const std::string& title, Vec2 size);
// The round close button in the panel's top-right corner.
Button* CloseButton(GameObject* panel, std::function<void()> onClick);

}  // namespace home_ui
}  // namespace pf
