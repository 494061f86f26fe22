#pragma once
#include <any>
#include <functional>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "popups/popup_type.h"

namespace pf {

class PopupSystem;
class UIGroup;

// Base of every dialog. A popup lives on a scene object cloned from its template when it is opened and
// destroyed (or hidden) when it terminates.
class PopupBase : public Component {
public:
    std::function<void(const std::any&)> AcceptEvent;  // set by openers; the popup system never calls it
    std::function<void(const std::any&)> DenyEvent;
    std::function<void()> CloseEvent;  // called once the popup has terminated
    GameObject* cachedNode = nullptr;
    UIGroup* viewGroup = nullptr;  // the group on the popup's root: fades it and switches its taps
    bool canClose = false;
    PopupType type = PopupType::None;

    // Popups that add a creation step run this one first.
    void Awake() override;
    virtual bool CanClose() { return canClose; }
    virtual void Show() {}
    virtual void Close(bool forceDestroying) { TerminateInternal(forceDestroying); }

    PopupType GetType() const { return type; }
    // Destroys (or only hides) the popup's object, lets the popup system re-place its back blocker or
    // show the next queued popup, then calls CloseEvent. Runs at most once per popup.
    void TerminateInternal(bool forceDestroying);
    // Closes the top active popup (popup buttons that close their own popup use it).
    void CloseInternal();

    // The system that opened this popup (set by Open).
    PopupSystem* System() const;
    void SetSystem(PopupSystem* system);
    bool Terminated() const { return terminated; }

    // The UI group's alpha and tap switch (no-ops without a group).
    void SetViewAlpha(float alpha);
    float ViewAlpha() const;
    void SetViewTaps(bool takesTaps);
    bool ViewTakesTaps() const;

protected:
    // The standard show: not closable and deaf to taps while the base open animation runs on `panel`;
    // closable and tappable once its position tween completes, then `then` runs. Returns that tween.
    TweenHandle StandardShow(GameObject* panel, std::function<void()> then = {});
    // The standard close: deaf to taps, base close animation on `panel`; when its position tween
    // completes, `completion` runs (usually TerminateInternal, then the popup's own after-close step).
    TweenHandle StandardClose(GameObject* panel, std::function<void()> completion);
    // The standard close with nothing after it: the popup terminates when the animation ends.
    TweenHandle StandardCloseAndTerminate(GameObject* panel, bool forceDestroying);

private:
    Handle<PopupSystem> system;
    bool terminated = false;
    // The open animation, stopped when a close starts early: its completion would make a closing popup
    // tappable again, and a second tap would close the popup beneath.
    TweenHandle openMove, openFade;
};

}  // namespace pf
