#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "presentation/art/art_generator.h"

namespace pf {

class Button;
class Image;
class Sprite;
class Text;

// Building blocks of the popup layouts, so every dialog shares one look: a light rounded panel with a
// coloured title ribbon, glossy rounded buttons with white bold captions, bright bars.
namespace PopupWidgets {

inline constexpr Color kInk = Color::Rgb(70, 52, 110);        // body text on the light panel
inline constexpr Color kSoftInk = Color::Rgb(120, 104, 150);  // secondary text
inline constexpr Color kGold = Color::Rgb(255, 196, 40);

// A UI node with the given anchors (both at `anchor`), pivot in the middle, position and size.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// The popup's root: stretched over the screen, with the UI group the popup fades and switches.
// Created inactive, so the popup component added last wakes with its references set.
void PopupRoot(GameObject& root);
// The dialog body with its title ribbon; returns the panel node.
GameObject* Panel(GameObject* root, Vec2 size, const std::string& title,
                  ButtonColor ribbon = ButtonColor::Purple, Vec2 position = {0, 0});
Image* AddImage(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced = false,
                Color color = Color::White());
GameObject* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                    Vec2 position, Vec2 size);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color = kInk, bool bold = true);
// A caption button: sliced colour body, optional icon left of the caption. `onClick` runs on taps.
Button* CaptionButton(GameObject* parent, const std::string& name, ButtonColor color,
                      const std::string& caption, Vec2 position, Vec2 size, std::function<void()> onClick,
                      IconArt* icon = nullptr);
// A round icon button (close, home, sound switches).
Button* IconButton(GameObject* parent, const std::string& name, ButtonColor color, IconArt icon,
                   Vec2 position, float size, std::function<void()> onClick);
// The close cross at the panel's top-right corner.
Button* CloseCross(GameObject* panel, std::function<void()> onClick);
// A horizontal bar: track plus a filled image (returned) that grows from the left.
Image* Bar(GameObject* parent, const std::string& name, BarStyle style, Vec2 position, Vec2 size);
// A crisp white disc (tinted by the image colour), for rings and round backs.
std::shared_ptr<Sprite> Disc();
// The caption label of a caption button.
Text* CaptionOf(Button* button);

}  // namespace PopupWidgets

}  // namespace pf
