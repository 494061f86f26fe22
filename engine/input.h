#pragma once
// Placeholder: pointer, touch and keyboard input with tap dispatch is being written.
namespace pf {
class Engine;
class Input {
public:
    explicit Input(Engine&) {}
    // Polls window events (when there is a window) and dispatches taps and injected events.
    void ProcessFrame() {}
};
}  // namespace pf
