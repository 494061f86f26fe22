#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_kit.h"
#include "presentation/art/art_generator.h"

namespace pf {

// The game's look on top of the engine's builders, so every screen and dialog shares it: light rounded
// panels with a coloured title ribbon, glossy rounded buttons with white bold captions, bright bars.
namespace UiKit {

inline constexpr Color kInk = Color::Rgb(70, 52, 110);        // body text on the light popup panel
inline constexpr Color kSoftInk = Color::Rgb(120, 104, 150);  // secondary text
inline constexpr Color kGold = Color::Rgb(255, 196, 40);
// The home screens' warm brown text on light panels, and its secondary tone.
inline constexpr Color kWarmInk = Color::Rgb(92, 58, 36);
inline constexpr Color kWarmInkSoft = Color::Rgb(140, 104, 78);

// A one-line bold text of the home screens (no wrapping, fitted): `light` text has a soft shadow for dark
// or coloured ground, dark text is warm ink without one.
Text* AddLine(GameObject* node, const std::string& text, float fontSize,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool light = true);
// A centred node holding such a line.
Text* LineLabel(GameObject* parent, const std::string& name, const std::string& text, Vec2 position,
                Vec2 size, float fontSize, bool light = true,
                TextAnchor alignment = TextAnchor::MiddleCenter);

// The popup's root: stretched over the screen, with the UI group the popup fades and switches.
// Created inactive, so the popup component added last wakes with its references set.
void PopupRoot(GameObject& root);
// The dialog body with its title ribbon; returns the panel node.
GameObject* Panel(GameObject* root, Vec2 size, const std::string& title,
                  ButtonColor ribbon = ButtonColor::Purple, Vec2 position = {0, 0});
// A home dialog: a full-screen root carrying the popup's UI group (add it before the popup), and the panel
// ("Main") the open and close animations move, with a title ribbon. Returns the panel.
GameObject* DialogPanel(GameObject& root, const std::string& title, Vec2 size);
// A caption button: sliced colour body, optional icon left of the caption. `onClick` runs on taps.
Button* CaptionButton(GameObject* parent, const std::string& name, ButtonColor color,
                      const std::string& caption, Vec2 position, Vec2 size, std::function<void()> onClick,
                      IconArt* icon = nullptr);
// A rounded coloured button with a one-line label stretched over it (the home screens' buttons).
Button* TextButton(GameObject* parent, const std::string& name, ButtonColor color, const std::string& label,
                   Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize = 64);
// A round icon button (close, home, sound switches).
Button* IconButton(GameObject* parent, const std::string& name, ButtonColor color, IconArt icon,
                   Vec2 position, float size, std::function<void()> onClick);
// A button that is only its icon, with no body behind it.
Button* BareIconButton(GameObject* parent, const std::string& name, IconArt icon, Vec2 position, float size,
                       std::function<void()> onClick);
// The close cross at the panel's top-right corner: the one close button of every dialog in the game.
Button* CloseCross(GameObject* panel, std::function<void()> onClick);
// A horizontal bar: track plus a filled image (returned) that grows from the left.
Image* Bar(GameObject* parent, const std::string& name, BarStyle style, Vec2 position, Vec2 size);
// A crisp white disc (tinted by the image colour), for rings and round backs.
std::shared_ptr<Sprite> Disc();
// A picture drawn from one emoji, cached.
std::shared_ptr<Sprite> EmojiSprite(const std::string& emoji);
// The caption label of a caption button.
Text* CaptionOf(Button* button);

}  // namespace UiKit

}  // namespace pf
