/*
 * Builds the shared parts of menus and popups: text lines, titled panels, buttons, bars and cached
 * sprites. The widget builders create named nodes under a parent, put images and text on them, and
 * return the piece a caller is likely to adjust. Many inner sizes are derived from the size passed
 * in, so one builder serves large and small widgets. Some node names matter later, because
 * captions are looked up by name.
 */
#include "content/ui_kit.h"

#include <map>

#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "presentation/art/game_art.h"
#include "presentation/art/pixel_canvas.h"

namespace pf::UiKit {

Text* AddLine(GameObject* node, const std::string& text, float fontSize, TextAnchor alignment, bool light) {
    Text* t = AddText(node, text, fontSize, light ? Color::White() : kWarmInk);
    t->alignment = alignment;
    t->wrap = false;
    if (light) {
        t->shadow = true;
        t->shadowOffset = {3, -4};
    }
    return t;
}

Text* LineLabel(GameObject* parent, const std::string& name, const std::string& text, Vec2 position,
                Vec2 size, float fontSize, bool light, TextAnchor alignment) {
    return AddLine(Centered(parent, name, position, size), text, fontSize, alignment, light);
}

// Switching the root off first keeps components added later from waking before their pointers are
// set. The caller has to switch it on once the tree is complete.
void PopupRoot(GameObject& root) {
    root.SetActive(false);
    root.EnsureRect().StretchToParent();
    root.AddComponent<UIGroup>();
}

GameObject* Panel(GameObject* root, Vec2 size, const std::string& title, ButtonColor ribbon, Vec2 position) {
    GameObject* panel = Centered(root, "Panel", position, size);
    AddImage(panel, GameArt::Panel(PanelStyle::Popup), true);
    // Hangs from the top edge and scales with the panel: a width of 900 gives a ribbon of 702 and
    // a title box of 630.
    GameObject* header = Node(panel, "Title", {0.5f, 1.f}, {0, -10}, {size.x * 0.78f, 150});
    Image* band = AddDecoration(header, GameArt::Button(ribbon), true);
    band->pixelsPerUnitMultiplier = 1.2f;
    Text* t = Label(header, "TitleText", title, {0, 6}, {size.x * 0.7f, 110}, 70, Color::White());
    t->outline = true;
    t->outlineColor = {0, 0, 0, 0.25f};
    t->outlineWidth = 3;
    return panel;
}

GameObject* DialogPanel(GameObject& root, const std::string& title, Vec2 size) {
    root.EnsureRect().StretchToParent();
    // Unlike PopupRoot, this leaves the root's active state alone and accepts a root that already
    // has its group, so no second one is added.
    if (!root.GetComponent<UIGroup>()) root.AddComponent<UIGroup>();
    GameObject* panel = Centered(&root, "Main", {0, -40}, size);
    AddImage(panel, GameArt::Panel(PanelStyle::Popup), true);  // taps on the dialog stay on it
    GameObject* ribbon = Node(panel, "Title", {0.5f, 1}, {0, -10}, {size.x * 0.78f, 150});
    AddDecoration(ribbon, GameArt::Panel(PanelStyle::Header), true);
    GameObject* titleText = Node(ribbon, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 8}, {-60, -30});
    AddLine(titleText, title, 72);
    return panel;
}

Button* CaptionButton(GameObject* parent, const std::string& name, ButtonColor color,
                      const std::string& caption, Vec2 position, Vec2 size, std::function<void()> onClick,
                      IconArt* icon) {
    GameObject* g = Centered(parent, name, position, size);
    Image* body = AddImage(g, GameArt::Button(color), true);
    body->pixelsPerUnitMultiplier = 1.4f;
    Button* button = MakeButton(g, body, std::move(onClick));
    float textLeft = 0;
    if (icon) {
        float iconSize = size.y * 0.62f;
        Picture(g, "Icon", GameArt::Icon(*icon), {-size.x / 2 + iconSize * 0.5f + 34, 4},
                {iconSize, iconSize});
        // For a 520 x 150 button the icon is 93 wide and ends at x = -133. Moving the text by
        // about 51 and narrowing it by twice that makes it run from about -128 to 230, so its
        // right edge stays where it is without an icon.
        textLeft = iconSize * 0.55f;
    }
    Text* label = Label(g, "Caption", caption, {textLeft, 4}, {size.x - 60 - textLeft * 2, size.y * 0.7f},
                        size.y * 0.42f, Color::White());
    label->shadow = true;
    label->shadowColor = {0, 0, 0, 0.35f};
    label->shadowOffset = {0, -4};
    return button;
}

Button* TextButton(GameObject* parent, const std::string& name, ButtonColor color, const std::string& label,
                   Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize) {
    GameObject* g = Centered(parent, name, position, size);
    Image* body = AddImage(g, GameArt::Button(color), true);
    Button* button = MakeButton(g, body, std::move(onClick));
    // Named Label, not Caption, so CaptionOf returns null for these buttons.
    GameObject* text = Node(g, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-40, -20});
    AddLine(text, label, fontSize);
    return button;
}

Button* IconButton(GameObject* parent, const std::string& name, ButtonColor color, IconArt icon,
                   Vec2 position, float size, std::function<void()> onClick) {
    GameObject* g = Centered(parent, name, position, {size, size});
    Image* body = AddImage(g, GameArt::Button(color), true);
    body->pixelsPerUnitMultiplier = 1.6f;
    Button* button = MakeButton(g, body, std::move(onClick));
    Picture(g, "Icon", GameArt::Icon(icon), {0, 4}, {size * 0.62f, size * 0.62f});
    return button;
}

Button* BareIconButton(GameObject* parent, const std::string& name, IconArt icon, Vec2 position, float size,
                       std::function<void()> onClick) {
    GameObject* g = Centered(parent, name, position, {size, size});
    return MakeButton(g, AddPicture(g, GameArt::Icon(icon)), std::move(onClick));
}

Button* CloseCross(GameObject* panel, std::function<void()> onClick) {
    // sizeDelta is the full size only while the panel's anchors coincide; on a stretched panel it
    // is a difference from the parent. A 900 x 1180 panel puts the cross at (410, 550), so its 118
    // width reaches 19 past the side.
    Vec2 size = panel->EnsureRect().sizeDelta;
    return IconButton(panel, "CloseButton", ButtonColor::Red, IconArt::Close,
                      {size.x / 2 - 40, size.y / 2 - 40}, 118, std::move(onClick));
}

Image* Bar(GameObject* parent, const std::string& name, BarStyle style, Vec2 position, Vec2 size) {
    GameObject* track = Centered(parent, name, position, size);
    AddDecoration(track, GameArt::BarTrack(), true);
    // Inset by 8 on each side so the track shows as a rim. The fill, not the track, is returned,
    // as the filled part is set on it.
    GameObject* fillNode = Centered(track, "Fill", {0, 0}, {size.x - 16, size.y - 16});
    Image* fill = AddDecoration(fillNode, GameArt::BarFill(style));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    return fill;
}

std::shared_ptr<Sprite> Disc() {
    // Drawn on the first call and shared by later ones. Radius 126 in a 256 square leaves 2 pixels
    // free on each side for the edge.
    static std::shared_ptr<Sprite> disc = [] {
        const int size = 256;
        PixelCanvas c(size, size);
        c.Fill(
            Rect{0, 0, float(size), float(size)},
            [](Vec2 p) {
                return sdf::Circle(p, {128, 128}, 126);
            },
            [](Vec2) { return Color::White(); });
        ArgbImage image = c.ToImage();
        return Sprite::Create(Texture::FromPixels(size, size, image.pixels.data()));
    }();
    return disc;
}

std::shared_ptr<Sprite> EmojiSprite(const std::string& emoji) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(emoji);
    if (it != cache.end()) return it->second;
    // Whatever RenderSprite returns is stored, so a null would be handed out again rather than
    // drawn anew. Entries are never removed.
    return cache[emoji] = EmojiArt::RenderSprite(emoji, 128);
}

// Gives null for a null button and for one without a Caption child, such as those from IconButton,
// so callers have to check.
Text* CaptionOf(Button* button) {
    GameObject* caption = button ? button->gameObject()->FindChild("Caption") : nullptr;
    return caption ? caption->GetComponent<Text>() : nullptr;
}

}  // namespace pf::UiKit
