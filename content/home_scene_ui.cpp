/*
 * Helpers that create UI objects and give them images, texts and buttons with shared defaults. The
 * larger ones are built from the smaller: TextButton places a node, adds an image, turns it into a
 * button and lays a label over it. Images ignore taps until MakeButton or a caller enables them.
 * The returned pointers let callers change the defaults afterwards.
 */
#include "content/home_scene_ui.h"

#include <map>

#include "content/popups/popup_widgets.h"
#include "engine/render/text_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "presentation/art/game_art.h"

namespace pf::home_ui {

// With equal anchors, size is the node's own size. With anchors 0 to 1 it is added to the
// parent's, so {-40, -20} in a 390 x 170 button gives 350 x 150.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size) {
    return GameObject::CreateUI(name, parent, anchorMin, anchorMax, pivot, position, size);
}

GameObject* Centered(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->EnsureRect().StretchToParent();
    return g;
}

Image* AddImage(GameObject* g, std::shared_ptr<Sprite> sprite, bool sliced) {
    auto* image = g->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    // Sliced panels must fill whatever size they are given, while plain pictures keep their
    // proportions.
    image->preserveAspect = !sliced;
    image->raycastTarget = false;
    return image;
}

Text* AddText(GameObject* g, const std::string& text, float size, TextAnchor alignment, bool light) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->alignment = alignment;
    t->wrap = false;
    t->bestFit = true;
    // Best fit may shrink a long text to half its size, for example from 44 to 22, but no further.
    t->minFontSize = size * 0.5f;
    // Light text keeps the Text component's default colour; only dark text is given one here.
    if (light) {
        t->shadow = true;
        t->shadowOffset = {3, -4};
    } else {
        t->color = kInk;
    }
    return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, bool light, TextAnchor alignment) {
    return AddText(Centered(name, parent, position, size), text, fontSize, alignment, light);
}

Button* MakeButton(GameObject* g, Image* image, std::function<void()> onClick) {
    image->raycastTarget = true;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = image;
    // An empty std::function throws when called, so a button without an action gets no listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

Button* TextButton(GameObject* parent, const std::string& name, ButtonColor color, const std::string& label,
                   Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize) {
    GameObject* g = Centered(name, parent, position, size);
    Image* image = AddImage(g, GameArt::Button(color), true);
    Button* button = MakeButton(g, image, std::move(onClick));
    GameObject* text = Node("Label", g, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-40, -20});
    AddText(text, label, fontSize);
    return button;
}

Button* IconButton(GameObject* parent, const std::string& name, IconArt icon, Vec2 position, float size,
                   std::function<void()> onClick) {
    GameObject* g = Centered(name, parent, position, {size, size});
    Image* image = AddImage(g, GameArt::Icon(icon));
    return MakeButton(g, image, std::move(onClick));
}

std::shared_ptr<Sprite> EmojiSprite(const std::string& emoji) {
    // Filled on first use and kept for the whole run. Callers asking for the same emoji share one
    // sprite, so changing it would change every picture that uses it.
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(emoji);
    if (it != cache.end()) return it->second;
    return cache[emoji] = EmojiArt::RenderSprite(emoji, 128);
}

GameObject* DialogPanel(GameObject& root, const std::string& title, Vec2 size) {
    root.EnsureRect().StretchToParent();
    // A group added here comes too late for a popup that looked for it on creation; this only
    // covers roots that have none yet.
    if (!root.GetComponent<UIGroup>()) root.AddComponent<UIGroup>();
    GameObject* panel = Centered("Main", &root, {0, -40}, size);
    Image* body = AddImage(panel, GameArt::Panel(PanelStyle::Popup), true);
    body->raycastTarget = true;  // taps on the dialog stay on it
    // Anchored to the panel's top edge with its centre 10 below it, so of its 150 height 65 stand
    // above the panel. A 980 wide panel gets a ribbon about 764 wide.
    GameObject* ribbon = Node("Title", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {size.x * 0.78f, 150});
    AddImage(ribbon, GameArt::Panel(PanelStyle::Header), true);
    GameObject* titleText = Node("Text", ribbon, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {-60, -30});
    AddText(titleText, title, 72);
    return panel;
}

Button* CloseButton(GameObject* panel, std::function<void()> onClick) {
    // The one close button of every dialog in the game.
    return PopupWidgets::CloseCross(panel, std::move(onClick));
}

}  // namespace pf::home_ui
