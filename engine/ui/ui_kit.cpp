/*
 * Builds UI objects in small layers: the node builders end in GameObject::CreateUI, while the
 * component builders add one component to an existing node and hand it back for further set-up.
 * AddPicture starts from AddDecoration, and that from AddImage, so a change to AddImage reaches
 * all three. Picture and Label join a centred node with its component. Nothing is remembered
 * between calls.
 */
#include "engine/ui/ui_kit.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pf::UiKit {

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size) {
    return GameObject::CreateUI(name, parent, anchorMin, anchorMax, pivot, position, size);
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    // With both anchors on one point the parent's size adds nothing, so `size` is the real size
    // and `position` runs from that point to the node's middle.
    return Node(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
}

GameObject* Centered(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
    return Node(parent, name, {0.5f, 0.5f}, position, size);
}

GameObject* Stretched(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->EnsureRect().StretchToParent();
    return g;
}

Image* AddImage(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced, Color color) {
    auto* image = node->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    image->color = color;
    return image;
}

Image* AddDecoration(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced, Color color) {
    Image* image = AddImage(node, std::move(sprite), sliced, color);
    // UILayout::HitTest passes over a graphic with this off; MakeButton turns it back on when the
    // image becomes a button's target.
    image->raycastTarget = false;
    return image;
}

Image* AddPicture(GameObject* node, std::shared_ptr<Sprite> sprite) {
    Image* image = AddDecoration(node, std::move(sprite));
    image->preserveAspect = true;
    return image;
}

GameObject* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                    Vec2 position, Vec2 size) {
    GameObject* g = Centered(parent, name, position, size);
    AddPicture(g, std::move(sprite));
    return g;
}

Text* AddText(GameObject* node, const std::string& text, float fontSize, Color color, bool bold,
              bool fitted) {
    auto* t = node->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    // A 40-unit label may shrink to 20; an unfitted one keeps the defaults of Text for both
    // fields.
    if (fitted) {
        t->bestFit = true;
        t->minFontSize = fontSize * 0.5f;
    }
    return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color, bool bold, bool fitted) {
    return AddText(Centered(parent, name, position, size), text, fontSize, color, bold, fitted);
}

Button* MakeButton(GameObject* node, Graphic* target, std::function<void()> onClick) {
    auto* button = node->AddComponent<Button>();
    if (target) target->raycastTarget = true;  // the button is pressed through it
    button->targetGraphic = target;
    // An empty function is not added; the caller can still add listeners through the returned
    // button.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace pf::UiKit
