#pragma once
// Placeholder: tweens and sequences are being written. The engine loop calls Update once per frame.
namespace pf {
class TweenManager {
public:
    void Update() {}
    void KillAll() {}
};
}  // namespace pf
