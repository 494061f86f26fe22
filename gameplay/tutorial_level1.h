#pragma once
#include <vector>

#include "board/grid_point.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class HandController;
class TileController;

// The scripted walk through the built-in first board: pair by pair the hand points at two tiles and only
// those two can be tapped. Two steps point at pairs that cannot be joined yet; each failed try is
// followed by a short guide picture.
class TutorialLevel1 : public Component {
public:
    struct Step {
        GridPoint a, b;
        bool expectFailure;  // the step waits for a failed match instead of a successful one
        int count;           // it ends when the success (or failure) count differs from this
        GameObject* TutorialLevel1::*guide;  // shown after a failed step, or null
    };
    // The script for the built-in first board (cells x to the right, y upwards).
    static const std::vector<Step>& Script();

    static constexpr float kStartDelay = 1.f;
    static constexpr float kPause = 0.3f;
    static constexpr float kGuideTime = 0.75f;

    HandController* handController = nullptr;
    GameObject* failGuilde1 = nullptr;
    GameObject* failGuilde2 = nullptr;
    GameObject* skipButton = nullptr;  // shown while the script runs
    std::vector<std::vector<Handle<TileController>>> tiles;  // the board's grid when the tutorial started
    int width = 0;
    int height = 0;
    int tileMatchSucceededCount = 0;
    int tileMatchFailedCount = 0;

    // The step the script is on (1 to 10), 0 before the first and after the end.
    int CurrentStep() const { return currentStep; }

    void Play();
    void SkipTutorial() { Finish(); }
    void Finish();

    void HighlightTilePair(GridPoint a, GridPoint b);
    void ResumeAllTiles();
    void OnDestroy() override;

private:
    Routine RunScript();
    TileController* At(GridPoint p) const;
    void PointAt(GridPoint a, GridPoint b);

    Subscription succeeded;
    Subscription failed;
    int currentStep = 0;
};

}  // namespace pf
