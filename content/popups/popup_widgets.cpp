/*
 * Small builders from which the popups are put together, so that they share one look. Node places
 * every element, AddImage and Label add the visible component, and the buttons, panel and bar are
 * combinations of these. The functions return the part a caller goes on to use, which is not
 * always the outermost object. Decoration has its raycastTarget cleared so that taps go to the
 * element behind it.
 */
#include "content/popups/popup_widgets.h"

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "presentation/art/game_art.h"
#include "presentation/art/pixel_canvas.h"

namespace pf::PopupWidgets {

// The anchor is passed as both minimum and maximum, so the node has a fixed size and does not
// stretch with its parent. The pivot is the middle, so position is the node's centre measured from
// the anchor.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    return GameObject::CreateUI(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

// Leaves the object inactive while it is being filled; the builder that calls this has to switch
// it on at the end if it should show.
void PopupRoot(GameObject& root) {
    root.SetActive(false);
    root.EnsureRect().StretchToParent();
    root.AddComponent<UIGroup>();
}

// Sliced keeps a sprite's borders at their size while the middle stretches, as panels and buttons
// need. raycastTarget is left alone, so a caller adding decoration must clear it.
Image* AddImage(GameObject* node, std::shared_ptr<Sprite> sprite, bool sliced, Color color) {
    auto* image = node->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    image->color = color;
    return image;
}

GameObject* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                    Vec2 position, Vec2 size) {
    GameObject* g = Node(parent, name, {0.5f, 0.5f}, position, size);
    Image* image = AddImage(g, std::move(sprite));
    image->preserveAspect = true;
    // An icon placed on a button must not take the tap meant for the button.
    image->raycastTarget = false;
    return g;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color, bool bold) {
    GameObject* g = Node(parent, name, {0.5f, 0.5f}, position, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    // Text too long for its box shrinks to fit, down to half the requested size: 40 may become 20.
    t->bestFit = true;
    t->minFontSize = fontSize * 0.5f;
    return t;
}

Button* CaptionButton(GameObject* parent, const std::string& name, ButtonColor color,
                      const std::string& caption, Vec2 position, Vec2 size, std::function<void()> onClick,
                      IconArt* icon) {
    GameObject* g = Node(parent, name, {0.5f, 0.5f}, position, size);
    Image* body = AddImage(g, GameArt::Button(color), true);
    body->pixelsPerUnitMultiplier = 1.4f;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = body;
    // An empty std::function throws when called, so it is never added as a listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    float textLeft = 0;
    if (icon) {
        // For a 560 x 140 button the icon is 86.8 wide, starts 34 from the left edge and ends at x
        // = -159.2. The caption is shifted right by 47.74 and narrowed to 404.52, so it runs from
        // about -154.5 to 250, clear of the icon and 30 short of the right edge.
        float iconSize = size.y * 0.62f;
        Picture(g, "Icon", GameArt::Icon(*icon), {-size.x / 2 + iconSize * 0.5f + 34, 4},
                {iconSize, iconSize});
        textLeft = iconSize * 0.55f;
    }
    // CaptionOf finds this label by the name "Caption", so the two must change together.
    Text* label = Label(g, "Caption", caption, {textLeft, 4}, {size.x - 60 - textLeft * 2, size.y * 0.7f},
                        size.y * 0.42f, Color::White());
    label->shadow = true;
    label->shadowColor = {0, 0, 0, 0.35f};
    label->shadowOffset = {0, -4};
    return button;
}

Button* IconButton(GameObject* parent, const std::string& name, ButtonColor color, IconArt icon,
                   Vec2 position, float size, std::function<void()> onClick) {
    GameObject* g = Node(parent, name, {0.5f, 0.5f}, position, {size, size});
    Image* body = AddImage(g, GameArt::Button(color), true);
    body->pixelsPerUnitMultiplier = 1.6f;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = body;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    Picture(g, "Icon", GameArt::Icon(icon), {0, 4}, {size * 0.62f, size * 0.62f});
    return button;
}

Button* CloseCross(GameObject* panel, std::function<void()> onClick) {
    // sizeDelta is the panel's real size only because Node anchors it at a point; a stretched
    // panel would put the cross elsewhere. For 900 x 1000 the centre is {410, 460}, and the 118
    // wide button reaches 19 past the edge.
    Vec2 size = panel->EnsureRect().sizeDelta;
    return IconButton(panel, "CloseButton", ButtonColor::Red, IconArt::Close,
                      {size.x / 2 - 40, size.y / 2 - 40}, 118, std::move(onClick));
}

GameObject* Panel(GameObject* root, Vec2 size, const std::string& title, ButtonColor ribbon, Vec2 position) {
    GameObject* panel = Node(root, "Panel", {0.5f, 0.5f}, position, size);
    AddImage(panel, GameArt::Panel(PanelStyle::Popup), true);
    // The ribbon is anchored to the panel's top edge with its centre 10 below it. Being 150 tall,
    // it rises 65 above the panel and covers the top 85 inside it.
    GameObject* header = Node(panel, "Title", {0.5f, 1.f}, {0, -10}, {size.x * 0.78f, 150});
    Image* band = AddImage(header, GameArt::Button(ribbon), true);
    band->pixelsPerUnitMultiplier = 1.2f;
    band->raycastTarget = false;
    Text* t = Label(header, "TitleText", title, {0, 6}, {size.x * 0.7f, 110}, 70, Color::White());
    t->outline = true;
    t->outlineColor = {0, 0, 0, 0.25f};
    t->outlineWidth = 3;
    return panel;
}

Image* Bar(GameObject* parent, const std::string& name, BarStyle style, Vec2 position, Vec2 size) {
    GameObject* track = Node(parent, name, {0.5f, 0.5f}, position, size);
    Image* back = AddImage(track, GameArt::BarTrack(), true);
    back->raycastTarget = false;
    // The fill is 8 units smaller than the track on each side, so the track shows as a rim: 560 x
    // 70 gives a fill of 544 x 54.
    GameObject* fillNode = Node(track, "Fill", {0.5f, 0.5f}, {0, 0}, {size.x - 16, size.y - 16});
    Image* fill = AddImage(fillNode, GameArt::BarFill(style));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    // The caller gets the fill, since its fill amount is what changes; the track is its parent.
    return fill;
}

std::shared_ptr<Sprite> Disc() {
    // Drawn on the first call only and shared afterwards. It is white so that each Image can tint
    // it with its own colour.
    static std::shared_ptr<Sprite> disc = [] {
        const int size = 256;
        PixelCanvas c(size, size);
        c.Fill(
            Rect{0, 0, float(size), float(size)},
            [](Vec2 p) {
                // A radius of 126 in a 256 pixel square leaves 2 pixels around the disc, so its
                // edge is not cut off.
                return sdf::Circle(p, {128, 128}, 126);
            },
            [](Vec2) { return Color::White(); });
        ArgbImage image = c.ToImage();
        return Sprite::Create(Texture::FromPixels(size, size, image.pixels.data()));
    }();
    return disc;
}

// Returns null for a null button and for one without a caption, such as those from IconButton, so
// callers need to check the result.
Text* CaptionOf(Button* button) {
    GameObject* caption = button ? button->gameObject()->FindChild("Caption") : nullptr;
    return caption ? caption->GetComponent<Text>() : nullptr;
}

}  // namespace pf::PopupWidgets
