#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/i18n.h"
#include "engine/ui/graphic.h"

namespace pf {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UTF-8 text label in its rect transform, in DejaVu Sans (bold: DejaVu Sans Bold). `fontSize` is in
// canvas units. Lines break at '\n' and, with `wrap`, where a line would leave the rectangle. With
// `bestFit` the text shrinks (down to `minFontSize`) until it fits the rectangle. Emoji are not drawn
// by text; use EmojiArt for them. By default a text takes no taps. The text is written in English and
// shown in the player's language when the catalogue has it; texts that are not ours to translate (a
// name the player typed) clear `translate`.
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
    bool translate = true;

    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2;  // canvas units
    bool shadow = false;
    Color shadowColor = Color{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};  // canvas units, y up

    void SetText(std::string t) {
        text = std::move(t);
        formatId.clear();
    }
    // A text put together from a template with numbered holes ("Level {0}"): the template is translated
    // and filled again whenever the language changes. `text` holds the English, for the log and tests.
    void SetFormat(const std::string& msgid, std::vector<std::string> args);
    // The size the text needs unwrapped, in canvas units (lines split at '\n'); zero when the font
    // is missing. Works without a renderer.
    Vec2 PreferredSize() const;
    const std::string& GetText() const { return text; }
    // What the player reads: the text in the language in force.
    const std::string& Shown() const;
    // Whether the language in force has this text (its template, for a put-together one).
    bool InCatalogue() const { return I18n::Has(formatId.empty() ? text : formatId); }

    void Draw(Graphics& g, const UIElement& element) override;

    // The font size the text is drawn at in a box `boxWidth` x `boxHeight` (canvas units) at `scale`
    // pixels per unit: never a word broken in two (a long word in another language shrinks the label
    // until it fits its line) and never more lines than the box holds; `bestFit` also shrinks a text
    // taller than its box. Not below `minFontSize`.
    float FittedSize(float boxWidth, float boxHeight, float scale) const;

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
    std::string formatId;
    std::vector<std::string> formatArgs;
    mutable std::string formatted;
    mutable int formattedGeneration = -1;
    struct Fit {
        std::string shown;
        float fontSize = 0, boxWidth = 0, boxHeight = 0, scale = 0;
        bool bold = false, wrap = false, bestFit = false;
        float size = 0;
    };
    mutable Fit fit;
};

}  // namespace pf
