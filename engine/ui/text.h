#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace pf {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A UTF-8 text label in its rect transform, in DejaVu Sans (bold: DejaVu Sans Bold). `fontSize` is in
// canvas units. Lines break at '\n' and, with `wrap`, where a line would leave the rectangle. With
// `bestFit` the text shrinks (down to `minFontSize`) until it fits the rectangle. Emoji are not drawn
// by text; use EmojiArt for them. By default a text takes no taps.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 10;

    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2;  // canvas units
    bool shadow = false;
    Color shadowColor = Color{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};  // canvas units, y up

    void SetText(std::string t) { text = std::move(t); }
    // The size the text needs unwrapped, in canvas units (lines split at '\n'); zero when the font
    // is missing. Works without a renderer.
    Vec2 PreferredSize() const;
    const std::string& GetText() const { return text; }

    void Draw(Graphics& g, const UIElement& element) override;

    // No text is drawn smaller than this many points (pixels times the display's scale factor),
    // whatever the window size: where the layout would shrink a label below it, the label keeps this
    // size, breaks its lines at its rectangle's width and takes the height it needs about its anchor.
    static constexpr float kMinReadablePoints = 11;

    // The font size in screen pixels this label was last drawn at, and the frame it was drawn in
    // (to check what a frame shows).
    float LastPixelSize() const { return lastPixelSize; }
    uint64_t LastDrawnFrame() const { return lastDrawnFrame; }

    // The smallest font size in screen pixels any label of the run was drawn at at rest, with that
    // label's object name and text (0 before the first label). The runner reports it at quit.
    struct Smallest {
        float pixels = 0;
        std::string name;
        std::string text;
    };
    static const Smallest& SmallestDrawn();
    static void ResetSmallestDrawn();

private:
    float lastPixelSize = 0;
    uint64_t lastDrawnFrame = ~uint64_t(0);
};

}  // namespace pf
