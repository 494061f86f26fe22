#pragma once

namespace pf {

// Components that take taps implement this. A press on an object calls OnPointerDown on every
// handler component of the object hit (or of its nearest parent with handlers); the release calls
// OnPointerUp on the same handlers, and, if the release hits the same object, OnPointerClick (a tap).
// Input::PointerPosition() gives the pointer's screen position during these calls.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

}  // namespace pf
