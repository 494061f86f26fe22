#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class Button;
class Graphic;
class Image;
class Sprite;
class Text;

// The one set of builders every screen is put together with in code: nodes, images, texts and buttons,
// parent first, then the object's name, then where it goes. The game's own look (its art, its ink, its
// caption buttons) is layered on top of these in the content; what lives here needs nothing but the engine,
// so the platform's own views (the house ad) are built with the same calls.
namespace UiKit {

// A UI node with its anchors, pivot, anchored position and size.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size);
// A UI node anchored (both anchors) at `anchor`, pivot in the middle.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// Centred in its parent at `position`.
GameObject* Centered(GameObject* parent, const std::string& name, Vec2 position, Vec2 size);
// Stretched over its parent.
GameObject* Stretched(GameObject* parent, const std::string& name);

// An image that takes taps (as a graphic does unless told otherwise).
Image* AddImage(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced = false,
                Color color = Color::White());
// An image that only decorates: taps go through it to what lies behind.
Image* AddDecoration(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced = false,
                     Color color = Color::White());
// A decoration that keeps its sprite's aspect, centred in the node.
Image* AddPicture(GameObject* node, std::shared_ptr<Sprite> sprite);
// A centred node holding a picture.
GameObject* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                    Vec2 position, Vec2 size);

// A text on `node`. A fitted text shrinks, down to half its size, rather than spill out of its box
// (translations run longer than the English); an unfitted one keeps its size whatever it says.
Text* AddText(GameObject* node, const std::string& text, float fontSize, Color color, bool bold = true,
              bool fitted = true);
// A centred node holding a text, fitted unless told otherwise.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color, bool bold = true, bool fitted = true);

// Makes `node` a button pressed through `target` (which takes the taps and shows the press); `onClick`
// runs on taps when set.
Button* MakeButton(GameObject* node, Graphic* target, std::function<void()> onClick);

}  // namespace UiKit

}  // namespace pf
