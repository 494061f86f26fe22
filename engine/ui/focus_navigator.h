#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class Image;

// Buttons by keyboard or controller: one button at a time has the focus and shows a ring; the arrows
// (d-pad, stick) move it to the nearest button that way, Tab and Shift+Tab go through them in reading
// order, Enter or Space (A) taps it. Only buttons a finger could press right now can have the focus
// (its tap at their centre would reach them: nothing covers them, their UI groups take taps, they are
// interactable), so the top popup's buttons shut out those beneath, and a popup still opening offers
// none. When a new layer comes on top, the focus moves to its first button; a full-screen "tap
// anywhere" cover gets the focus only when its layer has no other button.
//
// The ring shows once one of these keys is used and hides when the mouse moves or presses, as the
// board's cursor does. While a text field is being edited the keys are the field's; while `yield` says
// so they are another's (the play board's cursor, when nothing covers the board), except that Tab takes
// them back (Holding) until the focus has gone once round the buttons.
class FocusNavigator : public Component {
  public:
    std::function<bool()> yield;        // authored; none: the keys are always the navigator's
    std::function<bool()> arrowsYield;  // authored: while true the arrows are another's (Tab, Enter stay)
    Color ringColor{1.f, 0.84f, 0.16f, 1.f};
    float ringThickness = 6;  // screen pixels
    float ringMargin = 6;     // screen pixels outside the button's rectangle

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    GameObject* Focused() const { return focused.Get(); }
    bool RingShown() const { return shown && focused.Get(); }
    bool Holding() const { return holding; }
    GameObject* RingObject() const { return ring.Get(); }

    // The buttons (and text fields) a finger could press now: those of the layer on top first, then the
    // rest, each in reading order.
    struct Candidate {
        GameObject* object;
        Rect screen;  // its rectangle in screen pixels (y down)
        std::pair<int, uint64_t> layer;
        bool cover;       // fills (nearly) the whole screen: a "tap anywhere"
        bool focusLayer;  // on the layer that has the focus (the dialog on top; every one when none is)
    };
    // `layerOnTop` gets the layer of the dialog on top (the lowest value when none is).
    static std::vector<Candidate> Candidates(std::pair<int, uint64_t>* layerOnTop = nullptr);

  private:
    void Move(const std::vector<Candidate>& list, float dx, float dy);
    void Cycle(const std::vector<Candidate>& list, int step);
    static const Candidate* DefaultOf(const std::vector<Candidate>& list);
    void PlaceRing();

    Handle<GameObject> focused;
    std::pair<int, uint64_t> topLayer{};
    bool haveTopLayer = false;
    bool shown = false;
    bool holding = false;
    bool mouseKnown = false;
    Vec2 lastMouse{};
    // Handles: at a scene's end the ring (a child) may be gone before this component hears of it.
    Handle<GameObject> ring;
    Handle<Image> edges[4];
};

}  // namespace pf
