#pragma once
#include <string>

#include "engine/object.h"

namespace pf {

// Plays the strike of a flying hammer head: it winds up, slams down and settles, by turning and
// squashing its object. Only the state "HammerBeat" exists; any other name plays nothing and counts as
// finished, so a caller waiting for the end never waits forever.
class HammerBeatAnimator : public Component {
public:
    static constexpr const char* kStrikeState = "HammerBeat";

    float length = 0.45f;       // seconds of one strike
    float windUpDegrees = 50;   // the head leans back this far before the slam
    float slamDegrees = -25;

    void Play(const std::string& state);
    // 0 when the current state started, 1 or more once it reached its end (as an animator reports it).
    float NormalizedTime() const;
    bool IsPlaying() const { return playing; }
    void Update() override;

private:
    void Apply(float t);
    float elapsed = 0;
    bool playing = false;
    bool finished = true;
};

}  // namespace pf
